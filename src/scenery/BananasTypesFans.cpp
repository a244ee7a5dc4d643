/*
 * Looks up fan sprite names by type number in two parallel tables, big and small, through one
 * shared clamping helper.
 */
#include "scenery/BananasTypesFans.hpp"

#include <algorithm>
#include <cassert>

namespace scenery {

namespace {

std::string_view clampedLookup(const std::array<std::string_view, 8>& table, int number)
{
    assert(number >= 0 && "fan type below 0");
    // Type 9 becomes index 7, the last entry; the minimum is taken after the cast, so the
    // comparison is between unsigned values.
    return table[std::min(static_cast<std::size_t>(number), table.size() - 1)];
}

} // namespace

const std::array<std::string_view, 8>& BananasTypesFans::getFansBigTypes()
{
    return fansBig;
}

const std::array<std::string_view, 8>& BananasTypesFans::getFansSmallTypes()
{
    return fansSmall;
}

std::string_view BananasTypesFans::getFanBigName(int _nrFan)
{
    return clampedLookup(fansBig, _nrFan);
}

std::string_view BananasTypesFans::getFanSmallName(int _nrFan)
{
    return clampedLookup(fansSmall, _nrFan);
}

} // namespace scenery
