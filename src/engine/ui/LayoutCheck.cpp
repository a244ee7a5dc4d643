/*
 * Measures the shown canvases and returns their layout faults as lines of text. One walk over each
 * canvas tree, in drawing order, gathers controls, covers and text faults into a shared Walk,
 * whose running counter tells what lies on top of what. Covered and parked controls are dropped
 * only after the whole walk, since a cover is drawn later than the control it hides. The controls
 * left are tested against the frame and against each other, so text faults come first in the
 * result.
 */
#include "engine/ui/LayoutCheck.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

/// Overlaps and overhangs smaller than this (interface units) are rounding, not faults.
constexpr float tolerance = 0.5f;

struct Box {
    float left;
    float right;
    float bottom;
    float top;
};

/// The widget's rectangle in canvas space (its turned rectangle's bounds).
Box boxOf(const Widget& widget, const Canvas& canvas)
{
    const Vec2 half{widget.size().x * 0.5f, widget.size().y * 0.5f};
    // Starts inside out, so the first corner sets all four sides. At scale 1, a 100 x 40 widget at
    // the centre turned by 90 degrees gives left -20, right 20, bottom -50, top 50.
    Box box{1e9f, -1e9f, 1e9f, -1e9f};
    for (const Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y},
                              Vec2{-half.x, half.y}}) {
        const Vec3 world = widget.object().transformPoint({corner.x, corner.y, 0.0f});
        const Vec2 at = canvas.object().inverseTransformPoint(world).xy();
        box.left = std::min(box.left, at.x);
        box.right = std::max(box.right, at.x);
        box.bottom = std::min(box.bottom, at.y);
        box.top = std::max(box.top, at.y);
    }
    return box;
}

// Bottom-left corner, then top-right, in whole units: 12.6 prints as 13.
std::string describe(const Box& b)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", static_cast<double>(b.left),
                  static_cast<double>(b.bottom), static_cast<double>(b.right),
                  static_cast<double>(b.top));
    return text;
}

std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

// A zero scale on either axis leaves the object no area, so collect skips it with everything below
// it.
bool flat(const Object& object)
{
    const Vec3 scale = object.lossyScale();
    return scale.x == 0.0f || scale.y == 0.0f;
}

struct Control {
    const Object* object;
    std::string path;
    Box box;
    /// Place in the drawing order: later ones lie on top.
    std::size_t drawn;
};

/// A picture that takes the touch without being a control: whatever it covers whole cannot be
/// reached (the screen behind a screen, a panel over a page).
struct Cover {
    const Object* object;
    Box box;
    std::size_t drawn;
};

// The outer box is widened by the tolerance on each side: a right edge at 100 still counts as
// inside one at 99.6.
bool inside(const Box& inner, const Box& outer)
{
    return inner.left >= outer.left - tolerance && inner.right <= outer.right + tolerance &&
           inner.bottom >= outer.bottom - tolerance && inner.top <= outer.top + tolerance;
}

