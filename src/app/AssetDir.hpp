#pragma once

#include <filesystem>
#include <optional>

namespace app {

/// The folder of the game's pictures and data (it holds sprites/ and tracks/): $BANANA_ASSETS
/// when set, else the first that exists of <exe>/../share/banana-racer (an installed game),
/// <exe>/assets and <exe>/../assets (a build folder, where the build links the source tree's
/// assets/). No source path is compiled into the program, so an installed copy can be moved.
/// Empty when none is found.
std::filesystem::path assetDir();

/// The same search from a given executable folder, without the environment; for tests.
std::optional<std::filesystem::path> findAssetDir(const std::filesystem::path& exeDir);

} // namespace app
