#include "engine/ui/UiSystem.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

/// A name in single quotes for the reasons a press gives. Appending in place keeps GCC 12's
/// -Wrestrict false alarm about `"'" + string` out of optimised builds.
std::string quoted(const std::string& name)
{
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('\'');
    out.append(name);
    out.push_back('\'');
    return out;
}

/// The top-most raycast target under the point among the object and its descendants: children
/// are drawn after their parent and later siblings after earlier ones, so search in reverse.
Widget* hitInSubtree(const Object& object, const Canvas& canvas, Vec2 point)
{
    if (!object.activeSelf() || object.destroyed()) {
        return nullptr;
    }
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Widget* hit = hitInSubtree(**it, canvas, point)) {
            return hit;
        }
    }
    const auto& components = object.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* widget = dynamic_cast<Widget*>(it->get());
        if (widget != nullptr && widget->enabled() && widget->raycastTarget() &&
            widget->contains(canvas, point)) {
            return widget;
        }
    }
    return nullptr;
}

/// The button or toggle `press` works on, or nullptr.
Selectable* pressableOn(const Object& object)
{
    if (auto* button = object.get<Button>(); button != nullptr && button->enabled()) {
        return button;
    }
    if (auto* toggle = object.get<Toggle>(); toggle != nullptr && toggle->enabled()) {
        return toggle;
    }
    return nullptr;
}

/// The top-most switched-off object on the way from the object up to the root.
const Object* outermostInactive(const Object& object)
{
    const Object* off = nullptr;
    for (const Object* o = &object; o != nullptr; o = o->parent()) {
        if (!o->activeSelf()) {
            off = o;
        }
    }
    return off;
}

Vec2 localPointOf(const Selectable& control, const Canvas& canvas, Vec2 canvasPoint)
{
    const Vec3 world = canvas.object().transformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
    return control.object().inverseTransformPoint(world).xy();
}

/// Every button, toggle and slider in the subtree, in tree order.
void collectControls(const Object& object, std::vector<Selectable*>& out)
{
    if (!object.activeSelf() || object.destroyed()) {
        return;
    }
    if (Selectable* control = pressableOn(object)) {
        out.push_back(control);
    } else if (auto* slider = object.get<Slider>(); slider != nullptr && slider->enabled()) {
        out.push_back(slider);
    }
    for (const auto& child : object.children()) {
        collectControls(*child, out);
    }
}

Vec2 centreOf(const Selectable& control)
{
    const Canvas* canvas = Canvas::of(control.object());
    return canvas != nullptr ? control.canvasCentre(*canvas) : Vec2{};
}

/// The control nearest in the direction from `from` (a unit vector in canvas space, y up):
/// only those ahead count, and one off to the side counts as twice as far as one straight on.
Selectable* nearestToward(const std::vector<Selectable*>& controls, const Selectable& from,
                          Vec2 direction)
{
    const Vec2 at = centreOf(from);
    Selectable* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (Selectable* c : controls) {
        if (c == &from) {
            continue;
        }
        const Vec2 d = centreOf(*c) - at;
        const float ahead = d.x * direction.x + d.y * direction.y;
        const float aside = std::abs(d.x * direction.y - d.y * direction.x);
        if (ahead <= 1.0f) {
            continue;
        }
        const float cost = ahead + 2.0f * aside;
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    return best;
}

} // namespace

UiSystem::~UiSystem()
{
    release();
    setFocus(nullptr);
}

std::vector<Selectable*> UiSystem::focusable(const Scene& scene)
{
    std::vector<Selectable*> controls;
    if (EscapeControl* screen = EscapeControl::front(scene)) {
        collectControls(screen->object(), controls);
    } else {
        for (const Canvas* canvas : Canvas::inDrawOrder(scene)) {
            collectControls(canvas->object(), controls);
        }
    }
    std::erase_if(controls, [](Selectable* c) {
        return unreachable(c->object(), *c, centreOf(*c)).has_value();
    });
    // Reading order: rows from the top (y up), a row's controls from the left. Controls whose
    // centres lie within a few units of each other's height share a row.
    std::stable_sort(controls.begin(), controls.end(), [](Selectable* a, Selectable* b) {
        const Vec2 pa = centreOf(*a);
        const Vec2 pb = centreOf(*b);
        if (std::abs(pa.y - pb.y) > 8.0f) {
            return pa.y > pb.y;
        }
        return pa.x < pb.x;
    });
    return controls;
}

