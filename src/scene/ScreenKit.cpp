/*
 * Supplies the parts from which the screens are laid out: text styles, groups, pictures,
 * rectangles, labels and buttons, plus the easing curves for their clips. The object builders all
 * go through addGroup, which makes a named child at a local position, and then add and set up one
 * component on it. They return references to things that live in the parent's tree, so callers may
 * keep them only as long as that tree exists. Both button builders share clickingButton for the
 * sound and the click.
 */
#include "scene/ScreenKit.hpp"

#include "engine/core/Object.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "scenery/AudioClipsManager.hpp"

#include <cmath>

namespace scene::screenkit {

// The outline comes from the TextStyle defaults. The box height follows the font size, so size 50
// gives 70 units, enough for one line; longer texts need their own box.
TextStyle headline(int size)
{
    TextStyle style;
    style.size = size;
    style.shadow = platform::Color{0.0f, 0.0f, 0.0f, 0.35f};
    style.box = {680.0f, static_cast<float>(size) * 1.4f};
    return style;
}

TextStyle plain(int size, platform::Vec2 box, platform::TextAlign align)
{
    TextStyle style;
    style.size = size;
    style.box = box;
    style.align = align;
    return style;
}

// The default outline has the same ink colour as these letters and would only thicken them, so it
// is removed.
TextStyle onPanel(int size)
{
    TextStyle style;
    style.size = size;
    style.color = ink;
    style.outline.reset();
    style.box = {560.0f, static_cast<float>(size) * 1.4f};
    return style;
}

platform::Object& addGroup(platform::Object& parent, std::string name, platform::Vec3 position)
{
    platform::Object& group = parent.addChild(std::move(name));
    group.setLocalPosition(position);
    return group;
}

platform::Image& addImage(platform::Object& parent, std::string name,
                          const platform::Sprite* sprite, platform::Vec3 position, float scale)
{
    platform::Object& holder = addGroup(parent, std::move(name), position);
    // The scale goes on the object and not into the picture's size, so children added to it later
    // are scaled too.
    holder.setLocalScale(uniform(scale));
    auto& image = holder.add<platform::Image>();
    image.setSprite(sprite);
    // Has to follow setSprite, since the native size is taken from the sprite.
    image.setNativeSize();
    // Pictures are decoration: only controls and overlays take the touch.
    image.setRaycastTarget(false);
    return image;
}

platform::Image& addSizedImage(platform::Object& parent, std::string name,
                               const platform::Sprite* sprite, platform::Vec3 position,
                               platform::Vec2 size)
{
    platform::Object& holder = addGroup(parent, std::move(name), position);
    auto& image = holder.add<platform::Image>();
    image.setSprite(sprite);
    image.setSize(size);
    image.setRaycastTarget(false);
    return image;
}

// Unlike the picture builders, this does not switch the raycast target off, which is what lets dim
// layers and covers catch touches.
platform::Image& addRect(platform::Object& parent, std::string name, platform::Color color,
                         platform::Vec2 size, platform::Vec3 position)
{
    platform::Object& holder = addGroup(parent, std::move(name), position);
    auto& image = holder.add<platform::Image>();
    image.setColor(color);
    image.setSize(size);
    return image;
}

platform::Object& addTopGround(platform::Object& parent, std::string name)
{
    platform::Image& cover = addRect(parent, std::move(name), clear, platform::Canvas::size);
    cover.object().setActive(false);
    return cover.object();
}

platform::Text& addText(platform::Object& parent, std::string name, std::string text,
                        platform::Vec3 position, const TextStyle& style)
{
    // The style is passed on field by field, so a field added to TextStyle has no effect until it
    // is applied here as well.
    platform::Object& holder = addGroup(parent, std::move(name), position);
    auto& label = holder.add<platform::Text>();
    label.setText(std::move(text));
    label.setFontSize(style.size);
    label.setColor(style.color);
    label.setBold(style.bold);
    label.setOutline(style.outline);
    label.setShadow(style.shadow);
    label.setAlignment(style.align);
    label.setSize(style.box);
    return label;
}

namespace {

// The sound plays before the action, which may switch the screen off. A null `sounds` gives a
// silent button, but `onClick` must not be empty, because it is called without a check.
platform::Button& clickingButton(platform::Object& holder, platform::Vec2 size,
                                 scenery::AudioClipsManager* sounds, std::function<void()> onClick)
{
    auto& button = holder.add<platform::Button>();
    button.setSize(size);
    button.setOnClick([sounds, onClick = std::move(onClick)] {
        if (sounds != nullptr) {
            sounds->playClick01();
        }
        onClick();
    });
    return button;
}

} // namespace

platform::Button& addButton(platform::Object& parent, std::string name,
                            const platform::Sprite* sprite, platform::Vec3 position,
                            scenery::AudioClipsManager* sounds, std::function<void()> onClick)
{
    platform::Object& holder = addGroup(parent, std::move(name), position);
    auto& image = holder.add<platform::Image>();
    image.setSprite(sprite);
    image.setNativeSize();
    // The size is read after setNativeSize, so the touch area matches the picture.
    return clickingButton(holder, image.size(), sounds, std::move(onClick));
}

platform::Button& addSizedButton(platform::Object& parent, std::string name,
                                 const platform::Sprite* sprite, platform::Vec3 position,
                                 platform::Vec2 size, scenery::AudioClipsManager* sounds,
                                 std::function<void()> onClick)
{
    platform::Object& holder = addGroup(parent, std::move(name), position);
    auto& image = holder.add<platform::Image>();
    image.setSprite(sprite);
    image.setSize(size);
    return clickingButton(holder, size, sounds, std::move(onClick));
}

platform::Keys<platform::Vec3> backdropSettle(float length)
{
    return tween(0.0f, length, uniform(backdropZoom), uniform(1.0f));
}

// Each curve gives 0 at t = 0 and 1 at t = 1, so tweens meet their end values. Halfway, OutCubic
// is at 0.875, InCubic at 0.125, OutBack already at about 1.088 and InBack at about -0.088. The
// input is not clamped.
float eased(Ease ease, float t)
{
    constexpr float pi = 3.14159265f;
    // The overshoot of the back curves: about a tenth past the target.
    constexpr float back = 1.70158f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
    }
    case Ease::InBack:
        return (back + 1.0f) * t * t * t - back * t * t;
    case Ease::InOutSine:
        return 0.5f - 0.5f * std::cos(pi * t);
    }
    // Reached only with a value outside the enum, which then moves linearly.
    return t;
}

} // namespace scene::screenkit
