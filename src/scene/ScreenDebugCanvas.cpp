/*
 * Builds a text overlay under the scene root, on a canvas with its own sorting order, and passes
 * its root and manager on through context.refs.
 */
#include "engine/core/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "screens/DebugCanvasInterfaceManager.hpp"

namespace scene::screenparts {

using namespace screenkit;

void buildDebugCanvas(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("DebugCanvasInterface");
    root.add<platform::Canvas>().setSortingOrder(debugSortingOrder);
    auto& debug = root.add<screens::DebugCanvasInterfaceManager>();
    // Starts from the headline look to keep its outline, then drops the bold and the shadow.
    TextStyle style = headline(22);
    style.bold = false;
    style.shadow.reset();
    style.align = platform::TextAlign::Left;
    style.box = {700.0f, 400.0f};
    debug.txtDebug01Obj = &addText(root, "txtDebug01", "", {0.0f, 380.0f, 0.0f}, style).object();
    context.refs.debugCanvasInterfaceObj = &root;
    context.refs.debugCanvasInterfaceMgr = &debug;
}

} // namespace scene::screenparts
