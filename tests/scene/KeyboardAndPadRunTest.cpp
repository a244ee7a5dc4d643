#include "RunGame.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The player's rider's heading in a dump.
double riderHeading(const fs::path& dump)
{
    const auto doc = nlohmann::json::parse(readFile(dump));
    for (const auto& o : doc["objects"]) {
        if (o["path"] == "rider0") {
            return o["rotation"].get<double>();
        }
    }
    ADD_FAILURE() << "no rider0 in " << dump;
    return 0.0;
}

struct Steered {
    int exitCode = -1;
    std::string output;
    double heading = 0.0;
};

/// Plays the script from the menus to a paused race and back; `steer` is the script's way of
/// holding the touch (or a comment, for no touch at all).
Steered play(const std::string& scriptName, const std::string& holdLine,
             const std::string& letGoLine)
{
    std::string script = readFile(fs::path(BANANA_SOURCE_DIR) / "tests" / "scripts" / scriptName);
    testrun::TempDir dir;
    for (const char* name : {"steer-before.json", "steer-held.json", "steer-released.json"}) {
        script = std::regex_replace(script, std::regex(std::string("dump ") + name),
                                    "dump " + (dir.path() / name).string());
    }
    if (!holdLine.empty()) {
        script = std::regex_replace(script, std::regex("\n(key-down Space|pad a down)\nwait 1\n"),
                                    "\n" + holdLine + "\nwait 1\n");
        script = std::regex_replace(script, std::regex("\n(key-up Space|pad a up)\nwait 1\n"),
                                    "\n" + letGoLine + "\nwait 1\n");
    }
    const auto run = testrun::runGame(
        {"--headless", "--seed", "3", "--data-dir", (dir.path() / "data").string()}, script, dir);
    Steered out{run.exitCode, run.output, 0.0};
    if (run.exitCode == 0) {
        out.heading = riderHeading(dir.path() / "steer-released.json");
    }
    return out;
}

TEST(KeyboardAndPadRun, EveryMenuToAPausedRaceAndBackWithoutAPointer)
{
    // The scripts themselves drive only keys or only a controller: no press, touch or drag.
    for (const char* name : {"keyboard-menus.script", "gamepad-menus.script"}) {
        const std::string script =
            readFile(fs::path(BANANA_SOURCE_DIR) / "tests" / "scripts" / name);
        EXPECT_FALSE(std::regex_search(script, std::regex("\n(press|touch|drag) "))) << name;
        EXPECT_EQ(std::regex_search(script, std::regex("\npad ")),
                  std::string(name) == "gamepad-menus.script")
            << name;
        EXPECT_EQ(std::regex_search(script, std::regex("\nkey")),
                  std::string(name) == "keyboard-menus.script")
            << name;
    }
    const Steered keys = play("keyboard-menus.script", "", "");
    ASSERT_EQ(keys.exitCode, 0) << keys.output;
    const Steered pad = play("gamepad-menus.script", "", "");
    ASSERT_EQ(pad.exitCode, 0) << pad.output;

    // Held, the space bar and the controller's A steer as the touch does; not held, the rider
    // goes another way.
    const Steered touch = play("keyboard-menus.script", "touch down", "touch up");
    ASSERT_EQ(touch.exitCode, 0) << touch.output;
    const Steered none = play("keyboard-menus.script", "# no touch", "# still none");
    ASSERT_EQ(none.exitCode, 0) << none.output;
    EXPECT_DOUBLE_EQ(keys.heading, touch.heading);
    EXPECT_DOUBLE_EQ(pad.heading, touch.heading);
    EXPECT_GT(std::abs(keys.heading - none.heading), 2.0);
}

/// The paths of the controls the focus shows on in a dump.
std::vector<std::string> focusedIn(const fs::path& dump, bool& allPressable)
{
    std::vector<std::string> paths;
    const auto doc = nlohmann::json::parse(readFile(dump));
    for (const auto& o : doc["objects"]) {
        if (o.value("focused", false)) {
            paths.push_back(o["path"].get<std::string>());
            allPressable = allPressable && o.value("interactable", false) && o["active"] == true;
        }
    }
    return paths;
}

TEST(KeyboardAndPadRun, TheFocusShowsOnTheFirstKeyAndWalksOnlyPressableControls)
{
    testrun::TempDir dir;
    const auto file = [&](const std::string& name) { return (dir.path() / name).string(); };
    std::string script = "wait 1\n"
                         "dump " +
                         file("hidden.json") +
                         "\n"
                         // Enter with the focus hidden shows it and presses nothing.
                         "key Enter\nwait 0.05\n"
                         "expect-inactive LvlNrInterface\n"
                         "dump " +
                         file("shown.json") +
                         "\n"
                         "key Enter\n"
                         "until LvlNrInterface 5\n"
                         "wait 0.8\n";
    // Around the level screen with Tab: at level 1 the level-down control cannot be pressed.
    constexpr int steps = 14;
    for (int i = 0; i < steps; ++i) {
        script += "key Tab\nwait 0.05\ndump " + file("tab" + std::to_string(i) + ".json") + "\n";
    }
    script += "quit\n";
    const auto run = testrun::runGame(
        {"--headless", "--seed", "3", "--data-dir", (dir.path() / "data").string()}, script, dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    bool pressable = true;
    EXPECT_TRUE(focusedIn(dir.path() / "hidden.json", pressable).empty());
    EXPECT_EQ(focusedIn(dir.path() / "shown.json", pressable),
              std::vector<std::string>{"MainMenuInterface/startBtnHolder/startBtn"});
    std::set<std::string> visited;
    for (int i = 0; i < steps; ++i) {
        const auto focused =
            focusedIn(dir.path() / ("tab" + std::to_string(i) + ".json"), pressable);
        ASSERT_EQ(focused.size(), 1u) << "after Tab " << i;
        EXPECT_EQ(focused.front().rfind("LvlNrInterface/", 0), 0u) << focused.front();
        visited.insert(focused.front());
    }
    EXPECT_TRUE(pressable) << "the focus landed on a control that cannot be pressed";
    // Tab goes round the whole screen, more than a handful of controls.
    EXPECT_GE(visited.size(), 6u);
}

} // namespace
