/*
 * Builds the front menu as one object tree under the scene's root and hands its root and manager
 * out through `ScreenRefs`. The logo, play button and bottom bar are created in their hidden
 * poses; the `menuShow` clip carries them to their resting ones and `menuStart` takes them out
 * again. Button clicks go to `MainMenuManager`, which holds the animator, and those two clips
 * report their end by event name. Clips address objects by path, so the names given while building
 * and the paths in `addClips` must stay equal.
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
#include "screens/MainMenuManager.hpp"

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

// Each home/away pair serves both the clips and the built positions: the logo is created at y 900
// and drops 570 units to 330. A pose changed here stays in step everywhere.
constexpr Vec3 logoHome{0.0f, 330.0f, 0.0f};
constexpr Vec3 logoAway{0.0f, 900.0f, 0.0f};
constexpr Vec3 startHome{0.0f, -130.0f, 0.0f};
constexpr Vec3 bottomHome{0.0f, -470.0f, 0.0f};
constexpr Vec3 bottomAway{0.0f, -900.0f, 0.0f};
/// The play button's resting size: bigger than the level screen's, it is the menu's one call.
constexpr float startScale = 1.3f;

void addClips(platform::Animator& animator)
{
    // The last track, the bottom bar's, finishes at 0.6 s, so the end event fires when everything
    // is at rest.
    animator.addClip(platform::ClipBuilder("menuShow", 0.6f)
                         .scale("background", backdropSettle(0.4f))
                         .position("logo", tween(0.05f, 0.5f, logoAway, logoHome, Ease::OutBack))
                         .scale("startBtnHolder",
                                tween(0.2f, 0.55f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
                         .position("bottomBar", tween(0.25f, 0.6f, bottomAway, bottomHome))
                         .event(0.6f, "animatorEndShowMenu")
                         .build());
    // Starts from the exact values `menuShow` ends on, so nothing jumps between the two. All
    // tracks are done by 0.35 s, before the event at 0.4 s.
    animator.addClip(
        platform::ClipBuilder("menuStart", 0.4f)
            // No press pulse: the credits button leaves through this clip too.
            .scale("startBtnHolder", tween(0.0f, 0.3f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .position("logo", tween(0.05f, 0.35f, logoHome, logoAway, Ease::InBack))
            .position("bottomBar", tween(0.05f, 0.35f, bottomHome, bottomAway, Ease::InCubic))
            .event(0.4f, "animatorEndStartBtn")
            .build());
    // Moves the picture inside `logo`, not `logo` itself, whose position the show and start clips
    // drive; the 14-unit bob adds to theirs. It returns to zero at 2.4 s, so the loop has no seam.
    animator.addClip(
        platform::ClipBuilder("menuLogoIdle", 2.4f)
            .position("logo/logoArt",
                      then(tween(0.0f, 1.2f, Vec3{}, Vec3{0.0f, 14.0f, 0.0f}, Ease::InOutSine),
                           tween(1.2f, 2.4f, Vec3{0.0f, 14.0f, 0.0f}, Vec3{}, Ease::InOutSine)))
            .loop()
            .build());
    // Same split for the play button: the holder's scale runs 0 to 1 while the button inside
    // swings from 1.3 to 1.391 and back. On one object the two tracks would overwrite each other.
    animator.addClip(platform::ClipBuilder("menuPlayIdle", 1.1f)
                         .scale("startBtnHolder/startBtn",
                                then(tween(0.0f, 0.55f, uniform(startScale),
                                           uniform(startScale * 1.07f), Ease::InOutSine),
                                     tween(0.55f, 1.1f, uniform(startScale * 1.07f),
                                           uniform(startScale), Ease::InOutSine)))
                         .loop()
                         .build());
    animator.when("menuShowFL", "menuShow");
    animator.when("startBtnFL", "menuStart");
    animator.idleLoop("menuLogoIdle");
    animator.idleLoop("menuPlayIdle");
}

/// A round button with its name written under it.
void addCaptioned(platform::Object& parent, const ScreenContext& context, std::string name,
                  const char* sprite, const char* caption, float x, std::function<void()> onClick)
{
    platform::Button& button = addButton(parent, std::move(name), context.ui->find(sprite),
                                         {x, 0.0f, 0.0f}, context.sounds, std::move(onClick));
    // `name` was moved into the button above, so it is read back from the object: "creditsBtn"
    // gives "creditsBtnCaption".
    addText(parent, button.object().name() + "Caption", caption, {x, -88.0f, 0.0f}, headline(34));
}

} // namespace

void buildMainMenu(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("MainMenuInterface");
    root.add<platform::Canvas>().setSortingOrder(menuScreensSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& menu = root.add<screens::MainMenuManager>();
    menu.animator = &animator;

    // Built as the show clip begins, so the first frame shows nothing out of place.
    addImage(root, "background", context.ui->find("menuBackground"), {}, backdropZoom);

    platform::Object& logo = addGroup(root, "logo", logoAway);
    platform::Image& emblem = addImage(logo, "logoArt", context.ui->find("logoEmblem"), {});
    addText(emblem.object(), "title", "BANANA RACER", {0.0f, -163.0f, 0.0f}, headline(50));

    platform::Object& startHolder = addGroup(root, "startBtnHolder", startHome);
    // The holder, caption included, stays at zero size until `menuShow` grows it.
    startHolder.setLocalScale(uniform(0.0f));
    platform::Button& start = addButton(startHolder, "startBtn", context.ui->find("btnPlay"), {},
                                        context.sounds, [&menu] { menu.animatorStartStartBtn(); });
    // Equals the first key of `menuPlayIdle`, so the button keeps its size when the idle loop
    // starts.
    start.object().setLocalScale(uniform(startScale));
    addText(startHolder, "startBtnCaption", "PLAY", {0.0f, -150.0f, 0.0f}, headline(64));

    platform::Object& bottom = addGroup(root, "bottomBar", bottomAway);
    addCaptioned(bottom, context, "creditsBtn", "btnCredits", "Credits", -210.0f,
                 [&menu] { menu.creditsBtn(); });
    addCaptioned(bottom, context, "optionsBtn", "btnOptions", "Options", 0.0f,
                 [&menu] { menu.optionsBtn(); });
    addCaptioned(bottom, context, "quitBtn", "btnQuit", "Quit", 210.0f,
                 [&menu] { menu.appQuit(); });

    menu.topgroundObj = &addTopGround(root, "topground");
    // The front screen, where Esc does nothing: the quit button quits.
    root.add<platform::EscapeControl>().firstFocus = &start.object();
    addClips(animator);

    // Unlike the options screen, this root is left active.
    context.refs.mainMenuInterfaceObj = &root;
    context.refs.mainMenuMgr = &menu;
}

} // namespace scene::screenparts
