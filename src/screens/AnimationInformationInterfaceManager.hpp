#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <functional>

namespace platform {
class References;
class Animator;
class AudioSource;
class Object;
class SpriteSheet;
} // namespace platform

namespace screens {

/// The award screen: a short full-screen show for one award, after the race that passed a tenth
/// level (from the end-of-race screen) or again from the trophy map. Award numbers are the new
/// highest level: 11 to 61 bring a new competitor colour (its large banana on a tinted burst),
/// 71, 81 and 91 the bronze, silver and gold cups, 101 the final award (its own picture, no
/// burst); any other number closes the screen at once. The continue button closes it, back to
/// the trophy map when it was opened from there, else to the level screen.
///
/// Animator parameters: "newCompetitorShowFL" (the award clip, ends in
/// `animatorNewCompetitorShowEnd`, which makes continue pressable) and "animInfoInteHideFL"
/// (the closing clip, ends in `animatorAnimationInformationInterfaceHideEnd`). Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class AnimationInformationInterfaceManager : public platform::Component {
  public:
    void references(platform::References& refs) const override;
    AnimationInformationInterfaceManager();

    /// Plays the award for the new highest level `_nrMaxLvl`; closing returns to the level
    /// screen. Switch the screen on first.
    void showAnmiationInformation(std::int32_t _nrMaxLvl);
    /// The same; with `_trophyMapFL` closing returns to the trophy map instead.
    void showAnmiationInformation(std::int32_t _nrMaxLvl, bool _trophyMapFL);
    /// Tints the backdrop (each channel / 256) and shows the picture of the award for the level
    /// `_tmpLvl` just passed: a competitor's large banana below 70, a cup below 100, else the
    /// final award with the backdrop off.
    void setColorAndBanana(int _r, int _g, int _b, std::int32_t _tmpLvl);
    /// Switches the four backdrop pictures on or off together.
    void setActiveBckrImgAnimation(bool _flag);

    void animatorNewCompetitorShowStart();
    void animatorNewCompetitorShowEnd();
    /// The continue button: the screen closes.
    void pressButtonMenu();
    void animatorAnimationInformationInterfaceHideStart();
    /// End of the closing clip (or at once for an award number outside the table): the trophy
    /// map or the level screen opens and this screen goes off.
    void animatorAnimationInformationInterfaceHideEnd();
    /// Switches the level screen on and shows it.
    void startLvlNrInterface();

    /// Whether closing returns to the trophy map.
    bool returnsToTrophyMap() const { return trophyMapFL; }

    // Scene references, wired by the scene builder.
    platform::Animator* animator = nullptr;
    platform::Object* lvlNrInterfaceObj = nullptr;
    platform::Object* trophyMapInterfaceObj = nullptr;
    /// The two tinted backdrop pictures.
    platform::Object* imgBckrDotObj = nullptr;
    platform::Object* imgSplashObj = nullptr;
    /// The large banana picture.
    platform::Object* imgBigBananaObj = nullptr;
    /// Containers whose children are tinted backdrop pictures.
    platform::Object* imgStripesObj = nullptr;
    platform::Object* imgDotsObj = nullptr;
    /// The cup group and its picture.
    platform::Object* cupsObj = nullptr;
    platform::Object* cupImgObj = nullptr;
    /// The final award picture.
    platform::Object* cupBumniObj = nullptr;
    platform::Object* txtNewCompetitorObj = nullptr;
    /// Large bananas, "big" + colour name; not owned.
    const platform::SpriteSheet* bigBananasAnimInfInt = nullptr;
    /// "cupBronze", "cupSilver", "cupGold"; not owned.
    const platform::SpriteSheet* cupsAnimInfInt = nullptr;
    /// The continue button.
    platform::Object* buttonObj = nullptr;
    /// The award sting, played as each award starts; may be null (silent).
    platform::AudioSource* awardSound = nullptr;
    /// Plays the music's award sting; false when the music is off (then `awardSound` plays).
    /// Optional, set by the scene builder.
    std::function<bool()> playSting;

  private:
    void setTitle(const char* title);
    void setButtonInteractable(bool on);

    bool trophyMapFL = false;
};

} // namespace screens
