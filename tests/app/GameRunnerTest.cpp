/*
 * Steps the headless game frame by frame and checks what reaches the scene: a touch set on the
 * runner shows up as held input, and a synthesised clip stays unmade until a button press needs
 * it. Each test builds its own game, so no frames or clips carry over between them.
 */
#include "app/HeadlessGame.hpp"
#include "app/ScriptRunner.hpp"
#include "content/SynthClips.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GameRunner, AScriptedTouchIsHeldUntilTheScriptLetsGo)
{
    const platform::LogQuiet quiet;
    app::HeadlessGame game;
    auto& runner = game.runner();
    runner.runFrame();
    EXPECT_FALSE(game.scene().input().touchHeld());
    runner.setTouch(true);
    runner.runFrame();
    // A second frame with no new setTouch: the touch has to outlast a frame, not count as a tap of
    // one frame.
    runner.runFrame();
    EXPECT_TRUE(game.scene().input().touchHeld());
    runner.setTouch(false);
    runner.runFrame();
    EXPECT_FALSE(game.scene().input().touchHeld());
}

TEST(GameRunner, TheMenuComesUpWithoutMakingASoundAndItsFirstClickStillClicks)
{
    const platform::LogQuiet quiet;
    app::HeadlessGame game;
    game.run(2.0f);
    const platform::SynthClips& sounds = *game.context().sounds;
    // The whole game is built (menu, race, end card) yet no sound was made for it.
    for (const platform::SynthClips::Clip& c :
         {sounds.click, sounds.award, sounds.victory, sounds.countdownGo, sounds.crashes[0],
          sounds.engineStrokes[0]}) {
        EXPECT_FALSE(c->isMade()) << c->name();
    }
    std::string error;
    platform::Object* options = app::ScriptRunner::resolve(game.scene(), "optionsBtn", error);
    ASSERT_NE(options, nullptr) << error;
    ASSERT_FALSE(game.runner().press(*options).has_value());
    game.runner().runFrame();
    platform::Object* click = app::ScriptRunner::resolve(game.scene(), "click01", error);
    ASSERT_NE(click, nullptr) << error;
    const auto* source = click->get<platform::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), sounds.click);
    // Asked before length() below, because reading the length makes a clip by itself and would
    // hide a press that made none.
    EXPECT_TRUE(sounds.click->isMade());
    EXPECT_GT(sounds.click->length(), 0.0f);
}

} // namespace
