/*
 * Makes three calls to the debug text and compares the whole string at the end.
 */
#include "screens/DebugCanvasInterfaceManager.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DebugText, EachCallAddsALineAndClearingStartsAfreshAfterAnEmptyLine)
{
    platform::EngineContext context;
    platform::Scene scene(context);
    platform::Object& root = scene.root().addChild("DebugCanvasInterface");
    auto& debug = root.add<screens::DebugCanvasInterfaceManager>();
    debug.txtDebug01Obj = &root.addChild("txtDebug01");
    const auto& text = debug.txtDebug01Obj->add<platform::Text>();

    debug.setTxtDebug("sign in...", false);
    // The true drops "sign in..." first; each message then goes in behind a newline, so the text
    // starts with an empty line.
    debug.setTxtDebug("first", true);
    debug.setTxtDebug("second", false);
    EXPECT_EQ(text.text(), "\nfirst\nsecond");
}

} // namespace
