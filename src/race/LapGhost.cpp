/*
 * Turns a recorded lap into one line of text and back, and formats lap times and gaps for display.
 * encode writes a header with the lap time and the pose count, then twelve hex digits per pose;
 * decode accepts only a text whose length matches that count exactly. Both use the same step
 * constants, so changing one would misread ghosts already saved.
 */
#include "race/LapGhost.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace race {

namespace {

/// Positions in thousandths of a world unit and angles in hundredths of a degree fit 16 bits
/// (the track spans -3.6..3.6 by -6.4..6.4), four hex digits each.
constexpr float positionStep = 1000.0f;
constexpr float angleStep = 100.0f;
/// A lap of more than ten minutes is no lap to race against.
constexpr std::size_t maxPoses = 50u * 600u;

int quantised(float v, float step)
{
    return static_cast<int>(std::lround(static_cast<double>(v * step)));
}

// Brings an angle into the range from -180 up to, but not including, 180, so that its hundredths
// fit a signed 16-bit number: 270 becomes -90, and 180 becomes -180.
float wrapped(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d >= 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

// Takes only lowercase hex digits, the form encode writes, and leaves `out` untouched on failure.
bool readHex(const std::string& text, std::size_t at, int& out)
{
    if (at + 4 > text.size()) {
        return false;
    }
    int v = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return false;
        }
        v = v * 16 + digit;
    }
    // Values from 0x8000 up stand for negative numbers: f63c is 63036, less 65536 gives -2500, a
    // position of -2.5.
    out = v >= 0x8000 ? v - 0x10000 : v;
    return true;
}

} // namespace

std::string LapGhost::encode() const
{
    std::string text = "ghost1 " + std::to_string(lapMs) + " " + std::to_string(poses.size()) + " ";
    char part[20];
    for (const Pose& p : poses) {
        // The turn rides in the angle's lowest bit: a 0.01 degree costs nothing to the eye.
        const int angle =
            (quantised(wrapped(p.rotation), angleStep) & ~1) | (p.turningLeft ? 1 : 0);
        // The masks keep the low 16 bits, so a negative number takes four digits instead of eight.
        // A pose at 1.234, -2.5, rotated 90 degrees and turning left, becomes 04d2f63c2329.
        std::snprintf(part, sizeof part, "%04x%04x%04x",
                      static_cast<unsigned>(quantised(p.x, positionStep)) & 0xffffu,
                      static_cast<unsigned>(quantised(p.y, positionStep)) & 0xffffu,
                      static_cast<unsigned>(angle) & 0xffffu);
        text += part;
    }
    return text;
}

std::optional<LapGhost> LapGhost::decode(const std::string& text)
{
    long long ms = 0;
    unsigned long count = 0;
    int used = 0;
    // sscanf does not count %n in its result, hence the 2; `used` receives the header's length.
    // The count is bounded before it is multiplied by 12, so the length check cannot overflow.
    if (std::sscanf(text.c_str(), "ghost1 %lld %lu %n", &ms, &count, &used) != 2 || used <= 0 ||
        ms <= 0 || count == 0 || count > maxPoses ||
        text.size() != static_cast<std::size_t>(used) + count * 12u) {
        return std::nullopt;
    }
    LapGhost ghost;
    ghost.lapMs = ms;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(used) + i * 12u;
        int x = 0;
        int y = 0;
        int angle = 0;
        if (!readHex(text, at, x) || !readHex(text, at + 4, y) || !readHex(text, at + 8, angle)) {
            return std::nullopt;
        }
        ghost.poses.push_back({static_cast<float>(x) / positionStep,
                               static_cast<float>(y) / positionStep,
                               static_cast<float>(angle & ~1) / angleStep, (angle & 1) != 0});
    }
    return ghost;
}

// Minutes are not split off: 61005 ms reads "61.005".
std::string LapGhost::secondsText(std::int64_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

// Rounds the size of the gap to hundredths, halves up, but takes the sign from the unrounded gap:
// -415 ms gives "−0.42", 165 ms gives "+0.17" and -3 ms gives "−0.00".
std::string LapGhost::gapText(std::int64_t lapMs, std::int64_t ghostMs)
{
    const std::int64_t gap = lapMs - ghostMs;
    const std::int64_t hundredths = (std::llabs(gap) + 5) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", gap < 0 ? "\u2212" : "+",
                  static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

} // namespace race
