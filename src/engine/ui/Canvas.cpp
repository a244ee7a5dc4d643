#include "engine/ui/Canvas.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>

namespace platform {

namespace {

void collectCanvases(const Object& object, std::vector<Canvas*>& out)
{
    if (!object.activeSelf() || object.destroyed()) {
        return;
    }
    if (auto* canvas = object.get<Canvas>(); canvas != nullptr && canvas->enabled()) {
        // Everything below belongs to this canvas, nested canvases included.
        out.push_back(canvas);
        return;
    }
    for (const auto& child : object.children()) {
        collectCanvases(*child, out);
    }
}

} // namespace

bool Canvas::shown() const
{
    return enabled() && !object().destroyed() && object().activeInHierarchy();
}

Canvas* Canvas::of(const Object& object)
{
    Canvas* outermost = nullptr;
    for (const Object* o = &object; o != nullptr; o = o->parent()) {
        if (auto* canvas = o->get<Canvas>(); canvas != nullptr && canvas->enabled()) {
            outermost = canvas;
        }
    }
    return outermost;
}

std::vector<Canvas*> Canvas::inDrawOrder(const Scene& scene)
{
    std::vector<Canvas*> canvases;
    // Drawing reads the scene without changing it; the root is only reachable through the
    // non-const accessor.
    collectCanvases(const_cast<Scene&>(scene).root(), canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    return canvases;
}

} // namespace platform
