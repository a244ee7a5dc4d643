/*
 * Builds the tutorial as a dim background and two panel pages, all starting off, and gives their
 * objects to the manager. Control runs one way: the first page's button asks the manager for the
 * second page, and the second page's button calls tutorialSetOff. The first page's two lines start
 * empty for the manager to fill, while the second page's text is fixed here. Both pages come from
 * one helper, which derives the names of their picture and texts from the names it is given.
 */
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "screens/TutorialInterfaceManager.hpp"

#include <string>

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

// Shared by both pages, so that one takes the other's exact place when they are turned.
constexpr Vec3 pageHome{0.0f, 80.0f, 0.0f};

/// A panel page with a title and a wide green button under it. The tutorial freezes the game,
/// so nothing on it moves: clips stand still at time scale 0.
platform::Object& addPage(const ScreenContext& context, platform::Object& root, const char* name,
                          const char* title, const char* buttonName, const char* caption,
                          std::function<void()> onClick)
{
    // The parts below are placed relative to this group: the button at y -360 comes to lie at 80 -
    // 360 = -280 on the canvas.
    platform::Object& page = addGroup(root, name, pageHome);
    addImage(page, std::string(name) + "Art", context.ui->find("panelMedium"), {});
    addText(page, std::string(name) + "Title", title, {0.0f, 185.0f, 0.0f}, headline(64));
    // The handler arrives by value and is moved on, so the button is its owner.
    platform::Button& button = addButton(page, buttonName, context.ui->find("buttonWideGreen"),
                                         {0.0f, -360.0f, 0.0f}, context.sounds, std::move(onClick));
    addText(button.object(), std::string(buttonName) + "Text", caption, {0.0f, 4.0f, 0.0f},
            headline(52));
    // Pages have their own switch apart from the root's, so activating the root alone shows
    // neither of them.
    page.setActive(false);
    return page;
}

} // namespace

void buildTutorial(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("TutorialInterface");
    root.add<platform::Canvas>().setSortingOrder(tutorialSortingOrder);
    auto& tutorial = root.add<screens::TutorialInterfaceManager>();

    // Added before the pages, so it darkens the game behind them and not the pages themselves.
    platform::Image& background =
        addRect(root, "background", {0.0f, 0.0f, 0.0f, 0.6f}, platform::Canvas::size);
    background.object().setActive(false);
    tutorial.backgroundObj = &background.object();

    platform::Object& page1 = addPage(context, root, "page1", "BANANA TIP", "page1Btn", "NEXT",
                                      [&tutorial] { tutorial.tutorialChangePage1toPage2(); });
    addImage(page1, "page1Banana", context.ui->find("look01"), {262.0f, 262.0f, 0.0f}, 0.55f)
        .object()
        .setLocalRotation(-12.0f);
    TextStyle line = onPanel(44);
    line.box = {580.0f, 120.0f};
    // Both lines use one style and stand on either side of the star: y 55 above and y -110 below
    // its -30.
    tutorial.txtPage1Line1Obj =
        &addText(page1, "txtPage1Line1", "", {0.0f, 55.0f, 0.0f}, line).object();
    addImage(page1, "page1Star", context.ui->find("iconStar"), {0.0f, -30.0f, 0.0f}, 0.7f);
    tutorial.txtPage1Line2Obj =
        &addText(page1, "txtPage1Line2", "", {0.0f, -110.0f, 0.0f}, line).object();
    tutorial.page1Obj = &page1;

    // The third control, which the first page's steering tip leaves out: tapping fast rides
    // straight and builds up nitro.
    platform::Object& page2 = addPage(context, root, "page2", "TAP FAST!", "page2Btn", "GO!",
                                      [&tutorial] { tutorial.tutorialSetOff(); });
    addImage(page2, "page2Tap", context.ui->find("tutorialTap"), {0.0f, 20.0f, 0.0f}, 0.7f);
    TextStyle caption = onPanel(36);
    caption.box = {560.0f, 100.0f};
    addText(page2, "page2TapText", "tap again and again:\nride straight, build nitro",
            {0.0f, -175.0f, 0.0f}, caption);
    // The Escape wiring that follows finds the buttons by the names passed to addPage, so a
    // renamed button has to be renamed there too.
    tutorial.page2Obj = &page2;
    // Esc turns the shown page as its button does: "NEXT", then "GO!".
    root.add<platform::EscapeControl>().controls = {page1.findChild("page1Btn"),
                                                    page2.findChild("page2Btn")};

    root.setActive(false);
    context.refs.tutorialInterfaceObj = &root;
    context.refs.tutorialInterfaceMgr = &tutorial;
}

} // namespace scene::screenparts
