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
#include "screens/PauseInterfaceManager.hpp"

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

// Shared by the dim layer and the leaving clips, so the value a clip puts back is the one the
// layer was built with.
constexpr float dimAlpha = 0.6f;

/// A leaving clip of `length` seconds that ends with `endOperation`. The pause screen opens at
/// time scale 0, when no clip can play, so each leaving clip puts the screen back as built in
/// its very last instant, the step in which its end switches the screen off.
platform::AnimationClip leavingClip(const char* name, float length, float spin,
                                    const char* endOperation)
{
    // The movement takes the first three quarters and the screen then stays empty until the reset.
    // With a length of 0.4 the parts are gone at 0.3, hold until 0.3995 and are back at 0.4.
    const float out = length * 0.75f;
    const float reset = length - 0.0005f;
    // `from` is both the first and the last scale. The key at `reset` holds zero until then;
    // without it the part would grow back visibly over the last quarter.
    auto shrink = [&](float from) {
        return then(tween(0.0f, out, uniform(from), uniform(0.0f), Ease::InBack),
                    {{reset, uniform(0.0f)}, {length, uniform(from)}});
    };
    // The dim layer starts to fade halfway through the shrinking. The event shares its time with
    // the restoring keys, and a `spin` of 0 leaves the panel unturned.
    return platform::ClipBuilder(name, length)
        .scale("panel", shrink(1.0f))
        .rotation("panel", then(tween(0.0f, out, 0.0f, spin, Ease::InCubic),
                                {{reset, spin}, {length, 0.0f}}))
        .scale("buttonRow", shrink(1.0f))
        .alpha("dim", then(tween(out * 0.5f, out, dimAlpha, 0.0f, Ease::Linear),
                           {{reset, 0.0f}, {length, dimAlpha}}))
        .event(length, endOperation)
        .build();
}

/// A round button with its name under it.
void addCaptioned(platform::Object& parent, const ScreenContext& context, const char* name,
                  const char* sprite, const char* caption, Vec3 at, std::function<void()> onClick)
{
    // The caption is a sibling of the button, placed 88 below its centre. In the row at -290 that
    // puts it at -378 on the screen.
    addButton(parent, name, context.ui->find(sprite), at, context.sounds, std::move(onClick));
    addText(parent, std::string(name) + "Caption", caption, at + Vec3{0.0f, -88.0f, 0.0f},
            headline(34));
}

} // namespace

void buildPause(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("PauseInterface");
    root.add<platform::Canvas>().setSortingOrder(pauseSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& pause = root.add<screens::PauseInterfaceManager>();
    pause.animator = &animator;

    // The dim layer also keeps the touch off the frozen race screen below.
    addRect(root, "dim", {0.0f, 0.0f, 0.0f, dimAlpha}, platform::Canvas::size);

    platform::Object& panel = addGroup(root, "panel", {0.0f, 90.0f, 0.0f});
    addImage(panel, "panelArt", context.ui->find("panelMedium"), {});
    addText(panel, "pauseTitle", "PAUSED", {0.0f, 175.0f, 0.0f}, headline(80));
    platform::Button& resume =
        addButton(panel, "continueBtn", context.ui->find("btnPlay"), {0.0f, 10.0f, 0.0f},
                  context.sounds, [&pause] { pause.continueBtn(); });
    auto& escape = root.add<platform::EscapeControl>();
    escape.controls = {&resume.object()};
    // Start continues the race it paused.
    escape.startPresses = true;
    escape.firstFocus = &resume.object();
    addText(panel, "continueBtnCaption", "CONTINUE", {0.0f, -140.0f, 0.0f}, onPanel(40));

    platform::Object& row = addGroup(root, "buttonRow", {0.0f, -290.0f, 0.0f});
    addCaptioned(row, context, "endBtn", "btnHome", "Levels", {-150.0f, 0.0f, 0.0f},
                 [&pause] { pause.animatorStartEndBtn(); });
    addCaptioned(row, context, "restartBtn", "btnRestart", "Restart", {150.0f, 0.0f, 0.0f},
                 [&pause] { pause.animatorStartRestartBtn(); });

    pause.topgroundObj = &addTopGround(root, "topground");
    animator.addClip(leavingClip("pauseEnd", 0.35f, 0.0f, "animatorEndEndBtn"));
    animator.addClip(leavingClip("pauseRestart", 0.4f, -200.0f, "animatorEndRestartBtn"));
    animator.when("disappearFL", "pauseEnd");
    animator.when("restartFL", "pauseRestart");
    root.setActive(false);

    context.refs.pauseInterfaceObj = &root;
    context.refs.pauseInterfaceMgr = &pause;
}

} // namespace scene::screenparts
