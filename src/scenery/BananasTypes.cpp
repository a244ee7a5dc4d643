/*
 * Turns a banana type number into a colour name, and with a pose into a sprite name: type 5 with
 * "turnLeft" gives "DarkBrLeftBanan".
 */
#include "scenery/BananasTypes.hpp"

#include <cassert>

namespace scenery {

const std::array<std::string_view, 8>& BananasTypes::getBananasTypes()
{
    return bananas;
}

std::string BananasTypes::getBananSpriteName(int _nrType, std::string_view _sideName)
{
    std::string name(getBananaName(_nrType));
    if (_sideName == "turnLeft") {
        name += "LeftBanan";
    } else if (_sideName == "turnRight") {
        name += "RightBanan";
    } else {
        name += "NeutralBanan";
    }
    return name;
}

std::string_view BananasTypes::getBananaName(int _nrBanana)
{
    // Only an assert guards the index, so callers must keep to 0..7 in builds that define NDEBUG.
    assert(_nrBanana >= 0 && _nrBanana < static_cast<int>(bananas.size()) &&
           "banana type out of range");
    return bananas[static_cast<std::size_t>(_nrBanana)];
}

} // namespace scenery
