#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <functional>

namespace platform {
class Object;
class Text;
} // namespace platform

namespace race {
class AdvManager;
}

namespace screens {

/// The end-of-race cash button ("adBtnEndRace"): offers a share of the level's prize, worked
/// out from the place, for watching a video. Shown only while a video is ready; hidden after
/// the video whatever its result; a paid video shows the paid cash ("cashHwMnOKText") and plays
/// the end-of-race screen's cash animation. Lives on the button's own object. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class AdvBtnManagerEndRace : public platform::Component {
  public:
    /// The end-of-race screen's cash animation.
    using animationCashAdOkType = std::function<void()>;

    void start() override;

    /// The cash offered for a video, as the economy reckons it
    /// (`playerdata::ProgressDataManager::cashForAdv`).
    static std::int32_t cashForAdv(std::int32_t _playerPlace, std::int32_t _actualLvl,
                                   std::int32_t moneyForWinThisLvl);

    /// Called as the end-of-race screen fills in the results: `_playerPlace` from 1, the level
    /// raced and its winner's prize; `_animationCashAdOk` plays the cash animation after a paid
    /// video.
    void checkAdv(std::int32_t _playerPlace, std::int32_t _actualLvl,
                  std::int32_t moneyForWinThisLvl, animationCashAdOkType _animationCashAdOk);
    /// The button: plays the video (or hides the button when none is ready any more).
    void tapBtn();
    /// Shows the button when `_FL`, hides it otherwise; `_adOKFL` reports a paid video.
    void setOnOff(bool _FL, bool _adOKFL);
    /// The cash on offer now.
    std::int32_t getHwMnCashForAdv() const { return hwMnCashForAdv; }

    // Scene references, wired by the scene builder.
    /// The amount on the button ("textHwMnAd").
    platform::Object* textHwMnObj = nullptr;
    /// The paid cash, shown after a finished video ("cashHwMnOKText"); not below the button,
    /// since the button hides.
    platform::Object* cashHwMnOKTextObj = nullptr;
    platform::Object* gameMngrObj = nullptr;

  private:
    race::AdvManager* adMnr();
    platform::Text* textOfHwMn();

    platform::Text* textHwMn = nullptr;
    std::int32_t hwMnCashForAdv = 0;
    animationCashAdOkType animationCashAdOk;
};

} // namespace screens
