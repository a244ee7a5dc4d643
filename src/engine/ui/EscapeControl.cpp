#include "engine/ui/EscapeControl.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"

namespace platform {

namespace {

/// The last enabled EscapeControl of the shown subtree in drawing order (parents before
/// children, earlier siblings first), or `found` when there is none.
EscapeControl* lastInTree(const Object& object, EscapeControl* found)
{
    if (!object.activeSelf() || object.destroyed()) {
        return found;
    }
    if (auto* own = object.get<EscapeControl>(); own != nullptr && own->enabled()) {
        found = own;
    }
    for (const auto& child : object.children()) {
        found = lastInTree(*child, found);
    }
    return found;
}

} // namespace

EscapeControl* EscapeControl::front(const Scene& scene)
{
    EscapeControl* found = nullptr;
    for (const Canvas* canvas : Canvas::inDrawOrder(scene)) {
        found = lastInTree(canvas->object(), found);
    }
    return found;
}

Object* EscapeControl::press(const Scene& scene)
{
    EscapeControl* screen = front(scene);
    if (screen == nullptr) {
        return nullptr;
    }
    for (Object* control : screen->controls) {
        if (control != nullptr && control->activeInHierarchy() && !UiSystem::press(*control)) {
            return control;
        }
    }
    return nullptr;
}

} // namespace platform
