/*
 * Decides when an advertising video comes up, stops the game while it plays and pays out its
 * reward. A request passes `checkAdReady` and goes on to `showVideo`, which freezes the time scale
 * and names the handler that will get the result. The handler updates the counter, pays if the
 * video was finished, and calls `videoGone`, which restores the time and runs the functions that
 * waited. `videoUpFL` links these steps: it is set while a video is up and keeps a second one from
 * starting.
 */
#include "race/AdvManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "playerdata/PlayerData.hpp"

#include <string>
#include <utility>

namespace race {

AdvManager::~AdvManager()
{
    // The callback given to `show` holds `this`, so a video still up has to be cancelled before
    // the object is gone.
    if (videoUpFL) {
        if (platform::AdService* ads = scene().context().ads) {
            ads->cancel();
        }
    }
}

void AdvManager::start()
{
    data();
}

playerdata::PlayerData* AdvManager::data()
{
    // The screens ask before this component's own start has run.
    if (playerData == nullptr && playerDataObj != nullptr) {
        playerData = playerDataObj->get<playerdata::PlayerData>();
    }
    return playerData;
}

bool AdvManager::checkAdReady()
{
    const platform::AdService* ads = scene().context().ads;
    // The `videoUpFL` test also protects the saved time scale: a second `showVideo` during a video
    // would save 0 and the game would stay frozen after the result.
    return ads != nullptr && !videoUpFL && ads->isReady();
}

std::int32_t AdvManager::checkAdvCnt()
{
    playerdata::PlayerData* store = data();
    advCnt = store->getAdvCnt();
    // Values up to 6 are returned as they are, negative ones included. The caller has already
    // lowered the counter, so a stored 7 arrives here as 6 at the first race start, 0 at the
    // seventh and -1 at the eighth.
    if (advCnt <= advCntFin - 1) {
        return advCnt;
    }
    advCnt = -1;
    store->setAdvCnt(advCnt);
    return advCnt;
}

void AdvManager::checkAdv()
{
    playerdata::PlayerData* store = data();
    if (store == nullptr) {
        return;
    }
    platform::Log::line("playerData.getAdvCnt(): " + std::to_string(store->getAdvCnt()));
    store->oddAdvCnt();
    // When a video is due but not ready, the counter is left below 0, so the next race start asks
    // again.
    if (checkAdvCnt() >= 0 || !checkAdReady()) {
        return;
    }
    showVideo(&AdvManager::HandleAdResult);
}

bool AdvManager::checkAdvBtnEndRace(std::int32_t _hwMnCashForAdv, setOnOffDelegateType _setOnOff)
{
    hwMnCashForAdv = _hwMnCashForAdv;
    setOnOffDelegate = std::move(_setOnOff);
    if (!checkAdReady()) {
        if (setOnOffDelegate) {
            setOnOffDelegate(false, false);
        }
        return false;
    }
    showVideo(&AdvManager::HandleAdResultAdvBtnEndRace);
    return true;
}

bool AdvManager::chackAdvBtnEndRaceIsReady(const setOnOffDelegateType& _setOnOff)
{
    const bool ready = checkAdReady();
    if (_setOnOff) {
        _setOnOff(ready, false);
    }
    return ready;
}

void AdvManager::playAdLvlNrInterfaceBtn(refreshTxtMoneyLvlInterfaceDelegateType _refreshTextMoney)
{
    refreshMoneyTxtDelegate = std::move(_refreshTextMoney);
    if (!checkAdReady()) {
        return;
    }
    showVideo(&AdvManager::HandleAdResultLvlNrInterfaceBtn);
}

void AdvManager::afterVideo(std::function<void()> then)
{
    if (!videoUpFL) {
        then();
        return;
    }
    afterVideoQueue.push_back(std::move(then));
}

void AdvManager::showVideo(void (AdvManager::*handler)(platform::AdResult))
{
    platform::AdService* ads = scene().context().ads;
    platform::Time& time = scene().time();
    // The scale must be saved before it is set to 0, since `videoGone` gives this value back.
    timeScaleBeforeVideo = time.timeScale;
    time.timeScale = 0.0f;
    // Set before `show`, so that a result delivered from inside that call would still find the
    // flag raised and clear it last.
    videoUpFL = true;
    ads->show("", [this, handler](platform::AdResult result) { (this->*handler)(result); });
}

void AdvManager::countResult(platform::AdResult result)
{
    platform::Log::line(std::string("add ") + platform::adResultName(result));
    playerdata::PlayerData* store = data();
    switch (result) {
    case platform::AdResult::Finished:
        // Watching to the end also puts the unasked videos further off.
        advCnt = advCntFin;
        store->setAdvCnt(advCntFin);
        break;
    case platform::AdResult::Skipped:
        advCnt = advCntSkp;
        store->setAdvCnt(advCntSkp);
        break;
    case platform::AdResult::Failed:
        // The stored counter stays below 0, so the next race start tries again.
        advCnt = 3;
        break;
    }
}

void AdvManager::videoGone()
{
    videoUpFL = false;
    // The scale the video found: 1 on every screen a video can come up from.
    scene().time().timeScale = timeScaleBeforeVideo;
    // The list is moved out before it is run: a waiting function may bring up another video, and
    // whatever is queued behind that one must not join the list being walked.
    std::vector<std::function<void()>> waiting = std::move(afterVideoQueue);
    afterVideoQueue.clear();
    for (auto& then : waiting) {
        then();
    }
}

void AdvManager::HandleAdResult(platform::AdResult result)
{
    countResult(result);
    videoGone();
}

void AdvManager::HandleAdResultAdvBtnEndRace(platform::AdResult result)
{
    countResult(result);
    const bool finished = result == platform::AdResult::Finished;
    if (finished) {
        // The reward is paid before `videoGone`, so functions that waited for the video already
        // see the new amount.
        data()->addMoney(hwMnCashForAdv);
    }
    // Clears the amount, so that it belongs to this one video only.
    hwMnCashForAdv = 0;
    videoGone();
    if (setOnOffDelegate) {
        // The first argument is false whatever the result, so the button goes away after a skipped
        // or failed video too; the second tells whether money was paid.
        setOnOffDelegate(false, finished);
    }
}

void AdvManager::HandleAdResultLvlNrInterfaceBtn(platform::AdResult result)
{
    countResult(result);
    const bool finished = result == platform::AdResult::Finished;
    if (finished) {
        data()->addMoney(data()->getAdvPriceSmall());
    }
    videoGone();
    // Unlike the end-of-race button, this caller hears nothing when the video was not finished, as
    // its money text has not changed.
    if (finished && refreshMoneyTxtDelegate) {
        refreshMoneyTxtDelegate();
    }
}

} // namespace race
