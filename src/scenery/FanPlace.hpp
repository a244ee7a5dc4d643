#pragma once

#include <cstdint>

namespace scenery {

/// One place of a track's fan table, as the track data holds it and `makeOneFan` takes it.
struct FanPlace {
    /// 1 a small fan (a kid), 0 a big fan.
    std::int32_t hwSize = 1;
    /// Centre of the place and how far the fan may stand from it, world units.
    float posX = 0.0f;
    float spreadPosX = 0.0f;
    float posY = 0.0f;
    float spreadPosY = 0.0f;
    /// Turn towards the road in the table's own measure (±90 a quarter turn, see makeOneFan)
    /// and its random spread.
    float rotateZ = 0.0f;
    float spreadRotateZ = 0.0f;
    /// Drawing order of the fan within its layer (higher on top).
    std::int32_t orderInLayer = 0;
};

} // namespace scenery
