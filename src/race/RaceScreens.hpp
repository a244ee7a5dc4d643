#pragma once

#include <cstdint>

namespace race {

/// The screens a race hands over to. They live in screens/, above the race, so the race
/// knows them only through these small interfaces; the screen components implement them and
/// the race finds them on the objects the scene builder wired (`tutorialInterfaceobj`,
/// `endRaceInterfaceObj`).

/// The tutorial card over a first-level race.
class TutorialScreen {
  public:
    virtual ~TutorialScreen() = default;
    /// Shows the tutorial for the race on `_nrTrack` once its timing comes.
    virtual void tutorialSetOn(std::int32_t _nrTrack) = 0;
    /// The tutorial is armed or shown: from `tutorialSetOn` until it is closed or dropped.
    /// The countdown waits for it.
    virtual bool tutorialPending() const = 0;
};

/// The end-of-race screen the finish line opens.
class EndRaceScreen {
  public:
    virtual ~EndRaceScreen() = default;
    /// Shows the card for the player's place, race time and best lap (seconds of game time).
    virtual void showEndRaceInterface(std::int32_t _playerPlace, float _timeRace,
                                      float _timeBestLap) = 0;
};

} // namespace race
