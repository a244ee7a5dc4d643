/*
 * Keyboard, controller and pointer input is fed to a real scene frame by frame, and the tests
 * check which control has the focus and which were clicked. FocusFixture builds one canvas of
 * buttons whose clicks land in a shared list. Each simulated press needs its own round of
 * beginFrame(), the input and runFrame(), because a press lasts a single frame. The InputPad tests
 * leave the scene out and ask Input directly how keys and buttons become touches and menu moves.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Button;
using platform::Canvas;
using platform::EngineContext;
using platform::EscapeControl;
using platform::Key;
using platform::Nav;
using platform::Object;
using platform::PadButton;
using platform::PointerEvent;
using platform::Scene;
using platform::UiSystem;
using platform::Vec2;

/// A screen of buttons in a grid, and the focus walked over it with keys and a controller.
struct FocusFixture : ::testing::Test {
    EngineContext context;
    Scene scene{context};
    std::vector<std::string> clicks;
    // The members from here on are initialised in the order they are declared, and each uses
    // earlier ones: the scene needs the context, and the components need their objects. Reordering
    // them would use references before they are bound.
    Object& eventSystem = scene.root().addChild("eventSystem");
    Object& screen = scene.root().addChild("screen");
    UiSystem& ui = eventSystem.add<UiSystem>();
    // The comma expression adds the canvas first and then binds the reference to the
    // EscapeControl, all in one initialiser.
    EscapeControl& escape = (screen.add<Canvas>(), screen.add<EscapeControl>());

    Button& button(const std::string& name, Vec2 at)
    {
        Object& o = screen.addChild(name);
        o.setLocalPosition({at.x, at.y, 0.0f});
        auto& b = o.add<Button>();
        b.setSize({120.0f, 80.0f});
        // The name is captured by value, as the handler runs long after the argument is gone.
        b.setOnClick([this, name] { clicks.push_back(name); });
        return b;
    }

    std::string focused() const
    {
        return ui.focused() != nullptr ? ui.focused()->object().name() : std::string("none");
    }

    // Runs one whole frame for each key. No key-up is sent; each keyDown() counts as a new press,
    // so a key may be repeated in the list.
    void keys(std::initializer_list<Key> pressed)
    {
        for (Key k : pressed) {
            scene.input().beginFrame();
            scene.input().keyDown(k);
            scene.runFrame(1.0f / 60.0f);
        }
    }
};

TEST_F(FocusFixture, ArrowsAndTabWalkThePressableControlsAndEnterPressesTheFocusedOne)
{
    // top:    [a]   [b]
    // middle:    [c]        (c is not interactable: the focus passes it by)
    // bottom: [d]   [e]
    button("a", {-200, 300});
    button("b", {200, 300});
    button("c", {0, 0}).setInteractable(false);
    button("d", {-200, -300});
    button("e", {200, -300});

    EXPECT_EQ(focused(), "none");
    keys({Key::Enter}); // the first press only shows the focus, on the first in reading order
    EXPECT_EQ(focused(), "a");
    EXPECT_TRUE(clicks.empty());

    struct Step {
        Key key;
        const char* lands;
    };
    // Starting from a, each step begins where the last one ended. Tab goes in reading order and
    // wraps: from e, the last, back to a, then b, then past c to d. Down from b reaches e although
    // c is nearer, because c cannot be pressed.
    const Step steps[] = {
        {Key::Right, "b"}, {Key::Down, "e"}, {Key::Left, "d"}, {Key::Up, "a"},
        {Key::Up, "e"}, // nothing above: up wraps round to the last
        {Key::Tab, "a"},   {Key::Tab, "b"},  {Key::Tab, "d"},  {Key::Right, "e"},
    };
    for (const Step& step : steps) {
        keys({step.key});
        EXPECT_EQ(focused(), step.lands) << "after key " << static_cast<int>(step.key);
    }
    // The walk ended on e, so Enter and Space must both click it, once each.
    keys({Key::Enter});
    keys({Key::Space});
    EXPECT_EQ(clicks, (std::vector<std::string>{"e", "e"}));
}

TEST_F(FocusFixture, APointerHidesTheFocusAndTheScreensFirstFocusIsWhereItShowsAgain)
{
    button("a", {-200, 300});
    Button& play = button("play", {0, -300});
    // Without this the focus would first show on a, which comes first in reading order.
    escape.firstFocus = &play.object();
    keys({Key::Down});
    EXPECT_EQ(focused(), "play");
    EXPECT_TRUE(play.focused());
    // The focused button is drawn enlarged; the check after the pointer press expects exactly 1
    // again.
    EXPECT_GT(play.lookScale(), 1.0f);

    scene.input().beginFrame();
    // Down and up arrive in the same frame, so one frame is enough to hide the focus.
    scene.input().addPointerEvent({PointerEvent::Kind::Down, {500, 500}});
    scene.input().addPointerEvent({PointerEvent::Kind::Up, {500, 500}});
    scene.runFrame(1.0f / 60.0f);
    EXPECT_EQ(focused(), "none");
    EXPECT_FALSE(play.focused());
    EXPECT_EQ(play.lookScale(), 1.0f);

    // A mouse moved over the window hides it too.
    keys({Key::Up});
    EXPECT_EQ(focused(), "play");
    scene.input().beginFrame();
    // Movement alone, without a press, must have the same effect as the touch above.
    scene.input().notePointerMoved();
    scene.runFrame(1.0f / 60.0f);
    EXPECT_EQ(focused(), "none");

    // Switched off, the focused control loses the focus; a move shows it on what is left.
    keys({Key::Up});
    EXPECT_EQ(focused(), "play");
    // The screen's first focus is now switched off too, so the move has to fall back to a.
    play.object().setActive(false);
    keys({Key::Down});
    EXPECT_EQ(focused(), "a");
}

TEST_F(FocusFixture, AControllersDpadAndAMoveAndPressWhileItsFaceButtonsAreTheTouch)
{
    button("a", {0, 300});
    button("b", {0, -300});
    // Pressed and released before the frame runs: the press must still count until the next
    // beginFrame().
    const auto pad = [this](PadButton b) {
        scene.input().beginFrame();
        scene.input().setPadButton(b, true);
        scene.input().setPadButton(b, false);
        scene.runFrame(1.0f / 60.0f);
    };
    // As with the keys, the first press only shows the focus, on a; the second one moves it.
    pad(PadButton::DpadDown);
    EXPECT_EQ(focused(), "a");
    pad(PadButton::DpadDown);
    EXPECT_EQ(focused(), "b");
    pad(PadButton::A);
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});

    // On a screen where the touch steers the focus never shows, and A is only the touch.
    escape.steers = true;
    // The focus stood on b until now. With steering on it must disappear, and the click list must
    // stay as it was.
    pad(PadButton::A);
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(FocusFixture, ACoveredControlIsNeverFocused)
{
    button("under", {0, 0});
    button("free", {0, 400});
    // Added after the buttons, so it lies in front of them. Its 300 x 300 box hides the whole 120
    // x 80 button at the centre but ends at y 150, well below the free one, which starts at 360.
    Object& cover = screen.addChild("topground");
    cover.setLocalPosition({0, 0, 0});
    cover.add<platform::Image>().setSize({300, 300});
    // With one control left to focus, each kind of move must stay on it and not fall through to
    // the covered one.
    keys({Key::Tab, Key::Tab, Key::Down, Key::Up});
    EXPECT_EQ(focused(), "free");
    const auto candidates = UiSystem::focusable(scene);
    // An assertion, since front() on an empty list would be undefined behaviour.
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates.front()->object().name(), "free");
}

TEST(InputPad, FaceButtonsAndTriggersAreTheTouchAndATapWithinAFrameStillCounts)
{
    platform::Input input;
    const PadButton touches[] = {PadButton::A, PadButton::B,           PadButton::X,
                                 PadButton::Y, PadButton::LeftTrigger, PadButton::RightTrigger};
    for (PadButton b : touches) {
        input.beginFrame();
        input.setPadButton(b, true);
        EXPECT_TRUE(input.touchHeld());
        // Starting a new frame forgets presses but not what is held, so the touch goes on without
        // another event.
        input.beginFrame();
        EXPECT_TRUE(input.touchHeld()) << "held on";
        input.setPadButton(b, false);
        input.beginFrame();
        EXPECT_FALSE(input.touchHeld());
        // Down and up within one frame: a nitro tap is not lost.
        input.setPadButton(b, true);
        // The tap is remembered after the release, but only to the end of its frame: the next
        // beginFrame() clears it.
        input.setPadButton(b, false);
        EXPECT_TRUE(input.touchHeld());
        input.beginFrame();
        EXPECT_FALSE(input.touchHeld());
    }
    for (PadButton b : {PadButton::Start, PadButton::DpadUp, PadButton::LeftShoulder}) {
        input.beginFrame();
        input.setPadButton(b, true);
        EXPECT_FALSE(input.touchHeld());
        input.setPadButton(b, false);
    }
    // Pulled out while held: nothing stays held.
    input.beginFrame();
    // The press gets a frame of its own before the pad is released. In the same frame it would
    // still count as a tap, and the check could not tell that from a button left held.
    input.setPadButton(PadButton::X, true);
    input.beginFrame();
    input.releasePad();
    EXPECT_FALSE(input.touchHeld());
}

TEST(InputPad, KeysAndButtonsAskTheMenusForTheirNavButNotWhileANameIsTyped)
{
    struct Case {
        Key key;
        bool shift;
        Nav nav;
    };
    const Case cases[] = {
        {Key::Up, false, Nav::Up},       {Key::Down, false, Nav::Down},
        {Key::Left, false, Nav::Left},   {Key::Right, false, Nav::Right},
        {Key::Tab, false, Nav::Next},    {Key::Tab, true, Nav::Previous},
        {Key::Enter, false, Nav::Press}, {Key::Space, false, Nav::Press},
        {Key::Escape, false, Nav::Back},
    };
    for (const Case& c : cases) {
        // A new Input for each case, so neither a press nor the text-input mode carries over to
        // the next key.
        platform::Input input;
        input.keyDown(c.key, c.shift);
        EXPECT_TRUE(input.navPressed(c.nav)) << static_cast<int>(c.key);
        EXPECT_TRUE(input.keyPressed(c.key));
        input.beginFrame();
        EXPECT_FALSE(input.navPressed(c.nav));
        // While text is being typed the key itself is still reported, but it no longer moves or
        // presses anything in a menu.
        input.setTextInputWanted(true);
        input.keyDown(c.key, c.shift);
        EXPECT_FALSE(input.navPressed(c.nav)) << "while typing";
        EXPECT_TRUE(input.keyPressed(c.key));
    }
    platform::Input input;
    const std::pair<PadButton, Nav> buttons[] = {
        {PadButton::DpadUp, Nav::Up},     {PadButton::DpadDown, Nav::Down},
        {PadButton::DpadLeft, Nav::Left}, {PadButton::DpadRight, Nav::Right},
        {PadButton::A, Nav::Press},       {PadButton::B, Nav::Back},
        {PadButton::Start, Nav::Pause},
    };
    // One Input serves all the buttons, so each must be released at the end of its round.
    for (const auto& [button, nav] : buttons) {
        input.beginFrame();
        input.setPadButton(button, true);
        EXPECT_TRUE(input.navPressed(nav));
        input.beginFrame();
        input.setPadButton(button, true); // still held: no second press
        EXPECT_FALSE(input.navPressed(nav));
        input.setPadButton(button, false);
    }
}

} // namespace

namespace {

TEST_F(FocusFixture, AFocusedSliderTakesLeftAndRightAndAPressStepsItRound)
{
    button("above", {0, 300});
    Object& holder = screen.addChild("slider");
    auto& slider = holder.add<platform::Slider>();
    slider.setSize({400.0f, 80.0f});
    slider.setWholeNumbers(true);
    slider.setRange(0.0f, 2.0f);
    // The first Tab shows the focus on the upper button and the second moves it to the slider.
    keys({Key::Tab, Key::Tab});
    ASSERT_EQ(focused(), "slider");
    keys({Key::Right});
    EXPECT_EQ(slider.value(), 1.0f);
    EXPECT_EQ(focused(), "slider");
    // From 1 the first press reaches the maximum of 2 and the second must stay there; Left at 0 is
    // stopped in the same way further down.
    keys({Key::Right, Key::Right});
    EXPECT_EQ(slider.value(), 2.0f);
    // A press has no direction, so at the maximum it goes round to the minimum.
    keys({Key::Enter});
    EXPECT_EQ(slider.value(), 0.0f);
    keys({Key::Left});
    EXPECT_EQ(slider.value(), 0.0f);
    // Up and down are not the slider's own keys, so they still move the focus away from it.
    keys({Key::Up});
    EXPECT_EQ(focused(), "above");
}

} // namespace
