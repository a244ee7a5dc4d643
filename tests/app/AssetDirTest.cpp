/*
 * Builds small directory trees in a temporary folder and checks which of them the asset search
 * accepts when it starts from the program's bin folder.
 */
#include "app/AssetDir.hpp"

#include "scene/RunGame.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

void makeAssets(const fs::path& dir)
{
    fs::create_directories(dir / "sprites");
    fs::create_directories(dir / "tracks");
}

TEST(AssetDir, FoundBesideAnInstalledOrBuiltProgramAndNowhereElse)
{
    struct Case {
        const char* name;
        const char* assetsAt;
        bool found;
    };
    // The program sits in <root>/bin; `assetsAt` is where the data lies below <root>.
    const Case cases[] = {
        {"installed prefix", "share/banana-racer", true},
        {"build folder link", "bin/assets", true},
        {"test folder beside the build's link", "assets", true},
        {"nothing there", "", false},
        {"a folder without tracks", "share/banana-racer-no-tracks", false},
    };
    for (const Case& c : cases) {
        // Each case gets its own root, so a layout from an earlier row cannot satisfy a later one.
        testrun::TempDir root;
        fs::create_directories(root.path() / "bin");
        if (*c.assetsAt != '\0') {
            makeAssets(root.path() / c.assetsAt);
        }
        // This row's complete data lies under a folder name the search must ignore, while the
        // expected name gets sprites but no tracks. Neither may be accepted.
        if (std::string(c.name) == "a folder without tracks") {
            fs::create_directories(root.path() / "share/banana-racer/sprites");
        }
        const auto found = app::findAssetDir(root.path() / "bin");
        ASSERT_EQ(found.has_value(), c.found) << c.name;
        if (c.found) {
            // The result must equal the canonical path, not merely lead to the same folder.
            EXPECT_EQ(*found, fs::weakly_canonical(root.path() / c.assetsAt)) << c.name;
        }
    }
}

} // namespace