void UiSystem::setFocus(Selectable* control)
{
    if (focus_ != nullptr) {
        focus_->focusedBy_ = nullptr;
    }
    focus_ = control;
    if (focus_ != nullptr) {
        focus_->focusedBy_ = this;
    }
}

void UiSystem::navigate()
{
    const Input& input = scene().input();
    if (!input.pointerEvents().empty() || input.pointerMoved()) {
        // A mouse or a finger is in charge again: the focus hides until the next move.
        setFocus(nullptr);
        return;
    }
    const EscapeControl* screen = EscapeControl::front(scene());
    if (screen != nullptr && screen->steers) {
        setFocus(nullptr);
        return;
    }
    const bool press = input.navPressed(Nav::Press);
    const bool moved = input.navPressed(Nav::Up) || input.navPressed(Nav::Down) ||
                       input.navPressed(Nav::Left) || input.navPressed(Nav::Right) ||
                       input.navPressed(Nav::Next) || input.navPressed(Nav::Previous);
    if (!press && !moved) {
        // A frame without a key or button costs nothing more than this: the focus leaves a
        // control whose screen went away, and is looked for again on the next move.
        if (focus_ != nullptr && !focus_->object().activeInHierarchy()) {
            setFocus(nullptr);
        }
        return;
    }
    const std::vector<Selectable*> controls = focusable(scene());
    const auto current = std::find(controls.begin(), controls.end(), focus_);
    if (current == controls.end()) {
        // The focused control went away (its screen closed, an overlay covers it): the focus
        // shows again only when asked for, where the screen starts it.
        setFocus(nullptr);
        Selectable* first = controls.empty() ? nullptr : controls.front();
        if (screen != nullptr && screen->firstFocus != nullptr) {
            if (Selectable* wanted = pressableOn(*screen->firstFocus);
                std::find(controls.begin(), controls.end(), wanted) != controls.end()) {
                first = wanted;
            }
        }
        setFocus(first);
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(focus_)) {
        // A focused slider takes left and right (and a press steps it on, round to its
        // start): a tenth of its range, or one whole number.
        const float step =
            slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) * 0.1f;
        if (input.navPressed(Nav::Left) || input.navPressed(Nav::Right)) {
            slider->setValue(slider->value() + (input.navPressed(Nav::Left) ? -step : step));
            return;
        }
        if (press) {
            const bool atEnd = slider->value() >= slider->maxValue();
            slider->setValue(atEnd ? slider->minValue() : slider->value() + step);
            return;
        }
    }
    if (press) {
        Object& target = focus_->object();
        (void)UiSystem::press(target);
        return;
    }
    const auto at = static_cast<std::size_t>(current - controls.begin());
    Selectable* next = nullptr;
    if (input.navPressed(Nav::Next)) {
        next = controls[(at + 1) % controls.size()];
    } else if (input.navPressed(Nav::Previous)) {
        next = controls[(at + controls.size() - 1) % controls.size()];
    } else {
        const Vec2 direction = input.navPressed(Nav::Up)     ? Vec2{0.0f, 1.0f}
                               : input.navPressed(Nav::Down) ? Vec2{0.0f, -1.0f}
                               : input.navPressed(Nav::Left) ? Vec2{-1.0f, 0.0f}
                                                             : Vec2{1.0f, 0.0f};
        next = nearestToward(controls, *focus_, direction);
        if (next == nullptr) {
            // Nothing further that way: up and down wrap round the screen as Tab does.
            if (direction.y > 0.0f) {
                next = controls[(at + controls.size() - 1) % controls.size()];
            } else if (direction.y < 0.0f) {
                next = controls[(at + 1) % controls.size()];
            }
        }
    }
    if (next != nullptr) {
        setFocus(next);
    }
}

void UiSystem::release()
{
    if (captured_ != nullptr) {
        captured_->capturedBy_ = nullptr;
        captured_ = nullptr;
    }
}

Widget* UiSystem::hitTest(const Scene& scene, Vec2 canvasPoint)
{
    const std::vector<Canvas*> canvases = Canvas::inDrawOrder(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Widget* hit = hitInSubtree((*it)->object(), **it, canvasPoint)) {
            return hit;
        }
    }
    return nullptr;
}

