#include "engine/ui/EscapeControl.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Button;
using platform::Canvas;
using platform::EscapeControl;
using platform::Object;

/// Screens as the game builds them: each a canvas root with an EscapeControl naming its controls.
struct EscapeFixture : ::testing::Test {
    platform::EngineContext context;
    platform::Scene scene{context};
    std::vector<std::string> clicks;

    EscapeFixture() { scene.root().addChild("eventSystem").add<platform::UiSystem>(); }

    Object& screen(const std::string& name, int order)
    {
        Object& root = scene.root().addChild(name);
        root.add<Canvas>().setSortingOrder(order);
        root.add<EscapeControl>();
        return root;
    }
    Object& button(Object& parent, const std::string& name, float x = 0.0f)
    {
        Object& o = parent.addChild(name);
        o.setLocalPosition({x, 0.0f, 0.0f});
        auto& b = o.add<Button>();
        b.setSize({200.0f, 100.0f});
        b.setOnClick([this, name] { clicks.push_back(name); });
        return o;
    }
    static void declare(Object& root, std::vector<Object*> controls)
    {
        root.get<EscapeControl>()->controls = std::move(controls);
    }
    std::string esc()
    {
        clicks.clear();
        Object* pressed = EscapeControl::press(scene);
        return pressed != nullptr ? pressed->name() : "";
    }
};

TEST_F(EscapeFixture, TheScreenDrawnInFrontDeclaresWhatEscPresses)
{
    Object& race = screen("race", 10);
    declare(race, {&button(race, "pauseBtn")});
    Object& pause = screen("pause", 60);
    declare(pause, {&button(pause, "continueBtn")});
    // A later screen of the same order lies in front of an earlier one.
    Object& level = screen("level", 10);
    declare(level, {&button(level, "backBtn", 300.0f)});

    EXPECT_EQ(esc(), "continueBtn");
    EXPECT_EQ(clicks, std::vector<std::string>{"continueBtn"});
    pause.setActive(false);
    EXPECT_EQ(esc(), "backBtn");
    level.setActive(false);
    EXPECT_EQ(esc(), "pauseBtn");
    race.setActive(false);
    EXPECT_EQ(esc(), "");
}

TEST_F(EscapeFixture, TheFirstShownControlOfTheScreenIsPressed)
{
    Object& tutorial = screen("tutorial", 70);
    Object& page1 = tutorial.addChild("page1");
    Object& page2 = tutorial.addChild("page2");
    declare(tutorial, {&button(page1, "page1Btn"), &button(page2, "page2Btn")});
    page2.setActive(false);
    EXPECT_EQ(esc(), "page1Btn");
    page1.setActive(false);
    page2.setActive(true);
    EXPECT_EQ(esc(), "page2Btn");
}

TEST_F(EscapeFixture, AScreenNotAtRestOrWithoutControlsKeepsEscFromTheScreensBehind)
{
    Object& level = screen("level", 20);
    declare(level, {&button(level, "backBtn")});
    // The menu in front declares no control: Esc does nothing there.
    Object& menu = screen("menu", 20);
    EXPECT_EQ(esc(), "");
    menu.setActive(false);

    // During a transition the screen's own overlay covers its control.
    Object& cover = level.addChild("topGround");
    cover.add<platform::Image>().setSize(Canvas::size);
    EXPECT_EQ(esc(), "");
    EXPECT_TRUE(clicks.empty());
    cover.setActive(false);
    EXPECT_EQ(esc(), "backBtn");
    // A screen whose declaration is switched off is not a screen for Esc.
    level.get<EscapeControl>()->setEnabled(false);
    EXPECT_EQ(esc(), "");
}

} // namespace
