#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>

namespace platform {
class Object;
class Text;
} // namespace platform

namespace playerdata {
class PlayerData;
class ProgressDataManager;
} // namespace playerdata

namespace screens {

/// The level screen's statistics panel for the selected level of the current track: level
/// number, prize, the four record times and, with the more-statistics option, after how many
/// races the level was first won. A toggle opens and closes it; while it is closed a hint
/// (tap for level information) takes its place. Lives on an object that stays on; the panel
/// and the hint are the objects it switches. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class StatisticsInterfaceManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Fills the texts, then closes the panel.
    void start() override;

    /// The statistics toggle: closes an open panel, or opens and refills a closed one.
    void clickStatisticsOnOffButton();
    /// Whether the panel is open.
    bool isOpen() const;
    /// Refills every text for the selected level.
    void updateStatisticsInterface();
    /// Panel off, hint on.
    void setStatiscicsInterfaceOff();
    /// Panel on, hint off.
    void setStatiscicsInterfaceOn();

    void updateTextNrLvl(std::int32_t _hwMn);
    /// The prize of level `_hwMn` followed by "$".
    void updateTextPrice(std::int32_t _hwMn);
    /// The four records; one never set shows 00:00:000.
    void updateTimeTextRecord();
    /// "won after N th race" when the more-statistics option is on and the level was won.
    void updateTextWonAfterCountLvlInfo(std::int32_t _actualLvl);
    /// `_time` seconds as minutes ":" seconds ":" milliseconds, truncated (83.4567: 01:23:456).
    void setTextTime(platform::Text* _textTime, float _time);
    /// "best race N foe", N the selected level's number of computer riders.
    void updateRaceRecNrOppTitleText();

    // Scene references, wired by the scene builder.
    platform::Object* statisticsPanelObj = nullptr;
    platform::Object* textNrLvlObj = nullptr;
    platform::Object* textPrizeObj = nullptr;
    platform::Object* lapRecEverTextObj = nullptr;
    platform::Object* lapRecThisLvlObj = nullptr;
    platform::Object* raceRecThisLvlObj = nullptr;
    platform::Object* raceRecNrOppObj = nullptr;
    platform::Object* raceRecNrOppTitleObj = nullptr;
    platform::Object* textWonAfterCountLvlInfoObj = nullptr;
    /// A shadow copy of the won-after line; carries the same string.
    platform::Object* textWonAfterCountLvlInfoShadowObj = nullptr;
    platform::Object* tapForLvlInfoObj = nullptr;
    platform::Object* progressDataObj = nullptr;
    platform::Object* playerDataObj = nullptr;

  private:
    /// Fetches what is not yet known; the level screen may call before this panel has started.
    void fetch();

    platform::Text* textNrLvl = nullptr;
    platform::Text* textPrize = nullptr;
    platform::Text* lapRecEverText = nullptr;
    platform::Text* lapRecThisLvlText = nullptr;
    platform::Text* raceRecThisLvlText = nullptr;
    platform::Text* raceRecNrOppText = nullptr;
    platform::Text* raceRecNrOppTitleText = nullptr;
    platform::Text* textWonAfterCountLvlInfo = nullptr;
    platform::Text* textWonAfterCountLvlInfoShadow = nullptr;
    playerdata::ProgressDataManager* progressDataMgr = nullptr;
    playerdata::PlayerData* playerDataMgr = nullptr;
};

} // namespace screens