Selectable* UiSystem::controlOf(const Widget& widget)
{
    const Canvas* canvas = Canvas::of(widget.object());
    for (const Object* o = &widget.object(); o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* control = dynamic_cast<Selectable*>(c.get());
            if (control != nullptr && control->enabled()) {
                return control;
            }
        }
        if (canvas != nullptr && o == &canvas->object()) {
            break;
        }
    }
    return nullptr;
}

void UiSystem::frame()
{
    navigate();
    // Handlers may switch screens (and so touch the input); work on this frame's copy.
    const std::vector<PointerEvent> events = scene().input().pointerEvents();
    for (const PointerEvent& event : events) {
        Widget* hit = hitTest(scene(), event.position);
        Selectable* under = hit != nullptr ? controlOf(*hit) : nullptr;
        if (event.kind == PointerEvent::Kind::Down) {
            // A press without a release before it (a lost touch) drops the old capture unclicked.
            release();
            if (under == nullptr || !under->interactable()) {
                continue;
            }
            const Canvas* canvas = Canvas::of(under->object());
            captured_ = under;
            under->capturedBy_ = this;
            under->pointerDown(localPointOf(*under, *canvas, event.position));
            continue;
        }
        if (event.kind == PointerEvent::Kind::Move) {
            // A drag goes to the control it started on, wherever the pointer is now.
            Selectable* held = captured_;
            if (held == nullptr || !held->interactable() || !held->object().activeInHierarchy()) {
                continue;
            }
            if (const Canvas* canvas = Canvas::of(held->object())) {
                held->pointerMove(localPointOf(*held, *canvas, event.position));
            }
            continue;
        }
        Selectable* control = captured_;
        release();
        if (control == nullptr || !control->interactable() ||
            !control->object().activeInHierarchy()) {
            continue;
        }
        const Canvas* canvas = Canvas::of(control->object());
        if (canvas == nullptr) {
            continue;
        }
        control->pointerUp(localPointOf(*control, *canvas, event.position), under == control);
    }
}

std::optional<std::string> UiSystem::unreachable(Object& object, Selectable& control, Vec2 at)
{
    if (const Object* off = outermostInactive(object)) {
        return off == &object ? std::string("it is switched off")
                              : quoted(off->path()) + " above it is switched off";
    }
    if (object.destroyed()) {
        return "it is being destroyed";
    }
    const Canvas* canvas = Canvas::of(object);
    if (canvas == nullptr || !canvas->shown()) {
        return "it is not on a shown canvas";
    }
    if (!control.interactable()) {
        return "it is not interactable";
    }
    if (std::abs(at.x) > Canvas::size.x * 0.5f || std::abs(at.y) > Canvas::size.y * 0.5f) {
        return "it lies off the screen";
    }
    Widget* hit = hitTest(object.scene(), at);
    if (hit == nullptr) {
        return "it has no area to tap";
    }
    if (controlOf(*hit) != &control) {
        return "it is covered by " + quoted(hit->object().path());
    }
    return std::nullopt;
}

std::optional<std::string> UiSystem::press(Object& object)
{
    Selectable* control = pressableOn(object);
    if (control == nullptr) {
        return "it has no button or toggle";
    }
    const Canvas* canvas = Canvas::of(object);
    const Vec2 centre = canvas != nullptr ? control->canvasCentre(*canvas) : Vec2{};
    if (auto reason = unreachable(object, *control, centre)) {
        return reason;
    }
    if (auto* button = dynamic_cast<Button*>(control)) {
        button->click();
    } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
        toggle->setIsOn(!toggle->isOn());
    }
    return std::nullopt;
}

std::optional<std::string> UiSystem::dragPoints(Object& object, float fraction, Vec2& from,
                                                Vec2& to)
{
    auto* slider = object.get<Slider>();
    if (slider == nullptr || !slider->enabled()) {
        return "it has no slider";
    }
    const Canvas* canvas = Canvas::of(object);
    const auto toCanvas = [&](Vec2 local) {
        const Vec3 world = object.transformPoint({local.x, local.y, 0.0f});
        return canvas->object().inverseTransformPoint(world).xy();
    };
    if (canvas != nullptr) {
        from = toCanvas(slider->pointAt(slider->normalizedValue()));
        to = toCanvas(slider->pointAt(fraction));
    }
    return unreachable(object, *slider, from);
}

} // namespace platform
