/*
 * Plays text scripts against a headless game in the same process and judges them by the exit code,
 * the text on standard error, and the state left in the store, the audio device, the scene or a
 * dump file. InProcessRun holds one store and one game, and each play parses its text and hands
 * the commands to a new runner. Plays on one InProcessRun continue the same game, so their order
 * matters; the tests that loop over failing scripts mostly start a new one for each.
 */
#include "app/ScriptRunner.hpp"
#include "app/HeadlessGame.hpp"
#include "app/Script.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"
#include "scene/RunGame.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

/// Runs a script in this process against the real headless game; the exit code, and what
/// it printed to standard error.
struct InProcessRun {
    // Declared before the game, which is given its address: members are destroyed in reverse
    // order, so the store outlives the game.
    platform::MemoryStore store;
    app::HeadlessGame game{{}, &store};

    // Returns the runner's code, which the tests expect to be 0 for a script that ran through and
    // 1 for a command that failed. Text that does not parse gives -1 and a test failure, and
    // leaves errors as the previous play set it.
    int play(const std::string& text)
    {
        auto parsed = app::parseScript(text);
        if (auto* error = std::get_if<app::ScriptError>(&parsed)) {
            ADD_FAILURE() << "line " << error->line << ": " << error->reason;
            return -1;
        }
        app::ScriptRunner runner(game.runner());
        // Capture starts after parsing and ends before the return, so errors holds this run's
        // output alone. GoogleTest allows one stderr capture at a time, so plays cannot be nested.
        testing::internal::CaptureStderr();
        const int code = runner.run(std::get<std::vector<app::ScriptCommand>>(parsed));
        errors = testing::internal::GetCapturedStderr();
        return code;
    }
    std::string errors;
};

class ScriptRunnerTest : public testing::Test {
  protected:
    platform::LogQuiet quiet;
};

TEST_F(ScriptRunnerTest, SetIntWritesGuardedAndPlainKeysThroughThePlayerData)
{
    InProcessRun run;
    // A script may start with set-int: the player data starts on the first frame.
    ASSERT_EQ(run.play("set-int money 12345\n"
                       "set-int maxLvl1 7\n"
                       "set-int shp05 1\n"
                       "expect-int money 12345\n"
                       "expect-int maxLvl1 7\n"
                       "expect-int shp05 1\n"
                       "expect-int shp09 0\n"
                       "wait 0.5\n"),
              0)
        << run.errors;
    // The next launch reads the same store: the guarded values pass their checks.
    playerdata::PlayerData next(run.store);
    next.checkKeyStore();
    // The default of 0 makes a missing checkFL fail as well as a cleared one.
    EXPECT_EQ(run.store.getInt("checkFL", 0), 1);
    EXPECT_EQ(next.getMoney(), 12345);
    EXPECT_EQ(next.getMaxLvl(1), 7);
    EXPECT_EQ(next.shopStuffGetState("shp05"), 1);
}

TEST_F(ScriptRunnerTest, ExpectIntAndMalformedStoreCommandsFailWithTheirLine)
{
    struct Case {
        const char* script;
        const char* reason;
    };
    // Each of these texts has to parse, as a parse error would give -1 and not 1: arguments are
    // judged when the command runs. The first case fails on its second line to show that the
    // number counts script lines. 99999999999 is above 2147483647, the largest 32-bit int, and
    // must be refused, not wrapped.
    const Case cases[] = {
        {"wait 0.1\nexpect-int money 5\n", "script:2: 'money' is 0, expected 5"},
        {"set-int money\n", "script:1: set-int needs a key and an int, not 'money'"},
        {"set-int money lots\n", "script:1: set-int needs a key and an int"},
        {"expect-int money 99999999999\n", "script:1: expect-int needs a key and an int"},
    };
    for (const auto& c : cases) {
        InProcessRun run;
        EXPECT_EQ(run.play(c.script), 1) << c.script;
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    }
}

TEST_F(ScriptRunnerTest, MuteEffectsSilencesEverySoundButTheMusicForAMeasurement)
{
    InProcessRun run;
    ASSERT_EQ(run.play("wait 0.1\nmute-effects on\n"), 0) << run.errors;
    platform::AudioDevice* audio = run.game.runner().scene().context().audio;
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->effectsMuted());
    // Muting leaves the gain at 1, so it is a separate state and not a gain of zero.
    EXPECT_EQ(audio->effectsGain(), 1.0f) << "the limiter still reckons with them";
    // Played on the same run, so it has to undo the mute that the first script left on.
    ASSERT_EQ(run.play("mute-effects off\n"), 0) << run.errors;
    EXPECT_FALSE(audio->effectsMuted());
    for (const char* bad : {"mute-effects 0\n", "mute-effects\n"}) {
        EXPECT_EQ(run.play(bad), 1) << bad;
        EXPECT_NE(run.errors.find("mute-effects takes on or off"), std::string::npos) << run.errors;
    }
}

