#include "app/HeadlessGame.hpp"
#include "platform/core/Log.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GameRunner, AScriptedTouchIsHeldUntilTheScriptLetsGo)
{
    platform::Log::setEcho(false);
    app::HeadlessGame game;
    auto& runner = game.runner();
    runner.runFrame();
    EXPECT_FALSE(game.scene().input().touchHeld());
    runner.setTouch(true);
    runner.runFrame();
    runner.runFrame();
    EXPECT_TRUE(game.scene().input().touchHeld());
    runner.setTouch(false);
    runner.runFrame();
    EXPECT_FALSE(game.scene().input().touchHeld());
    platform::Log::setEcho(true);
}

} // namespace
