#pragma once

#include "engine/ads/AdService.hpp"

namespace services {

/// What the house-ad provider asks of the card it plays: the screen that shows the "video"
/// (the screens' `AdInterfaceManager` on the scene object "AdInterface").
class HouseAdCard {
  public:
    virtual ~HouseAdCard() = default;
    /// Puts the card up; `done` hears how it ended (skipped or played to the end).
    virtual void play(platform::AdResultCallback done) = 0;

  protected:
    HouseAdCard() = default;
    HouseAdCard(const HouseAdCard&) = default;
    HouseAdCard& operator=(const HouseAdCard&) = default;
};

} // namespace services
