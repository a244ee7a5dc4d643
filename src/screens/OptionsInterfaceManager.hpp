#pragma once

#include "engine/core/Component.hpp"

#include <functional>

namespace platform {
class References;
class Animator;
class Object;
class Slider;
class Toggle;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace screens {

/// The options screen, opened from the main menu: a main page and the Graphics, Sound and Other
/// pages. Every setting is stored at once through the player data and re-read whenever the
/// screen opens: dust on the road, tire traces (only while dust is on) and the trace slider
/// (only while traces are on), the screen shake of hard crashes, all sound (the global volume
/// follows at once), engine sounds, music and more statistics. A control that cannot be used is
/// shrunk to three quarters with a faded label. One back button: from a page to the main page, from
/// the main page out.
///
/// The toggles' and the slider's change handlers also run when this class sets their values
/// (switching dust off turns traces off, whose handler then locks the slider). Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class OptionsInterfaceManager : public platform::Component {
  public:
    void references(platform::References& refs) const override;
    OptionsInterfaceManager();

    /// Fills the controls from the store (without showing the screen).
    void start() override;

    /// Switches the options on at the main page and fills them from the store.
    void optionsInterfaceOn();
    void optionsInterfaceOff();
    /// The back button: a page returns to the main page, the main page closes the options.
    void pressBackButton();
    void graphicsInterfaceOn();
    void graphicsInterfaceOff();
    void soundInterfaceOn();
    void soundInterfaceOff();
    void otherInterfaceOn();
    void otherInterfaceOff();

    // Change handlers of the controls.
    void toggleDustOnRoad();
    void toggleTraceOfTires();
    void sliderTraceOfTiresLightColor();
    void toggleSoundsAll();
    void toggleSounds();
    void toggleMoreStats();
    void toggleSoundMusic();
    void toggleShake();
    void toggleGhost();

    /// Sets every control from the stored settings, in the order the graphics rules need.
    void updateOptionSettings();
    /// The all-sound toggle and the global volume from the stored setting.
    void checkSoundsAll();
    void toogleTraceOfTiresInteractableOn();
    /// Turns traces off (and stores that), locks the toggle and shrinks and fades it.
    void toogleTraceOfTiresInteractableOff();
    void sliderTraceOfTiresLightColorInteractableOn();
    void sliderTraceOfTiresLightColorInteractableOff();
    /// Both upgrade levels back to 1 (the Other page's Yes).
    void developResetBtn();
    /// Whether the screen is setting its controls from the store (their handlers then run for
    /// the screen's own changes, not the player's).
    bool filling() const { return filling_; }

    /// The panel's pop as the screen opens, and each page's as it comes up; purely for looks,
    /// nothing waits for them.
    void animatorShowEnd();
    void animatorPageEnd();

    // Scene references, wired by the scene builder.
    platform::Animator* animator = nullptr;
    platform::Object* mainOptionsObj = nullptr;
    platform::Object* graphicsObj = nullptr;
    platform::Object* soundObj = nullptr;
    platform::Object* otherObj = nullptr;
    platform::Object* tggDustOnRoadObj = nullptr;
    platform::Object* tggTraceOfTiresObj = nullptr;
    platform::Object* tggTraceOfTiresLabelTxtObj = nullptr;
    platform::Object* sliderTraceOfTiresLightColorObj = nullptr;
    platform::Object* sliderTraceOfTiresLightColorTXTLightObj = nullptr;
    platform::Object* sliderTraceOfTiresLightColorTXTDarkObj = nullptr;
    platform::Object* tggSoundsAllObj = nullptr;
    platform::Object* tggSoundsObj = nullptr;
    platform::Object* tggMoreStatsObj = nullptr;
    platform::Object* tggSoundMusicObj = nullptr;
    /// The graphics page's screen-shake toggle ("optShake").
    platform::Object* tggShakeObj = nullptr;
    platform::Object* tggGhostObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    /// Told the new music setting as soon as it changes; empty until the game has music.
    std::function<void(bool)> onMusicChanged;

  private:
    playerdata::PlayerData* data();
    platform::Toggle* toggle(platform::Object* holder) const;
    platform::Slider* slider() const;
    /// Shows one page (or none of the sub-pages: the main page) and pops it in.
    void showPage(platform::Object* page);

    playerdata::PlayerData* playerData = nullptr;
    bool filling_ = false;
};

} // namespace screens
