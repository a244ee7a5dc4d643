#include "app/HeadlessGame.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"

#include "engine/render/Display.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Drawing = app::GameRunner::Drawing;

/// The game as the window runs it: frames drawn only when the picture changes.
struct IdleFrames : ::testing::Test {
    platform::LogQuiet quiet;

    std::uint64_t drawnDuring(app::HeadlessGame& game, float seconds)
    {
        const std::uint64_t before = game.runner().framesDrawn();
        game.run(seconds);
        return game.runner().framesDrawn() - before;
    }
};

/// The main menu animates its intro and its decoration every frame; left alone, it comes to
/// rest and is drawn no more, and the window may sleep; a tap (even on nothing) wakes it, and
/// the very next frame is drawn.
TEST_F(IdleFrames, TheMainMenuAtRestIsNotDrawnAgainUntilThePlayerComesBack)
{
    app::HeadlessGame game;
    app::GameRunner& runner = game.runner();
    runner.setDrawing(Drawing::WhenChanged);
    EXPECT_EQ(drawnDuring(game, 1.0f), 60u) << "the intro moves every frame";
    EXPECT_EQ(runner.secondsUntilNextFrame(), 0.0);
    EXPECT_EQ(drawnDuring(game, 3.0f), 180u) << "the logo bobs and the play button breathes";

    game.run(platform::Animator::quietRestSeconds + 1.0f);
    EXPECT_EQ(drawnDuring(game, 3.0f), 0u) << "nothing on the screen moves";
    EXPECT_GT(runner.secondsUntilNextFrame(), 1.0) << "the window may sleep";

    runner.pointer({platform::PointerEvent::Kind::Down, {300.0f, 600.0f}});
    runner.pointer({platform::PointerEvent::Kind::Up, {300.0f, 600.0f}});
    runner.runFrame();
    EXPECT_TRUE(runner.lastFrameDrawn());
    EXPECT_EQ(runner.secondsUntilNextFrame(), 0.0);
    EXPECT_EQ(drawnDuring(game, 1.0f), 60u) << "the decoration plays again";
}

/// A race moves every frame and every frame is drawn; paused, it stands still and is not.
TEST_F(IdleFrames, ARunningRaceIsDrawnEveryFrameAndAPausedOneNot)
{
    scene::GameSetup setup;
    setup.raceTrack = 0;
    // Past the first levels' tips, which wait for a tap.
    setup.raceLevel = 10;
    app::HeadlessGame game(setup);
    game.context().autopilot = true;
    app::GameRunner& runner = game.runner();
    runner.setDrawing(Drawing::WhenChanged);
    game.run(6.0f);
    EXPECT_EQ(drawnDuring(game, 2.0f), 120u);
    EXPECT_EQ(runner.secondsUntilNextFrame(), 0.0);

    runner.pressKey(platform::Key::Escape);
    game.run(2.0f);
    EXPECT_LT(game.scene().time().timeScale, 1e-6f) << "the pause screen is up";
    EXPECT_EQ(drawnDuring(game, 2.0f), 0u);
}

} // namespace

namespace {

/// A display whose size the test sets, drawing nothing.
class SizedDisplay : public platform::Display {
  public:
    float scale = 0.625f;
    platform::DisplayEvents pollEvents(platform::Input&) override { return {}; }
    void draw(const platform::Scene&) override {}
    std::optional<std::string> screenshot(const platform::Scene&, const std::string&) override
    {
        return std::nullopt;
    }
    float drawScale() const override { return scale; }
};

/// The game asks for its art again, before the frame, when the window crosses the interface's
/// size either way, and only then.
TEST_F(IdleFrames, TheArtIsRasterisedAgainWhenTheWindowCrossesTheInterfaceSize)
{
    app::HeadlessGame game;
    SizedDisplay display;
    app::GameRunner runner(game.context(), display, {}, 1.0f / 60.0f, Drawing::WhenChanged);
    std::vector<float> asked;
    runner.followArtScale(1.0f, [&asked](float scale) { asked.push_back(scale); });
    runner.runFrame();
    display.scale = 0.9f;
    runner.runFrame();
    EXPECT_TRUE(asked.empty());
    display.scale = 1.5f;
    runner.runFrame();
    runner.runFrame();
    display.scale = 2.0f;
    runner.runFrame();
    EXPECT_EQ(asked, std::vector<float>{2.0f});
    display.scale = 0.75f;
    runner.runFrame();
    EXPECT_EQ(asked, (std::vector<float>{2.0f, 1.0f}));
}

} // namespace