// True for the ancestor itself too, as the climb starts at the object.
bool below(const Object& object, const Object* ancestor)
{
    for (const Object* o = &object; o != nullptr; o = o->parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

// Lives for one layoutProblems call, as it only refers to the caller's width function.
struct Walk {
    const DrawnTextWidth& width;
    std::vector<Control> controls;
    std::vector<Cover> covers;
    std::vector<std::string> problems;
    // Runs on from canvas to canvas without a reset, so objects of a higher canvas get higher
    // numbers.
    std::size_t drawn = 0;
};

void collect(const Object& object, const Canvas& canvas, Walk& walk)
{
    if (!object.activeSelf() || flat(object)) {
        return;
    }
    const DrawnTextWidth& width = walk.width;
    std::vector<std::string>& problems = walk.problems;
    ++walk.drawn;
    // A Selectable that is disabled or not interactable lands in neither list: the last condition
    // below keeps it from counting as a cover.
    if (const auto* control = object.get<Selectable>();
        control != nullptr && control->enabled() && control->interactable()) {
        walk.controls.push_back({&object, object.path(), boxOf(*control, canvas), walk.drawn});
    } else if (const auto* widget = object.get<Widget>(); widget != nullptr && widget->enabled() &&
                                                          widget->raycastTarget() &&
                                                          object.get<Selectable>() == nullptr) {
        walk.covers.push_back({&object, boxOf(*widget, canvas), walk.drawn});
    }
    if (const auto* text = object.get<Text>(); text != nullptr && width && text->enabled() &&
                                               !text->text().empty() && text->color().a > 0.0f) {
        const float drawn = width(*text);
        // The height needed is the number of lines times the font size: one line break at size 30
        // needs 60, which a box 59.5 high just passes.
        const float lines =
            static_cast<float>(std::count(text->text().begin(), text->text().end(), '\n') + 1);
        // A text gives one fault at most; its height is looked at only when the width fits.
        if (drawn > text->size().x + tolerance) {
            problems.push_back("text " + object.path() + " (\"" + text->text() + "\") is " +
                               number(drawn) + " wide in a box " + number(text->size().x) +
                               " wide");
        } else if (lines * static_cast<float>(text->fontSize()) > text->size().y + tolerance) {
            problems.push_back("text " + object.path() + " (\"" + text->text() + "\") is " +
                               number(lines * static_cast<float>(text->fontSize())) +
                               " high in a box " + number(text->size().y) + " high");
        }
    }
    for (const auto& child : object.children()) {
        // A canvas below another belongs to the outer one, as the renderer draws it.
        collect(*child, canvas, walk);
    }
}

/// Whether something drawn over the control takes every touch meant for it.
bool covered(const Control& control, const std::vector<Cover>& covers)
{
    for (const Cover& cover : covers) {
        // The control's own picture and label are drawn after it and may fill its box, but hits on
        // them count as hits on the control, so they are exempt. A single cover must hold the
        // whole box; two halves side by side do not add up.
        if (cover.drawn > control.drawn && !below(*cover.object, control.object) &&
            inside(control.box, cover.box)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> layoutProblems(const Scene& scene, const DrawnTextWidth& width)
{
    Walk walk{width, {}, {}, {}, 0};
    for (const Canvas* canvas : Canvas::inDrawOrder(scene)) {
        collect(canvas->object(), *canvas, walk);
    }
    std::vector<std::string>& problems = walk.problems;
    std::vector<Control> controls;
    // The origin is at the centre, so the frame runs from -360 to 360 across and from -640 to 640
    // up.
    const Vec2 half{Canvas::size.x * 0.5f, Canvas::size.y * 0.5f};
    for (const Control& control : walk.controls) {
        // Parked wholly off the frame (a tab waiting out of sight) is out of reach, not a fault.
        const Box& b = control.box;
        // No tolerance here: a 100 wide control whose left edge is at 360 is away, while one at
        // 350 stays and is reported as outside the frame.
        const bool away =
            b.right <= -half.x || b.left >= half.x || b.top <= -half.y || b.bottom >= half.y;
        if (!away && !covered(control, walk.covers)) {
            controls.push_back(control);
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Box& a = controls[i].box;
        if (a.left < -half.x - tolerance || a.right > half.x + tolerance ||
            a.bottom < -half.y - tolerance || a.top > half.y + tolerance) {
            problems.push_back(controls[i].path + " " + describe(a) +
                               " lies outside the 720 x 1280 frame");
        }
        // Starting after i compares each pair once and no control with itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Box& b = controls[j].box;
            // The shared stretch on each axis, negative when the boxes are apart: -100 to 20
            // against 10 to 120 gives 20 - 10 = 10. Both axes must exceed the tolerance, so
            // controls that merely touch pass.
            const float across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const float up = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
            if (across > tolerance && up > tolerance) {
                problems.push_back(controls[i].path + " " + describe(a) + " overlaps " +
                                   controls[j].path + " " + describe(b) + " by " + number(across) +
                                   " x " + number(up));
            }
        }
    }
    return problems;
}

} // namespace platform
