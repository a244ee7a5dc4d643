/*
 * Remembers the game window's size, position and full-screen flag as a small JSON file, and adapts
 * a remembered placement to the screens now connected. Loading reads the whole file and hands it
 * to the parser, while saving formats a placement and swaps the new file in by a rename. Nothing
 * is kept between calls: the caller passes the path and the screen areas each time. Parsing only
 * bounds the numbers, so a loaded placement still has to be fitted before it suits a particular
 * screen.
 */
#include "app/WindowMemory.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

/// The smallest window the game opens: its minimum size.
constexpr int kMinWidth = 180;
constexpr int kMinHeight = 320;
/// Larger than any screen: a number past it in the file is no window of ours.
constexpr int kMaxSide = 16384;

bool isSide(const nlohmann::json& value)
{
    // Compared as long long, so a number too big for int is refused before `parse` narrows it.
    return value.is_number_integer() && value.get<long long>() > 0 &&
           value.get<long long>() <= kMaxSide;
}

bool isCoordinate(const nlohmann::json& value)
{
    // Negative values pass, since a screen left of or above the main one has them; the limit is
    // 65536 either way.
    return value.is_number_integer() && std::llabs(value.get<long long>()) <= 4 * kMaxSide;
}

} // namespace

fs::path WindowMemory::defaultPath()
{
    // A relative or empty value counts as unset and falls through to HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        return fs::path(xdg) / "banana-racer" / "window.json";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return fs::path(home) / ".config" / "banana-racer" / "window.json";
    }
    return {};
}

std::optional<WindowMemory::Placement> WindowMemory::parse(std::string_view text)
{
    // With exceptions off, malformed text gives a discarded value, which fails the is_object test
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("width") || !doc.contains("height") ||
        !isSide(doc["width"]) || !isSide(doc["height"])) {
        return std::nullopt;
    }
    Placement p;
    p.width = doc["width"].get<int>();
    p.height = doc["height"].get<int>();
    // Both coordinates or neither: one bad value drops the position but keeps the size.
    if (doc.contains("x") && doc.contains("y") && isCoordinate(doc["x"]) &&
        isCoordinate(doc["y"])) {
        p.position = Placement::Point{doc["x"].get<int>(), doc["y"].get<int>()};
    }
    p.fullscreen = doc.value("fullscreen", false);
    return p;
}

std::string WindowMemory::format(const Placement& placement)
{
    nlohmann::json doc;
    doc["width"] = placement.width;
    doc["height"] = placement.height;
    if (placement.position) {
        doc["x"] = placement.position->x;
        doc["y"] = placement.position->y;
    }
    doc["fullscreen"] = placement.fullscreen;
    return doc.dump(2) + "\n";
}

std::optional<WindowMemory::Placement> WindowMemory::load(const fs::path& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

bool WindowMemory::save(const fs::path& path, const Placement& placement)
{
    if (path.empty() || placement.width <= 0 || placement.height <= 0) {
        return false;
    }
    std::error_code ec;
    // The error is not checked here: if the folder is missing, opening the temporary file fails.
    fs::create_directories(path.parent_path(), ec);
    const fs::path temporary = fs::path(path).concat(".new");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out << format(placement);
        // Flushing brings out write errors while the old file is still untouched; the block's end
        // then closes the stream before the rename.
        if (!out.flush()) {
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    return !ec;
}

WindowMemory::Placement WindowMemory::fitted(Placement placement, const std::vector<Area>& areas)
{
    if (areas.empty()) {
        return placement;
    }
    // The screen the window was on: the one it overlaps most, else the first.
    const Area* on = nullptr;
    if (placement.position) {
        long long most = 0;
        for (const Area& a : areas) {
            const long long w =
                std::min<long long>(placement.position->x + placement.width, a.x + a.width) -
                std::max<long long>(placement.position->x, a.x);
            const long long h =
                std::min<long long>(placement.position->y + placement.height, a.y + a.height) -
                std::max<long long>(placement.position->y, a.y);
            // Both sides are tested because two negative gaps would multiply to a positive area.
            // On a tie the earlier screen stays.
            if (w > 0 && h > 0 && w * h > most) {
                most = w * h;
                on = &a;
            }
        }
        if (on == nullptr) {
            // That screen is gone: the desktop places the window anew.
            placement.position.reset();
        }
    }
    const Area& area = on != nullptr ? *on : areas.front();
    // The lower bound shrinks with the screen, as clamp needs low <= high: a 150-wide area gives
    // 150 to 150.
    placement.width = std::clamp(placement.width, std::min(kMinWidth, area.width), area.width);
    placement.height = std::clamp(placement.height, std::min(kMinHeight, area.height), area.height);
    // Runs after the size is clamped, so the upper bound cannot fall below the area's origin. A
    // 400-wide window at x 1800 on a 1920-wide screen at 0 moves to 1520.
    if (placement.position) {
        placement.position->x =
            std::clamp(placement.position->x, area.x, area.x + area.width - placement.width);
        placement.position->y =
            std::clamp(placement.position->y, area.y, area.y + area.height - placement.height);
    }
    return placement;
}

} // namespace app
