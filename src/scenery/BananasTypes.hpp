#pragma once

#include <array>
#include <string>
#include <string_view>

namespace scenery {

/// The eight rider colours, named by the banana type number 0..7 (0 is always the player).
/// The colour name picks the rider's pose pictures, and the award screen's big banana
/// ("big" + colour name). A static table: fixed at compile time, never instantiated.
/// A name kept from the original design: docs/names.md says what it is.
class BananasTypes {
  public:
    BananasTypes() = delete;

    /// Colour names by banana type number.
    static constexpr std::array<std::string_view, 8> bananas{"Yellow", "Green",  "Red",    "Brown",
                                                             "Aqua",   "DarkBr", "Violet", "Gray"};

    /// The colour table itself; every call returns the same array.
    static const std::array<std::string_view, 8>& getBananasTypes();
    /// Rider sprite name for a type 0..7 and a pose: "turnLeft" and "turnRight" (exact case)
    /// give the turning pictures, any other pose the neutral one ("DarkBrNeutralBanan").
    static std::string getBananSpriteName(int _nrType, std::string_view _sideName);
    /// Colour name of a type 0..7.
    static std::string_view getBananaName(int _nrBanana);
};

} // namespace scenery
