#pragma once

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Text.hpp"

#include <functional>
#include <optional>
#include <string>

namespace platform {
class Button;
class Image;
class Object;
class Sprite;
} // namespace platform

namespace scenery {
class AudioClipsManager;
}

/// Building blocks of the screens' layouts and clips: one look for every screen (colours, text
/// styles, round buttons that click) and eased key sequences, since clips interpolate linearly
/// between keys.
namespace scene::screenkit {

/// The art's one outline colour.
inline constexpr platform::Color ink{0.165f, 0.106f, 0.239f, 1.0f};
inline constexpr platform::Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr platform::Color sun{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr platform::Color orange{1.0f, 0.55f, 0.1f, 1.0f};
inline constexpr platform::Color leaf{0.23f, 0.7f, 0.29f, 1.0f};
inline constexpr platform::Color berry{0.91f, 0.29f, 0.37f, 1.0f};
inline constexpr platform::Color clear{1.0f, 1.0f, 1.0f, 0.0f};

/// How a text looks; `box` is its rectangle in interface units.
struct TextStyle {
    int size = 40;
    platform::Color color = white;
    bool bold = true;
    std::optional<platform::Color> outline = ink;
    std::optional<platform::Color> shadow;
    platform::TextAlign align = platform::TextAlign::Centre;
    platform::Vec2 box{600.0f, 80.0f};
};

/// Big white numbers and titles with the dark outline and a soft drop shadow.
TextStyle headline(int size);
/// White letters with the dark outline and no shadow in `box` (the race screen's figures).
TextStyle plain(int size, platform::Vec2 box,
                platform::TextAlign align = platform::TextAlign::Centre);
/// Dark letters on the cream panels.
TextStyle onPanel(int size);

/// An empty child at `position` (interface units from the parent).
platform::Object& addGroup(platform::Object& parent, std::string name,
                           platform::Vec3 position = {});
/// A picture at its own size times `scale`; a missing sprite leaves a plain white square.
platform::Image& addImage(platform::Object& parent, std::string name,
                          const platform::Sprite* sprite, platform::Vec3 position,
                          float scale = 1.0f);
/// A picture stretched to `size` (interface units); decoration, it takes no touch.
platform::Image& addSizedImage(platform::Object& parent, std::string name,
                               const platform::Sprite* sprite, platform::Vec3 position,
                               platform::Vec2 size);
/// A plain coloured rectangle (dim layers, top-ground overlays).
platform::Image& addRect(platform::Object& parent, std::string name, platform::Color color,
                         platform::Vec2 size, platform::Vec3 position = {});
/// A full-screen, see-through overlay that swallows every touch while it is on; starts off.
platform::Object& addTopGround(platform::Object& parent, std::string name);
platform::Text& addText(platform::Object& parent, std::string name, std::string text,
                        platform::Vec3 position, const TextStyle& style);
/// A button showing `sprite`; a click plays the interface click (when `sounds` is given), then
/// runs `onClick`.
platform::Button& addButton(platform::Object& parent, std::string name,
                            const platform::Sprite* sprite, platform::Vec3 position,
                            scenery::AudioClipsManager* sounds, std::function<void()> onClick);
/// A button as `addButton`, its picture and touch area stretched to `size`.
platform::Button& addSizedButton(platform::Object& parent, std::string name,
                                 const platform::Sprite* sprite, platform::Vec3 position,
                                 platform::Vec2 size, scenery::AudioClipsManager* sounds,
                                 std::function<void()> onClick);

/// Shapes of motion over 0..1.
enum class Ease { Linear, OutCubic, InCubic, OutBack, InBack, InOutSine };
/// The eased progress at `t` (0..1); the back curves overshoot.
float eased(Ease ease, float t);

/// Keys from `from` at `t0` to `to` at `t1` along the curve, finely enough sampled to look
/// smooth.
template <class T>
platform::Keys<T> tween(float t0, float t1, T from, T to, Ease ease = Ease::OutCubic)
{
    constexpr int samples = 12;
    platform::Keys<T> keys;
    for (int i = 0; i <= samples; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(samples);
        keys.push_back({platform::lerp(t0, t1, u), platform::lerp(from, to, eased(ease, u))});
    }
    return keys;
}

/// `a` followed by `b` (b's keys come later).
template <class T> platform::Keys<T> then(platform::Keys<T> a, const platform::Keys<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// Where the menu screens' top bar (back, money, sound) rests, and where it waits out of sight
/// while its screen flies in or out.
inline constexpr platform::Vec3 topBarHome{0.0f, 560.0f, 0.0f};
inline constexpr platform::Vec3 topBarAway{0.0f, 780.0f, 0.0f};

/// How far a full-screen backdrop is zoomed as its screen begins to open (and is built).
inline constexpr float backdropZoom = 1.06f;
/// The scale keys of a full-screen backdrop as its screen opens. Backdrops stay opaque through
/// every change between the menu screens, so the empty world never shows between two of them:
/// the leaving screen's picture gives way at once to the arriving one's, which settles from
/// `backdropZoom` over `length` seconds.
platform::Keys<platform::Vec3> backdropSettle(float length);

/// A uniform scale as a 3D scale.
constexpr platform::Vec3 uniform(float s)
{
    return {s, s, s};
}

} // namespace scene::screenkit
