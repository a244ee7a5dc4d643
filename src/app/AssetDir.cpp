/*
 * Finds the folder with the game's sprites and tracks, from the environment or by searching around
 * the running executable.
 */
#include "app/AssetDir.hpp"

#include <cstdlib>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

/// A folder counts as the game's data only when it holds both kinds the game loads.
bool holdsAssets(const fs::path& dir)
{
    std::error_code ec;
    return fs::is_directory(dir / "sprites", ec) && fs::is_directory(dir / "tracks", ec);
}

// Relies on Linux's /proc; where the link cannot be read the result is empty and the search finds
// nothing.
fs::path executableDir()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

} // namespace

std::optional<fs::path> findAssetDir(const fs::path& exeDir)
{
    // An empty path would turn the candidates below into paths relative to the current directory.
    if (exeDir.empty()) {
        return std::nullopt;
    }
    for (const fs::path& candidate :
         {exeDir / ".." / "share" / "banana-racer", exeDir / "assets", exeDir / ".." / "assets"}) {
        if (holdsAssets(candidate)) {
            std::error_code ec;
            const fs::path canonical = fs::weakly_canonical(candidate, ec);
            return ec ? candidate : canonical;
        }
    }
    return std::nullopt;
}

fs::path assetDir()
{
    // A set variable is taken as given, without the holdsAssets check; an empty one counts as
    // unset.
    if (const char* env = std::getenv("BANANA_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return findAssetDir(executableDir()).value_or(fs::path());
}

} // namespace app
