/*
 * Assembles the credits screen as one object under the scene root that carries the canvas, the
 * animator and the manager, with the backdrop, the text panel and the back button as children.
 * Clicks go to the manager, while the clips move the children by name and raise an event as each
 * change between screens ends. The names given to the children must therefore match the paths in
 * the clips. The finished tree is left switched off, and its root and manager are handed over
 * through context.refs.
 */
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "screens/CreditsInterfaceManager.hpp"

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

// The panel travels from right to left: it enters from x 800, rests at 0 and leaves towards -800.
constexpr Vec3 panelHome{0.0f, 50.0f, 0.0f};
constexpr Vec3 panelIn{800.0f, 50.0f, 0.0f};
constexpr Vec3 panelOut{-800.0f, 50.0f, 0.0f};

constexpr const char* creditsText = "A one-touch banana race\n"
                                    "\n"
                                    "Game, code and pictures\n"
                                    "the Banana Racer team\n"
                                    "\n"
                                    "Every sound is made\n"
                                    "right inside the game\n"
                                    "\n"
                                    "Thanks for playing!";

void addClips(platform::Animator& animator)
{
    animator.addClip(
        platform::ClipBuilder("creditsShow", 0.45f)
            .scale("background", backdropSettle(0.4f))
            .position("panel", tween(0.05f, 0.45f, panelIn, panelHome, Ease::OutBack))
            .scale("backBtn", tween(0.2f, 0.45f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
            .event(0.45f, "animatorShowEnd")
            .build());
    // The button is gone at 0.2 s, the panel at 0.3 s, and the event follows at 0.4 s. The
    // backdrop has no track here, so this clip leaves it as it is.
    animator.addClip(
        platform::ClipBuilder("creditsHide", 0.4f)
            .position("panel", tween(0.0f, 0.3f, panelHome, panelOut, Ease::InBack))
            .scale("backBtn", tween(0.0f, 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .event(0.4f, "animatorHideEnd")
            .build());
    // The swing ends on the -6 it began with, so the loop restarts without a jump.
    animator.addClip(
        platform::ClipBuilder("creditsBananaIdle", 1.6f)
            .rotation("panel/creditsLogoBtn", then(tween(0.0f, 0.8f, -6.0f, 6.0f, Ease::InOutSine),
                                                   tween(0.8f, 1.6f, 6.0f, -6.0f, Ease::InOutSine)))
            .loop()
            .build());
    animator.when("showFL", "creditsShow");
    animator.when("hideFL", "creditsHide");
    animator.idleLoop("creditsBananaIdle");
}

} // namespace

void buildCredits(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("CreditsInterface");
    root.add<platform::Canvas>().setSortingOrder(menuScreensSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& credits = root.add<screens::CreditsInterfaceManager>();
    credits.animator = &animator;

    addImage(root, "background", context.ui->find("levelBackground"), {}, backdropZoom);

    // Built at the spot where "creditsShow" picks it up, so the first frame does not show it at
    // home.
    platform::Object& panel = addGroup(root, "panel", panelIn);
    addImage(panel, "panelArt", context.ui->find("panelTall"), {});
    addText(panel, "creditsTitle", "CREDITS", {0.0f, 372.0f, 0.0f}, headline(76));
    // The banana is the counted control: tapping it seven times in one visit reveals a button
    // among the options.
    addButton(panel, "creditsLogoBtn", context.ui->find("look01"), {0.0f, 190.0f, 0.0f},
              context.sounds, [&credits] { credits.btnOnOtherOptionClick(); });
    TextStyle lines = onPanel(34);
    lines.box = {560.0f, 420.0f};
    addText(panel, "creditsText", creditsText, {0.0f, -180.0f, 0.0f}, lines);

    platform::Object& back =
        addButton(root, "backBtn", context.ui->find("btnBack"), {0.0f, -535.0f, 0.0f},
                  context.sounds, [&credits] { credits.animatorHideStart(); })
            .object();
    // Matches the first scale key of "creditsShow"; at full size the button could flash before it
    // grows in.
    back.setLocalScale(uniform(0.0f));
    root.add<platform::EscapeControl>().controls = {&back};

    credits.topGroundObj = &addTopGround(root, "topGround");
    addClips(animator);
    root.setActive(false);

    context.refs.creditsInterfaceObj = &root;
    context.refs.creditsInterfaceMgr = &credits;
}

} // namespace scene::screenparts
