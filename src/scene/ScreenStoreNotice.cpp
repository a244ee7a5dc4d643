/*
 * Builds the store notice on a canvas with its own sorting order: a dim layer, a panel, a title, a
 * body text and an OK button. The body starts empty, and the manager is given both the text and
 * the panel, so the message and its showing are in its hands.
 */
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "screens/StoreNoticeManager.hpp"

namespace scene::screenparts {

using namespace screenkit;

void buildStoreNotice(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("StoreNoticeInterface");
    root.add<platform::Canvas>().setSortingOrder(storeNoticeSortingOrder);
    // Sits on the root and not on the panel, so switching the panel off does not switch off the
    // manager as well.
    auto& notice = root.add<screens::StoreNoticeManager>();

    platform::Object& panel = addGroup(root, "storeNotice");
    // The dim layer swallows touches, so nothing behind is pressed by mistake.
    addRect(panel, "dim", {0.0f, 0.0f, 0.0f, 0.55f}, platform::Canvas::size).setRaycastTarget(true);
    addImage(panel, "storeNoticePanel", context.ui->find("panelMedium"), {0.0f, 40.0f, 0.0f});
    addText(panel, "storeNoticeTitle", "YOUR SAVE", {0.0f, 215.0f, 0.0f}, headline(56));
    TextStyle body = onPanel(28);
    body.box = {560.0f, 330.0f};
    notice.storeNoticeText = &addText(panel, "storeNoticeText", "", {0.0f, 55.0f, 0.0f}, body);
    platform::Button& ok =
        addButton(panel, "storeNoticeOkBtn", context.ui->find("buttonWideGreen"),
                  {0.0f, -190.0f, 0.0f}, context.sounds, [&notice] { notice.storeNoticeOkBtn(); });
    addText(ok.object(), "storeNoticeOkBtnCaption", "OK", {}, headline(48));
    // Escape goes to the OK button, so the key and a press share one path. The control belongs to
    // the panel and is therefore inactive whenever the notice is.
    panel.add<platform::EscapeControl>().controls = {&ok.object()};
    notice.storeNoticeObj = &panel;
}

} // namespace scene::screenparts
