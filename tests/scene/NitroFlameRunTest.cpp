#include "RunGame.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

/// The dump's entry of the object at `path`; valid while the dump lives.
const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path)
{
    const auto objects = dump.find("objects");
    if (objects == dump.end()) {
        return nullptr;
    }
    for (const auto& object : *objects) {
        if (object.value("path", "") == path) {
            return &object;
        }
    }
    return nullptr;
}

/// The player's nitro flame: the flame of the rider whose ring is shown.
const nlohmann::json* playerFlame(const nlohmann::json& dump)
{
    const auto objects = dump.find("objects");
    if (objects == dump.end()) {
        return nullptr;
    }
    for (const auto& object : *objects) {
        const std::string path = object.value("path", "");
        const auto at = path.find("/playerMarker");
        if (at != std::string::npos && object.value("active", false)) {
            return objectAt(dump, path.substr(0, at) + "/nitroFlame");
        }
    }
    return nullptr;
}

TEST(NitroFlameRun, FastTapsLightAFlameOfBigPuffsThatGoesOutWhenTheTouchIsHeld)
{
    testrun::TempDir dir;
    const auto file = [&dir](const char* name) { return (dir.path() / name).string(); };
    // Level 2 (no tutorial): the countdown, then taps a tenth of a second apart (nitro builds
    // one step a tap and adds power from the sixth), then the touch held (it drains a step every
    // 0.125 s).
    std::string script = "wait 3\ndump " + file("countdown.json") + "\n";
    for (int i = 0; i < 16; ++i) {
        script += "touch down\nwait 0.05\ntouch up\nwait 0.05\n";
    }
    script +=
        "dump " + file("tapping.json") + "\ntouch down\nwait 1.5\ndump " + file("held.json") + "\n";
    const auto result = testrun::runGame(
        {"--headless", "--seed", "1", "--data-dir", file("data"), "--race", "0", "2"}, script, dir);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const auto read = [&file](const char* name) {
        std::ifstream in(file(name));
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::object();
    };
    const struct {
        const char* dump;
        bool burning;
    } frames[] = {{"countdown.json", false}, {"tapping.json", true}, {"held.json", false}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.dump);
        const nlohmann::json dump = read(f.dump);
        const nlohmann::json* flame = playerFlame(dump);
        ASSERT_NE(flame, nullptr);
        const int count = (*flame)["particleCount"].get<int>();
        if (!f.burning) {
            EXPECT_EQ(count, 0);
            continue;
        }
        // A tongue of several puffs, each big enough to read on a 360-pixel-wide phone even as
        // it shrinks (0.09 world units are 4.5 pixels there; a fresh one is 13 to 18).
        EXPECT_GE(count, 4);
        float biggest = 0.0f;
        for (const auto& size : (*flame)["particleSizes"]) {
            EXPECT_GE(size.get<float>(), 0.09f);
            biggest = std::max(biggest, size.get<float>());
        }
        EXPECT_GE(biggest, 0.2f);
    }
}

} // namespace
