#pragma once

#include <array>
#include <string_view>

namespace scenery {

/// Sprite names of the audience fans in the eight rider colours, by banana type number 0..7.
/// A static table: fixed at compile time, never instantiated.
/// A name kept from the original design: docs/names.md says what it is.
class BananasTypesFans {
  public:
    BananasTypesFans() = delete;

    /// Big fan figures by type.
    static constexpr std::array<std::string_view, 8> fansBig{
        "fanBigYellow", "fanBigGreen",     "fanBigRed",    "fanBigBrown",
        "fanBigAqua",   "fanBigDarkBrown", "fanBigViolet", "fanBigGrey"};
    /// Small fan figures by type.
    static constexpr std::array<std::string_view, 8> fansSmall{
        "fanSmallYellow", "fanSmallGreen",     "fanSmallRed",    "fanSmallBrown",
        "fanSmallAqua",   "fanSmallDarkBrown", "fanSmallViolet", "fanSmallGray"};

    /// The big-fan table itself.
    static const std::array<std::string_view, 8>& getFansBigTypes();
    /// The small-fan table itself.
    static const std::array<std::string_view, 8>& getFansSmallTypes();
    /// Big-fan sprite of a type from 0 up; numbers past the last type give the last one.
    static std::string_view getFanBigName(int _nrFan);
    /// Small-fan sprite of a type from 0 up; numbers past the last type give the last one.
    static std::string_view getFanSmallName(int _nrFan);
};

} // namespace scenery
