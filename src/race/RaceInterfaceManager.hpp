#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>

namespace platform {
class Animator;
class Object;
class SpriteSheet;
} // namespace platform

namespace race {

class MiddleBellManager;
class TrackManager;

/// The race screen over the track: the top-ground overlay that fades out when a race is shown,
/// the countdown, the pause and all-sounds buttons, the top strip and the middle panel. Lives on
/// the race screen object next to its animator ("fadeOutFL", "pulseLapTimeFL"), whose clips call
/// `animatorEndFadeOut` and `animatorEndPulseTimeLap` by name.
/// A name kept from the original design: docs/names.md says what it is.
class RaceInterfaceManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    RaceInterfaceManager();

    /// Hands the animator to the middle panel for its lap-time pulse.
    void start() override;

    /// The race screen has just been switched on: overlay on, fade-out, money and sound button
    /// refreshed, the compliments' collision counter reset.
    void animatorStartFadeOut(std::int32_t _actualTrack);
    /// End of the fade-out: overlay off, countdown on, or once the level-1 tutorial has gone
    /// when it is pending, so that no beep and no "3" come before it.
    void animatorEndFadeOut();
    /// Starts a countdown that waited for the tutorial once the tutorial has gone.
    void frame() override;
    void refreshTextHwMnMoney();
    void setTextNrLevel(std::int32_t _nrLvl);
    /// Global volume and button picture from the stored all-sounds option.
    void checkSoundsBtnOption();
    /// The all-sounds button: flips the stored option and applies it at once.
    void soundsBtn();
    /// The pause button: stops game time and opens the pause screen.
    void pauseBtn();
    /// The developer button: reloads the whole scene.
    void gameDevReset();
    void setBeginTextHwMnLap(std::int32_t _hwMn);
    void setBeginTextPosition(std::int32_t _hwMn, std::int32_t _position);
    /// The middle panel's component; valid before the race screen has started.
    MiddleBellManager* getMiddleBell() const;
    void setRunTimersFL(bool _FL);
    /// End of the lap-time pulse.
    void animatorEndPulseTimeLap();
    /// Stops the timers and shows zero times with no best lap (before a tear-down).
    void resetRaceData();
    /// Panels and countdown move to the places this track marks.
    void setRaceInterfacePosition(TrackManager& _trackMgr);
    platform::Object* getComplimentObj() const { return complimentObj; }
    /// Hides the compliment text and switches the race screen off.
    void setOff();

    // Scene references, wired by the scene builder.
    platform::Animator* animator = nullptr;
    platform::Object* topgroundObj = nullptr;
    platform::Object* countingDownObj = nullptr;
    platform::Object* pauseInterfaceObj = nullptr;
    platform::Object* upBellObj = nullptr;
    platform::Object* middleBellObj = nullptr;
    const platform::SpriteSheet* soundBtnAtlas = nullptr;
    platform::Object* soundBtnObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    platform::Object* complimentObj = nullptr;
    /// The tutorial screen (optional): the countdown waits while it is pending.
    platform::Object* tutorialInterfaceObj = nullptr;

  private:
    bool tutorialPending() const;
    void startCountdown();

    /// The fade-out has ended while the tutorial was pending.
    bool countdownWaitsFL = false;
    MiddleBellManager* middleBellMngr = nullptr;
};

} // namespace race
