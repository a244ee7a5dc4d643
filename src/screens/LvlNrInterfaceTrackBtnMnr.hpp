#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <functional>

namespace platform {
class Object;
class SpriteSheet;
} // namespace platform

namespace screens {

class LvlNrInterfaceManager;

/// The level screen's track picker: a button showing the selected track's picture and number;
/// each press selects the next of the three tracks, after the last the first. Track 1 is always
/// open, tracks 2 and 3 once bought in the shop. While a locked track is selected the locker pops
/// up over the button, the play button cannot be pressed and a hint shows. The selected track
/// lives in the player data ("actualTrack"); the shop's states are only read. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class LvlNrInterfaceTrackBtnMnr : public platform::Component {
  public:
    static constexpr std::int32_t numberTracks = 3;

    /// Draws the button for the stored track.
    void start() override;
    /// Shrinks the locker's pop while it shows.
    void frame() override;

    /// The button: selects and stores the next track and reloads the level range for it.
    void trackBtn();
    /// Redraws the button for the stored track (stores it again).
    void refreshActualTrackNr();
    /// Whether track `_nr` (counted from 1) may be raced; draws picture, locker, play button and
    /// hint for it.
    bool checkUnlockTrack(std::int32_t _nr, LvlNrInterfaceManager* _lvlNrInterfaceMnr);
    void lockerImgSetScale(float _scale);
    /// One frame of the locker's shrink back to its own size.
    void lockerImgCheckScale();

    // Scene references, wired by the scene builder.
    platform::Object* lvlNrInterfaceObj = nullptr;
    platform::Object* textNrTrack = nullptr;
    /// Holds "track01" ... "track03"; not owned.
    const platform::SpriteSheet* trackImgAtlas = nullptr;
    platform::Object* trackBtnLockerImg = nullptr;
    platform::Object* playBtnObj = nullptr;
    platform::Object* tapMoreStuffTrackImgObj = nullptr;
    /// Whether track `track` (from 0) can be raced at all (its data was read); every track when
    /// empty. An unavailable track shows locked with no hint to buy it, and the picker starts on
    /// the first available one.
    std::function<bool(std::int32_t track)> trackAvailable;

  private:
    LvlNrInterfaceManager* level();
    void showNumber(std::int32_t current);

    LvlNrInterfaceManager* lvlNrInterfaceMnr = nullptr;
};

} // namespace screens
