#pragma once

#include <cstdint>

namespace platform {

/// How a picture meets sprite masks (bridge decks, cave roofs).
enum class MaskInteraction : std::uint8_t {
    /// Drawn as if there were no masks: a rider on the bridge (layers 9 and 10).
    None,
    /// Hidden where a mask's covering picture lies over it: a rider under the bridge (layer 8).
    VisibleOutsideMask,
};

} // namespace platform
