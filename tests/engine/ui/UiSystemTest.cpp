/*
 * Drives the UI system through a scene: a test builds controls on a canvas, feeds pointer events
 * one frame at a time and checks which callbacks ran and what state the controls were left in. The
 * fixture puts the events into the scene's input before it runs the frame, so a result can be
 * checked as soon as the call returns. Buttons write their names into one shared list, which makes
 * both the winner and the order of clicks visible. The later tests also call the system's static
 * functions directly; these return no value on success and a reason as text on refusal.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Button;
using platform::Canvas;
using platform::EngineContext;
using platform::Image;
using platform::Object;
using platform::PointerEvent;
using platform::Scene;
using platform::Slider;
using platform::Toggle;
using platform::UiSystem;
using platform::Vec2;
using platform::Vec3;

// Members are built in the order they stand here: the scene needs the context, the two objects
// need the scene's root, and the canvas needs its object. Moving one above what it uses would read
// something not yet built.
struct UiFixture : ::testing::Test {
    EngineContext context;
    Scene scene{context};
    std::vector<std::string> clicks;
    Object& eventSystem = scene.root().addChild("eventSystem");
    Object& canvasObj = scene.root().addChild("canvas");
    Canvas& canvas = canvasObj.add<Canvas>();

    UiFixture() { eventSystem.add<UiSystem>(); }

    /// A 200 x 100 button at `at` that writes its name into `clicks`.
    Button& button(Object& parent, const std::string& name, Vec2 at)
    {
        Object& o = parent.addChild(name);
        o.setLocalPosition({at.x, at.y, 0.0f});
        auto& b = o.add<Button>();
        b.setSize({200.0f, 100.0f});
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time the click comes.
        b.setOnClick([this, name] { clicks.push_back(name); });
        return b;
    }

    /// A full-screen overlay image, as a screen's top-ground during a transition.
    Image& overlay(Object& parent)
    {
        auto& image = parent.addChild("topground").add<Image>();
        image.setSize(Canvas::size);
        return image;
    }

    void frame(std::vector<PointerEvent> events)
    {
        // The order matters: open the input frame, add the events, then run the scene, so that
        // everything passed in one call is handled within a single frame. An empty list still runs
        // a frame.
        scene.input().beginFrame();
        for (const auto& e : events) {
            scene.input().addPointerEvent(e);
        }
        scene.runFrame(1.0f / 60.0f);
    }
    // Press and release arrive in the same frame, so a tap shorter than one frame has to count as
    // a click as well.
    void tap(Vec2 at) { frame({{PointerEvent::Kind::Down, at}, {PointerEvent::Kind::Up, at}}); }
};

TEST_F(UiFixture, TheTopMostControlTakesTheTap)
{
    // Positions are centres: "under" covers x from -100 to 100 and "over" from 0 to 200. So 60
    // lies in both, -60 only in the first, and 500 in neither.
    button(canvasObj, "under", {0, 0});
    button(canvasObj, "over", {100, 0});
    tap({60, 0});  // both lie here; the later sibling is drawn on top
    tap({-60, 0}); // only the first
    tap({500, 0}); // neither
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}

TEST_F(UiFixture, AHigherSortingOrderWinsOverTreeOrder)
{
    // All three buttons lie at the origin, so only the canvases' orders can decide: -1 beats -2
    // and -3. By tree order "late" would win, and by time of creation "middle" would.
    Object& popupObj = scene.root().addChild("popup");
    popupObj.add<Canvas>().setSortingOrder(-1);
    button(popupObj, "low", {0, 0});
    canvas.setSortingOrder(-2);
    Object& lateObj = scene.root().addChild("late");
    lateObj.add<Canvas>().setSortingOrder(-3);
    button(lateObj, "lowest", {0, 0});
    button(canvasObj, "middle", {0, 0});
    tap({0, 0});
    EXPECT_EQ(clicks, std::vector<std::string>{"low"});
}

TEST_F(UiFixture, HitsOnAButtonsPictureAndLabelCountAsHitsOnTheButton)
{
    // The button reaches 100 x 50 from its centre and the picture 150 x 150, so (120, 120) can
    // only hit the picture. That hit is credited to the button on the parent object.
    Button& b = button(canvasObj, "play", {0, 0});
    b.object().addChild("picture").add<Image>().setSize({300, 300});
    auto& label = b.object().addChild("label").add<platform::Text>();
    label.setSize({720, 1280});
    tap({120, 120}); // outside the button, inside its picture
    tap({0, 0});     // under the label, which is no raycast target
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "play"}));
}

TEST_F(UiFixture, AnOverlayImageBlocksTheControlsBelowIt)
{
    button(canvasObj, "play", {0, 0});
    // The overlay is added after the button, so it is the later sibling and lies on top. It has no
    // click handler of its own and still stops the tap.
    Image& top = overlay(canvasObj);
    tap({0, 0});
    EXPECT_TRUE(clicks.empty());

    // Two separate ways to let taps through, tested one at a time: the raycast flag is restored
    // before the object is switched off.
    top.setRaycastTarget(false);
    tap({0, 0});
    top.setRaycastTarget(true);
    top.object().setActive(false);
    tap({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "play"}));
}

TEST_F(UiFixture, AnOverlayShownBetweenPressAndReleaseSwallowsTheClick)
{
    button(canvasObj, "play", {0, 0});
    Image& top = overlay(canvasObj);
    top.object().setActive(false);
    // The press lands on the button because the overlay is off. By the release the overlay is the
    // topmost hit, so press and release no longer agree.
    frame({{PointerEvent::Kind::Down, {0, 0}}});
    top.object().setActive(true);
    frame({{PointerEvent::Kind::Up, {0, 0}}});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiFixture, AClickNeedsPressAndReleaseOnTheSameInteractableButton)
{
    // The two buttons cover y from 150 to 250 and from -250 to -150, so each point below hits
    // exactly one of them.
    Button& a = button(canvasObj, "a", {0, 200});
    button(canvasObj, "b", {0, -200});
    frame({{PointerEvent::Kind::Down, {0, 200}}});
    EXPECT_TRUE(a.held());
    EXPECT_FLOAT_EQ(a.lookScale(), Button::pressedScale);
    frame({{PointerEvent::Kind::Up, {0, -200}}});
    EXPECT_FALSE(a.held());
    EXPECT_TRUE(clicks.empty()) << "released on another button";

    a.setInteractable(false);
    tap({0, 200});
    EXPECT_TRUE(clicks.empty()) << "not interactable";

    a.setInteractable(true);
    frame({{PointerEvent::Kind::Down, {0, 200}}});
    // Locking between press and release must cancel the click, although both events hit the same
    // button.
    a.setInteractable(false);
    frame({{PointerEvent::Kind::Up, {0, 200}}});
    EXPECT_TRUE(clicks.empty()) << "locked while held";
}

TEST_F(UiFixture, ANonInteractableButtonStillBlocksTheOneBelow)
{
    button(canvasObj, "under", {0, 0});
    // The locked button is the later sibling and so on top. It must swallow the tap and not hand
    // it down to "under".
    button(canvasObj, "locked", {0, 0}).setInteractable(false);
    tap({0, 0});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiFixture, TheHitAreaFollowsTheObjectsScale)
{
    Object& panel = canvasObj.addChild("panel");
    panel.setLocalScale({2, 2, 1});
    button(panel, "big", {0, 0});
    // The panel doubles the button's reach to 200 x 100, so (190, 90) hits only if the parent's
    // scale counts.
    tap({190, 90}); // inside 400 x 200
    button(canvasObj, "small", {0, -400}).object().setLocalScale({0.5f, 0.5f, 1});
    // Half scale leaves a reach of 50 to each side. At full size the reach would be 100 and this
    // tap would hit.
    tap({60, -400}); // outside 100 x 50
    EXPECT_EQ(clicks, std::vector<std::string>{"big"});
}

TEST_F(UiFixture, DestroyingAHeldButtonIsSafe)
{
    Button& b = button(canvasObj, "gone", {0, 0});
    frame({{PointerEvent::Kind::Down, {0, 0}}});
    scene.destroy(b.object());
    // This frame runs with the held button already gone, and the next brings the release at its
    // old place. Neither may lead to a click.
    frame({});
    frame({{PointerEvent::Kind::Up, {0, 0}}});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiFixture, TogglesFlipOnTapAndReportEveryChangeIncludingCodeChanges)
{
    Object& o = canvasObj.addChild("tggDustOnRoad");
    auto& toggle = o.add<Toggle>();
    Object& tick = o.addChild("tick");
    toggle.setGraphic(&tick);
    std::vector<bool> seen;
    toggle.setOnChanged([&seen](bool on) { seen.push_back(on); });

    // The toggle starts switched on, so the first tap turns it off and hides its tick.
    tap({0, 0});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(tick.activeSelf());
    toggle.setIsOn(false); // no change, no call
    toggle.setIsOn(true);
    EXPECT_TRUE(tick.activeSelf());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiFixture, SlidersClampRoundLayOutAndReportEveryChange)
{
    Object& o = canvasObj.addChild("slider");
    auto& slider = o.add<Slider>();
    // Centred on the origin, the slider runs from x = -200 to 200. The handle follows the value
    // along it, and the fill grows from the left end while keeping its height.
    slider.setSize({400, 40});
    auto& fill = o.addChild("fill").add<Image>();
    fill.setSize({0, 20});
    Object& handle = o.addChild("handle");
    slider.setFill(&fill);
    slider.setHandle(&handle);
    slider.setWholeNumbers(true);
    std::vector<float> seen;
    slider.setOnChanged([&seen](float v) { seen.push_back(v); });

    slider.setValue(0.7f); // rounds to 1
    slider.setValue(5.0f); // clamps to 1: no change
    EXPECT_FLOAT_EQ(handle.localPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(fill.size().x, 400.0f);
    EXPECT_FLOAT_EQ(fill.size().y, 20.0f);

    tap({-150, 0}); // left quarter: 0.125 of the range rounds to 0
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    EXPECT_FLOAT_EQ(handle.localPosition().x, -200.0f);

    slider.setWholeNumbers(false);
    slider.setRange(0, 10);
    // x = -100 is a quarter of the way, giving 2.5. The release at 100 gives 7.5 without any move
    // event in between.
    frame({{PointerEvent::Kind::Down, {-100, 0}}});
    frame({{PointerEvent::Kind::Up, {100, 0}}}); // dragged to three quarters
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    // At three quarters the fill is 300 wide. Its left edge stays at -200, so its centre lies 150
    // further right.
    EXPECT_FLOAT_EQ(fill.object().localPosition().x, -200.0f + 150.0f);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f, 2.5f, 7.5f}));
}

TEST_F(UiFixture, AHeldPointerDragsTheSliderAndOnlyTheOneItStartedOn)
{
    Object& o = canvasObj.addChild("slider");
    o.setLocalPosition({0, 200, 0});
    auto& slider = o.add<Slider>();
    slider.setSize({400, 40});
    // With a range of 4 over a width of 400, each 100 units along x are worth 1.
    slider.setRange(0, 4);
    std::vector<float> seen;
    slider.setOnChanged([&seen](float v) { seen.push_back(v); });

    // Moves without a press, or of a press that began elsewhere, change nothing.
    frame({{PointerEvent::Kind::Move, {100, 200}}});
    frame({{PointerEvent::Kind::Down, {0, -300}},
           {PointerEvent::Kind::Move, {100, 200}},
           {PointerEvent::Kind::Up, {100, 200}}});
    EXPECT_TRUE(seen.empty());

    // A press at the left end gives 0, which the slider already holds, so nothing is reported and
    // the list starts with 1.
    frame({{PointerEvent::Kind::Down, {-200, 200}}});
    frame({{PointerEvent::Kind::Move, {-100, 210}}});
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "the value follows while held";
    frame({{PointerEvent::Kind::Move, {900, -500}}}); // far off the slider: clamped to its end
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    slider.setInteractable(false);
    frame({{PointerEvent::Kind::Move, {0, 200}}});
    EXPECT_FLOAT_EQ(slider.value(), 4.0f) << "a locked slider ignores the drag";
    // The lock only suspended the drag: once unlocked, the same press moves the slider again. Move
    // and release share a frame, yet each reports its own value, 2 and then 3.
    slider.setInteractable(true);
    frame({{PointerEvent::Kind::Move, {0, 200}}, {PointerEvent::Kind::Up, {100, 200}}});
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 4.0f, 2.0f, 3.0f}));
}

TEST_F(UiFixture, DragPointsRunFromTheHandleToTheFractionAndRefuseWhatCannotBeReached)
{
    Object& panel = canvasObj.addChild("panel");
    panel.setLocalPosition({100, -50, 0});
    panel.setLocalScale({0.75f, 0.75f, 1});
    Object& o = panel.addChild("slider");
    auto& slider = o.add<Slider>();
    slider.setSize({400, 40});
    // No handle object is set, so the start point follows from the value alone: 1 is the right
    // end.
    slider.setValue(1.0f);
    Vec2 from;
    Vec2 to;
    ASSERT_EQ(UiSystem::dragPoints(o, 0.25f, from, to), std::nullopt);
    // The scale of 0.75 turns the half width of 200 into 150. The fraction 0.25 lies at -100 in
    // the slider's own space, which is -75 here, and both are offset by the panel's position.
    EXPECT_FLOAT_EQ(from.x, 100.0f + 150.0f);
    EXPECT_FLOAT_EQ(to.x, 100.0f - 75.0f);
    EXPECT_FLOAT_EQ(to.y, -50.0f);

    slider.setInteractable(false);
    const auto locked = UiSystem::dragPoints(o, 0.25f, from, to);
    ASSERT_TRUE(locked.has_value());
    EXPECT_NE(locked->find("interactable"), std::string::npos) << *locked;
    // The panel only has a slider as a child, which does not count as its own.
    const auto noSlider = UiSystem::dragPoints(panel, 0.5f, from, to);
    ASSERT_TRUE(noSlider.has_value());
    EXPECT_NE(noSlider->find("no slider"), std::string::npos) << *noSlider;
}

TEST_F(UiFixture, PressClicksAShownButtonAndFlipsAToggle)
{
    button(canvasObj, "playBtn", {0, 0});
    auto& toggle = canvasObj.addChild("tgg").add<Toggle>();
    toggle.object().setLocalPosition({0, 300, 0});
    // No frame is run here: the click must have happened by the time the call returns.
    EXPECT_EQ(UiSystem::press(*scene.find("canvas/playBtn")), std::nullopt);
    EXPECT_EQ(UiSystem::press(toggle.object()), std::nullopt);
    EXPECT_EQ(clicks, std::vector<std::string>{"playBtn"});
    EXPECT_FALSE(toggle.isOn());
}

/// A way to make the play button unpressable and a word the reason must contain.
struct Refusal {
    const char* name;
    // A plain function pointer, so the lambdas below can't capture; they reach everything through
    // the fixture and the button.
    void (*spoil)(UiFixture&, Button&);
    const char* reason;
};

class PressRefusals : public UiFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PressRefusals, PressRefusesControlsThatAreNotShownOrNotPressable)
{
    // The button sits on a screen below the canvas, so that a case can switch off a parent and
    // expect that parent's path in the reason.
    Object& screen = canvasObj.addChild("lvlScreen");
    Button& play = button(screen, "playBtn", {0, 0});
    GetParam().spoil(*this, play);
    const auto reason = UiSystem::press(play.object());
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find(GetParam().reason), std::string::npos) << *reason;
    EXPECT_TRUE(clicks.empty());
}

// Each case spoils one condition and leaves the others sound, so the expected word must come from
// that check. Where another object is to blame, the word is that object's path. The name becomes
// part of the test's name and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressRefusals,
    ::testing::Values(
        Refusal{"SwitchedOff", [](UiFixture&, Button& b) { b.object().setActive(false); },
                "switched off"},
        Refusal{"ScreenOff", [](UiFixture&, Button& b) { b.object().parent()->setActive(false); },
                "canvas/lvlScreen"},
        Refusal{"CanvasDisabled", [](UiFixture& f, Button&) { f.canvas.setEnabled(false); },
                "canvas"},
        Refusal{"NotInteractable", [](UiFixture&, Button& b) { b.setInteractable(false); },
                "interactable"},
        Refusal{"CoveredByOverlay", [](UiFixture& f, Button&) { f.overlay(f.canvasObj); },
                "canvas/topground"},
        Refusal{"ShrunkToNothing",
                [](UiFixture&, Button& b) {
                    // The object stays active and its button enabled; only the area it covers
                    // shrinks to zero.
                    b.object().setLocalScale({0, 0, 1});
                },
                "area"},
        Refusal{"OffScreen",
                [](UiFixture&, Button& b) {
                    b.object().setLocalPosition({0, 2000, 0});
                },
                "off the screen"},
        Refusal{"NoControl", [](UiFixture&, Button& b) { b.setEnabled(false); }, "no button"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return p.param.name; });

} // namespace
