#pragma once

#include "devices/sdl/SdlWindow.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace app {

/// The window's size, place and full-screen state kept between a player's runs (scripted runs
/// neither read nor write it), per machine: a JSON file
/// in the configuration folder, never in the save (which a wipe empties). A missing or
/// unreadable file means no memory; the window then opens at its default size.
class WindowMemory {
  public:
    using Placement = platform::SdlWindow::Placement;
    using Area = platform::SdlWindow::Area;

    /// `$XDG_CONFIG_HOME/banana-racer/window.json`, else `~/.config/banana-racer/window.json`;
    /// empty when neither folder is known.
    static std::filesystem::path defaultPath();

    /// The placement in the file's text; none when it is not a placement this game wrote.
    static std::optional<Placement> parse(std::string_view text);
    static std::string format(const Placement& placement);

    static std::optional<Placement> load(const std::filesystem::path& path);
    /// Writes the file through a temporary one, so a crash never leaves half a file; false when
    /// it cannot be written (the game plays on and forgets).
    static bool save(const std::filesystem::path& path, const Placement& placement);

    /// The placement made to fit the screens present: a size larger than the screen it is on
    /// (the one it overlaps most) is clamped to it, a place off every screen is dropped (the window
    /// opens centred), a place that would hang the window off its screen's edge is moved in. No
    /// areas known: as it is.
    static Placement fitted(Placement placement, const std::vector<Area>& areas);
};

} // namespace app
