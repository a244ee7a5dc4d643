#pragma once

#include "engine/ads/AdService.hpp"
#include "engine/core/Component.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Object;
}

namespace playerdata {
class PlayerData;
}

namespace race {

/// The rewarded videos: talks to the advertising service, keeps the periodic counter ("advCnt"
/// in the store) and pays out. Three ways a video comes up: the periodic one every eighth race
/// start (`checkAdv`), the end-of-race cash button (`checkAdvBtnEndRace`) and the level
/// screen's tab (`playAdLvlNrInterfaceBtn`). The game's time scale is 0 while a video plays;
/// every result puts it back. Without an advertising service no video is ever ready. Main
/// thread only; results arrive on it.
/// A name kept from the original design: docs/names.md says what it is.
class AdvManager : public platform::Component {
  public:
    /// The end-of-race button's report: shown or hidden (`_FL`), and whether a video paid
    /// (`_adOKFL`).
    using setOnOffDelegateType = std::function<void(bool _FL, bool _adOKFL)>;
    /// Redraws the level screen's money after a paid video.
    using refreshTxtMoneyLvlInterfaceDelegateType = std::function<void()>;

    AdvManager() = default;
    AdvManager(const AdvManager&) = delete;
    AdvManager& operator=(const AdvManager&) = delete;
    /// A video still up when the scene goes is taken down without a result.
    ~AdvManager() override;

    void start() override;

    /// The periodic video, at every race start (the play button, both restarts): lowers the
    /// stored counter and plays a video with no reward once it has run out.
    void checkAdv();
    /// Plays the end-of-race video that pays `_hwMnCashForAdv`; `_setOnOff` hears the result.
    /// False (and the button hidden) when no video is ready.
    bool checkAdvBtnEndRace(std::int32_t _hwMnCashForAdv, setOnOffDelegateType _setOnOff);
    /// Reports to `_setOnOff(ready, false)` whether a video is ready, and returns it.
    bool chackAdvBtnEndRaceIsReady(const setOnOffDelegateType& _setOnOff);
    /// Plays the level-screen video that pays `advPriceSmall`; `_refreshTextMoney` redraws the
    /// money after a paid one.
    void playAdLvlNrInterfaceBtn(refreshTxtMoneyLvlInterfaceDelegateType _refreshTextMoney);
    /// The service's is-ready; false without a service.
    bool checkAdReady();

    /// True from the moment a video is shown until its result has been handled.
    bool isVideoUp() const { return videoUpFL; }
    /// Runs `then` now when no video is up, else right after the video's result: the screens'
    /// way into a race plays its big-banana transition only once the video has gone.
    void afterVideo(std::function<void()> then);

    /// The last counter value read; 3 after a failed video.
    std::int32_t getAdvCntField() const { return advCnt; }

    // Scene references, wired by the scene builder.
    platform::Object* playerDataObj = nullptr;

    /// Stored counter after a finished video: the next one comes at the eighth start after it.
    static constexpr std::int32_t advCntFin = 7;
    /// Stored counter after a skipped video: the next one comes at the fourth start.
    static constexpr std::int32_t advCntSkp = 3;

  private:
    playerdata::PlayerData* data();
    /// Reads the counter; 7 or more (set from outside) means a video is due: both become -1.
    std::int32_t checkAdvCnt();
    /// Freezes the game and shows a video whose result goes to `handler`.
    void showVideo(void (AdvManager::*handler)(platform::AdResult));
    /// The counters of a result, shared by the three handlers; logs "add <result>".
    void countResult(platform::AdResult result);
    /// Time runs again and whatever waited for the video goes on.
    void videoGone();
    void HandleAdResult(platform::AdResult result);
    void HandleAdResultAdvBtnEndRace(platform::AdResult result);
    void HandleAdResultLvlNrInterfaceBtn(platform::AdResult result);

    playerdata::PlayerData* playerData = nullptr;
    std::int32_t advCnt = 0;
    setOnOffDelegateType setOnOffDelegate;
    std::int32_t hwMnCashForAdv = 0;
    refreshTxtMoneyLvlInterfaceDelegateType refreshMoneyTxtDelegate;
    bool videoUpFL = false;
    /// The time scale in effect when the video came up, given back by its result.
    float timeScaleBeforeVideo = 1.0f;
    std::vector<std::function<void()>> afterVideoQueue;
};

} // namespace race