TEST_F(ScriptRunnerTest, DragMovesASliderAsAFingerWouldAndRefusesWhatAFingerCouldNot)
{
    struct Case {
        const char* script;
        const char* reason;
    };
    // The cases cover an object that cannot be dragged yet, one without a slider, a missing
    // fraction, a fraction above 1, and a slider that refuses after tggTraceOfTires is pressed.
    // The passing script further down takes the same way through the menus without that press.
    const Case cases[] = {
        {"wait 0.5\ndrag sliderTraceOfTiresLightColor 1\n", "script:2: cannot drag"},
        {"wait 1.2\ndrag optionsBtn 0.5\n", "it has no slider"},
        {"drag sliderTraceOfTiresLightColor\n", "drag needs an object and a fraction"},
        {"drag sliderTraceOfTiresLightColor 1.5\n", "drag needs an object and a fraction"},
        {"wait 1.2\npress optionsBtn\npress graphicsBtn\npress tggTraceOfTires\n"
         "drag sliderTraceOfTiresLightColor 1\n",
         "it is not interactable"},
    };
    for (const auto& c : cases) {
        InProcessRun run;
        EXPECT_EQ(run.play(c.script), 1) << c.script;
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    }
    InProcessRun run;
    // The stored option is a whole number while the drag is a fraction: 0.8 ends up as 1 and 0.2
    // as 0. Dragging up and then back down shows that the second value was really written and was
    // not just the default.
    ASSERT_EQ(run.play("wait 1.2\npress optionsBtn\npress graphicsBtn\n"
                       "drag sliderTraceOfTiresLightColor 0.8\n"
                       "expect-int optGraTraceOfTiresColorLight 1\n"
                       "drag sliderTraceOfTiresLightColor 0.2\n"
                       "expect-int optGraTraceOfTiresColorLight 0\n"),
              0)
        << run.errors;
}

TEST_F(ScriptRunnerTest, AValueEditedOutsideTheGameFailsSetIntInsteadOfHidingTheWipe)
{
    InProcessRun run;
    ASSERT_EQ(run.play("set-int money 50\n"), 0) << run.errors;
    run.store.setInt("money", 5000); // edited without its check value
    EXPECT_EQ(run.play("set-int money 60\n"), 1);
    EXPECT_NE(run.errors.find("failed its check"), std::string::npos) << run.errors;
    // Neither the edited 5000 nor the 60 from the failed command may remain.
    EXPECT_FALSE(run.store.hasKey("money")) << "the store was wiped as on a first launch";
}

TEST_F(ScriptRunnerTest, PathsNameDescendantsAtAnyDepth)
{
    InProcessRun run;
    ASSERT_EQ(run.play("wait 0.5\n"), 0);
    platform::Scene& scene = run.game.scene();
    // Builds pathA/middle/pathB/deeper/leaf and pathC/leaf. A path's names must appear in downward
    // order but may skip levels, so pathA/leaf passes over three objects. With two leaves in the
    // tree, the bare name is ambiguous, and naming an ancestor settles it.
    platform::Object& a = scene.root().addChild("pathA");
    platform::Object& b = a.addChild("middle").addChild("pathB");
    platform::Object& leaf = b.addChild("deeper").addChild("leaf");
    platform::Object& other = scene.root().addChild("pathC").addChild("leaf");
    std::string error;
    EXPECT_EQ(app::ScriptRunner::resolve(scene, "pathA/leaf", error), &leaf) << error;
    EXPECT_EQ(app::ScriptRunner::resolve(scene, "pathA/pathB/leaf", error), &leaf) << error;
    EXPECT_EQ(app::ScriptRunner::resolve(scene, "middle/leaf", error), &leaf) << error;
    EXPECT_EQ(app::ScriptRunner::resolve(scene, "pathC/leaf", error), &other) << error;
    EXPECT_EQ(app::ScriptRunner::resolve(scene, "pathB/pathA/leaf", error), nullptr)
        << "the names go downwards";
    EXPECT_EQ(app::ScriptRunner::resolve(scene, "pathA/pathC/leaf", error), nullptr);
    EXPECT_EQ(app::ScriptRunner::resolve(scene, "leaf", error), nullptr);
    // Every resolve above shares this string, so the check has to come straight after the
    // ambiguous lookup.
    EXPECT_NE(error.find("2 objects match 'leaf'"), std::string::npos) << error;
}

TEST_F(ScriptRunnerTest, DumpListsHiddenObjectsWithActiveSpriteAlphaAndInteractable)
{
    // Declared first so that the folder is still there when the dump is written and read back.
    testrun::TempDir dir;
    const auto file = (dir.path() / "menu.json").string();
    InProcessRun run;
    ASSERT_EQ(
        run.play("wait 1\npress startBtn\nuntil LvlNrInterface 5\nwait 1\ndump " + file + "\n"), 0)
        << run.errors;
    std::ifstream in(file);
    const nlohmann::json dump = nlohmann::json::parse(in);
    // Returns a copy of the first object with that name. A missing one records a failure and
    // yields an empty object, so the value() calls below fall back to their defaults instead of
    // throwing.
    const auto find = [&](const std::string& name) {
        for (const auto& o : dump.at("objects")) {
            if (o.at("name") == name) {
                return o;
            }
        }
        ADD_FAILURE() << "no " << name << " in the dump";
        return nlohmann::json::object();
    };
    // The defaults here and below are chosen to differ from the expected value, so a key missing
    // from the dump fails the check instead of passing unnoticed.
    EXPECT_EQ(find("LvlNrInterface").value("active", false), true);
    EXPECT_EQ(find("MainMenuInterface").value("active", true), false)
        << "hidden screens are listed";
    const auto play = find("playBtn");
    EXPECT_EQ(play.value("interactable", false), true);
    EXPECT_TRUE(play.contains("sprite"));
    EXPECT_TRUE(play.contains("alpha"));
    const auto money = find("textMoney");
    EXPECT_EQ(money.value("text", ""), "0");
    EXPECT_FLOAT_EQ(money.value("alpha", 0.0f), 1.0f);
    // For a plain text the key is left out altogether, not written as false.
    EXPECT_FALSE(money.contains("interactable"));
}

} // namespace
