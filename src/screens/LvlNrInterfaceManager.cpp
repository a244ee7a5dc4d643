/*
 * Drives the level screen, from which the player picks a level and leaves for a race, a time
 * trial, the shop, the trophy map or the main menu. A button that leaves does not act at once: it
 * sets a mode flag and starts the hide, and animatorEndHide reads the flags to choose the
 * destination, a plain race being the default. Level, track, money and options live in the player
 * data; the level, its range and the track are also copied here. Changed texts are enlarged at
 * once, then shrunk by short sequences started from frame.
 */
#include "screens/LvlNrInterfaceManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ShopManager.hpp"
#include "playerdata/UpgradesManager.hpp"
#include "race/AdvManager.hpp"
#include "race/GameMngr.hpp"
#include "screens/LvlNrInterfaceAdButtonManager.hpp"
#include "screens/LvlNrInterfaceTrackBtnMnr.hpp"
#include "screens/MainMenuManager.hpp"
#include "screens/ObjectLinks.hpp"
#include "screens/StatisticsInterfaceManager.hpp"
#include "screens/TrophyMapInterfaceManager.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace screens {

namespace {

/// The money text never shows more.
constexpr std::int32_t shownMoneyCap = 999999;
/// Seconds of game time each shrink routine waits before its step.
constexpr float shrinkWait = 0.02f;

} // namespace

// Only the handlers that finish an animation are registered by name; the matching starts are
// called as plain methods.
LvlNrInterfaceManager::LvlNrInterfaceManager()
{
    expose("animatorEndShow", [this] { animatorEndShow(); });
    expose("animatorEndHide", [this] { animatorEndHide(); });
    expose("animatorUpgradeBumniEnd", [this] { animatorUpgradeBumniEnd(); });
    expose("animatorMoneyNoEnoughEnd", [this] { animatorMoneyNoEnoughEnd(); });
    expose("animatorLeaderboardsErrorEnd", [this] { animatorLeaderboardsErrorEnd(); });
}

void LvlNrInterfaceManager::start()
{
    if (playerdata::PlayerData* store = data()) {
        actualNrTrack = store->getActualTrack();
    }
    // The range comes first, because the level text and the arrows below are set from the values
    // it loads.
    loadLvlRange();
    setNrLvlText();
    checkRangeNrLvl();
    checkSoundsBtnOption();
    // The money panel is never empty, also while the screen first flies in.
    refreshTextMoney();
}

void LvlNrInterfaceManager::frame()
{
    checkTextScale();
}

playerdata::PlayerData* LvlNrInterfaceManager::data()
{
    // The main menu opens this screen (and so calls in here) before its own start has run.
    if (playerData == nullptr) {
        playerData = componentOf<playerdata::PlayerData>(playerDataObj);
    }
    return playerData;
}

// Unlike data(), this lookup and the similar ones below are repeated on each call, so they keep no
// pointer that could go stale.
race::GameMngr* LvlNrInterfaceManager::gameMngr()
{
    return componentOf<race::GameMngr>(gameMngrObj);
}

LvlNrInterfaceAdButtonManager* LvlNrInterfaceManager::advBtnLvlNrMgr()
{
    return componentOf<LvlNrInterfaceAdButtonManager>(advBtnLvlNrMgrObj);
}

StatisticsInterfaceManager* LvlNrInterfaceManager::statistics()
{
    return componentOf<StatisticsInterfaceManager>(statisticsInterfaceObj);
}

platform::Text* LvlNrInterfaceManager::textOf(platform::Object* holder) const
{
    return componentOf<platform::Text>(holder);
}

// Without player data the three values stay as they were.
void LvlNrInterfaceManager::loadLvlRange()
{
    if (playerdata::PlayerData* store = data()) {
        actualLvl = store->getActualLvl();
        minLvl = store->getMinLvl();
        maxLvl = store->getMaxLvl();
    }
}

void LvlNrInterfaceManager::setNrLvlText()
{
    platform::Text* text = textOf(nrLvlTextObj);
    const std::string shown = std::to_string(actualLvl);
    // An unchanged text returns before the enlargement, so refreshing the same level makes no pop.
    if (text == nullptr || text->text() == shown) {
        return;
    }
    text->setText(shown);
    // checkTextScale takes this back in steps of 0.005: from 1.15 to 1 is about 30 steps.
    nrLvlTextObj->setLocalScale({1.15f, 1.15f, 1.15f});
}

void LvlNrInterfaceManager::refreshTextMoney()
{
    platform::Text* text = textOf(textMoneyObj);
    playerdata::PlayerData* store = data();
    if (text == nullptr || store == nullptr) {
        return;
    }
    // Only the shown number is capped: with 1250000 stored, the text reads 999999. While the
    // amount stays above the cap the text does not change, so there is no pop either.
    const std::string shown = std::to_string(std::min(store->getMoney(), shownMoneyCap));
    if (text->text() == shown) {
        return;
    }
    text->setText(shown);
    // Only y is stretched, since the shrink tests and lowers y alone; from 1.25 to 1 takes about
    // 25 steps of 0.01.
    textMoneyObj->setLocalScale({1.0f, 1.25f, 1.0f});
}

void LvlNrInterfaceManager::checkTextScale()
{
    // A routine starts on every frame in which a text is still enlarged, so several overlap and
    // the shrink follows the frame rate; late ones may take the scale a little below 1, which
    // the next pop sets right again.
    if (textMoneyObj != nullptr && textMoneyObj->localScale().y > 1.0f) {
        scene().startSequence(*this, {{shrinkWait, [this] {
                                           // The scale is read when the step runs, not when it is
                                           // queued, so overlapping routines each take off their
                                           // own 0.01 instead of writing the same value.
                                           platform::Vec3 s = textMoneyObj->localScale();
                                           s.y -= 0.01f;
                                           textMoneyObj->setLocalScale(s);
                                       }}});
    }
    // Testing x is enough here, because the pop and the shrink change all three axes by the same
    // amount.
    if (nrLvlTextObj != nullptr && nrLvlTextObj->localScale().x > 1.0f) {
        scene().startSequence(*this, {{shrinkWait, [this] {
                                           nrLvlTextObj->setLocalScale(
                                               nrLvlTextObj->localScale() -
                                               platform::Vec3{0.005f, 0.005f, 0.005f});
                                       }}});
    }
}

// Switches both arrows on, then off again at the ends of the range. With a range of 1 to 5, level
// 5 leaves only the previous arrow, and a range of a single level hides both. addNrLvl and
// oddNrLvl do not clamp the level themselves and rely on this, so it has to follow each change of
// level or range.
void LvlNrInterfaceManager::checkRangeNrLvl()
{
    setActive(preLvlBtn, true);
    setActive(nextLvlBtn, true);
    if (actualLvl <= minLvl) {
        setActive(preLvlBtn, false);
    }
    if (actualLvl >= maxLvl) {
        setActive(nextLvlBtn, false);
    }
}

void LvlNrInterfaceManager::addNrLvl()
{
    actualLvl += 1;
    if (playerdata::PlayerData* store = data()) {
        // Stored before the statistics panel is updated below, so that anything reading the player
        // data by then gets the new level.
        store->setActualLvl(actualLvl);
    }
    setNrLvlText();
    checkRangeNrLvl();
    updateStatisticsInterface();
}

void LvlNrInterfaceManager::oddNrLvl()
{
    actualLvl -= 1;
    if (playerdata::PlayerData* store = data()) {
        store->setActualLvl(actualLvl);
    }
    setNrLvlText();
    checkRangeNrLvl();
    updateStatisticsInterface();
}

// The three callbacks are matched by position: money changed, not enough money, upgrade bought.
// They capture this screen, so it has to outlive whoever keeps them.
playerdata::LevelScreenCalls LvlNrInterfaceManager::levelScreenCalls()
{
    return {[this] { refreshTextMoney(); }, [this] { animatorMoneyNoEnoughStart(); },
            [this] { animatorUpgradeBumniStart(); }};
}

void LvlNrInterfaceManager::updateStatisticsInterface()
{
    StatisticsInterfaceManager* panel = statistics();
    // A closed panel is left alone.
    if (panel != nullptr && panel->isOpen()) {
        panel->updateStatisticsInterface();
    }
}

void LvlNrInterfaceManager::refreshLvlInfo()
{
    loadLvlRange();
    setNrLvlText();
    checkRangeNrLvl();
}

void LvlNrInterfaceManager::refreshTextUpgrades()
{
    if (auto* upgrades = componentOf<playerdata::UpgradesManager>(upgradesObj)) {
        upgrades->refreshTextUpgrades();
    }
}

// Brings the global volume and the button's picture in line with the stored option. Sound off
// means a volume of 0, not stopped sounds. Without player data neither is touched.
void LvlNrInterfaceManager::checkSoundsBtnOption()
{
    playerdata::PlayerData* store = data();
    if (store == nullptr) {
        return;
    }
    const bool on = store->getOptSoundSoundsAll();
    if (platform::AudioDevice* audio = scene().context().audio) {
        audio->setGlobalVolume(on ? 1.0f : 0.0f);
    }
    auto* image = componentOf<platform::Image>(soundBtnObj);
    if (image != nullptr && soundBtnAtlas != nullptr) {
        image->setSprite(soundBtnAtlas->find(on ? "soundButtonON" : "soundButtonOFF"));
    }
}

void LvlNrInterfaceManager::soundsBtn()
{
    platform::Log::line("soundBtn...");
    if (playerdata::PlayerData* store = data()) {
        // Only the stored option is flipped here; checkSoundsBtnOption then reads it back, so
        // volume and picture both follow the store.
        store->setOptSoundSoundsAll(!store->getOptSoundSoundsAll());
    }
    checkSoundsBtnOption();
}

void LvlNrInterfaceManager::checkBumniButtonImage()
{
    playerdata::PlayerData* store = data();
    auto* image = componentOf<platform::Image>(bumniBtnObj);
    if (store == nullptr || image == nullptr || lookAllInOneLvlNrInterfaceAtlas == nullptr) {
        return;
    }
    // The name of the active "look" item is also the sprite's name in the atlas, so a new look
    // needs a sprite with exactly that name.
    image->setSprite(lookAllInOneLvlNrInterfaceAtlas->find(store->shopStuffGetActive("look")));
}

void LvlNrInterfaceManager::animatorStartShow()
{
    // Stays on while a show or hide is running; animatorEndShow and animatorEndHide switch it off.
    setActive(topGroundObj, true);
    // Undoes the deactivation at the end of an ordinary hide, and comes before the animator is
    // told to play.
    object().setActive(true);
    if (animator != nullptr) {
        animator->setBool("showFL", true);
    }
    if (!shopFL) {
        // A race spun the play button away; it comes back with the level content.
        setActive(playBtnObj, true);
    }
    checkSoundsBtnOption();
    checkBumniButtonImage();
    refreshTrackBtn();
}

void LvlNrInterfaceManager::animatorEndShow()
{
    if (animator != nullptr) {
        animator->setBool("showFL", false);
    }
    setActive(topGroundObj, false);
    // The texts are read from the store again here, which picks up whatever changed while the
    // screen was away.
    refreshTextMoney();
    refreshTextUpgrades();
    refreshLvlInfo();
    if (race::GameMngr* races = gameMngr()) {
        races->setMainCameraAudioListener(true);
    }
    // The hide parked the tab out of sight; it is asked about a video only now that the screen has
    // arrived.
    if (LvlNrInterfaceAdButtonManager* tab = advBtnLvlNrMgr()) {
        tab->setTxtHwMn();
        tab->checkAdReady();
    }
}

void LvlNrInterfaceManager::backBtn()
{
    // Has to be set before the hide starts, because animatorStartHide uses the flag to tell this
    // exit from the start of a race.
    backBtnFL = true;
    animatorStartHide();
}

void LvlNrInterfaceManager::trophyMapBtn()
{
    trophyMapBtnFL = true;
    animatorStartHide();
}

void LvlNrInterfaceManager::animatorStartHide()
{
    // Only the hide that starts a race checks for a video and plays the big-banana transition.
    if (!backBtnFL && !trophyMapBtnFL && !shopFL) {
        // timeTrialFL is not part of the test above, since a time trial is a race start too.
        // Without a video manager the transition is still played, with a null one passed on.
        race::GameMngr* races = gameMngr();
        race::AdvManager* ads = races != nullptr ? races->getAdvMgr() : nullptr;
        if (ads != nullptr) {
            ads->checkAdv();
        }
        // The hide ends and the race is built 0.4 s in, while the bananas cover the screen; a
        // video due now holds both (the time scale is 0) until it has gone.
        playBigBananaTransitionAfterVideo(transitionBananasObj, ads);
    }
    setActive(topGroundObj, true);
    if (animator != nullptr) {
        animator->setBool("hideFL", true);
    }
}

// Finishes the hide and goes on to the destination the flags name, tested in this order: shop,
// trophy map, main menu, time trial, plain race. Each flag is cleared as it is used, or it would
// steer a later hide as well.
void LvlNrInterfaceManager::animatorEndHide()
{
    if (animator != nullptr) {
        animator->setBool("hideFL", false);
    }
    setActive(topGroundObj, false);
    // The statistics panel is switched off on each way out except the one to the trophy map.
    if (StatisticsInterfaceManager* panel = statistics(); panel != nullptr && !trophyMapBtnFL) {
        panel->setStatiscicsInterfaceOff();
    }
    if (shopFL) {
        // Shop mode: the screen stays on and shows itself again with the other content.
        auto* shop = componentOf<playerdata::ShopManager>(shopObj);
        // shopOffFL tells entering from leaving. bumniShopBtn sets it to false, so the first hide
        // swaps the level content for the shop and turns it true; the next hide, begun by the back
        // button, then finds it true, restores the level content and ends shop mode.
        if (shopOffFL) {
            if (shop != nullptr) {
                shop->setOnLvlInterfaceStuff(true);
            }
            backBtnFL = false;
            // The trophy-map button pressed in the shop leaves the shop as back does; left
            // set, it would send the next race start to the trophy map instead.
            trophyMapBtnFL = false;
            shopFL = false;
        } else {
            if (shop != nullptr) {
                shop->setOnLvlInterfaceStuff(false);
            }
            shopOffFL = true;
        }
        // shopFL must be settled before this call, which tests it to decide whether the play
        // button comes back.
        animatorStartShow();
        // The video tab comes back as the show ends, if a video is ready.
        if (LvlNrInterfaceAdButtonManager* tab = advBtnLvlNrMgr()) {
            tab->endHide();
        }
        return;
    }
    // Reached only outside shop mode, where the screen really goes away before the next one opens
    // or a race is loaded.
    object().setActive(false);
    if (LvlNrInterfaceAdButtonManager* tab = advBtnLvlNrMgr()) {
        tab->endHide();
    }
    if (trophyMapBtnFL) {
        trophyMapBtnFL = false;
        if (auto* map = componentOf<TrophyMapInterfaceManager>(trophyMapInterfaceObj)) {
            map->animatorShowStart();
        }
        return;
    }
    if (backBtnFL) {
        backBtnFL = false;
        if (auto* menu = componentOf<MainMenuManager>(mainMenuInterfaceObj)) {
            menu->animatorStartShowMenu();
        }
        return;
    }
    if (timeTrialFL) {
        // Cleared before loading, so that the next hide without a flag starts a plain race again.
        timeTrialFL = false;
        if (race::GameMngr* races = gameMngr()) {
            races->loadTimeTrial(actualNrTrack, actualLvl);
            races->raceInterfaceStart();
        }
        return;
    }
    startLvl();
}

void LvlNrInterfaceManager::timeTrialBtn()
{
    // No other flag is set, so animatorStartHide treats this as a race start, with the video check
    // and the transition.
    timeTrialFL = true;
    animatorStartHide();
}

void LvlNrInterfaceManager::startLvl()
{
    if (race::GameMngr* races = gameMngr()) {
        // Uses the copies held here, not a fresh read of the store, so whatever changes the track
        // or level has to update the copy too. The race is loaded before its interface starts.
        races->loadLvl(actualNrTrack, actualLvl);
        races->raceInterfaceStart();
    }
}

void LvlNrInterfaceManager::bumniShopBtn()
{
    shopFL = true;
    // False means that the coming hide leads into the shop, not out of it.
    shopOffFL = false;
    animatorStartHide();
}

std::int32_t LvlNrInterfaceManager::checkShopState(const std::string& _name)
{
    playerdata::PlayerData* store = data();
    // Without player data the state is reported as 0.
    return store != nullptr ? store->shopStuffGetState(_name) : 0;
}

void LvlNrInterfaceManager::setActualNrTrack(std::int32_t _hwMn)
{
    // Copy and store are written together, since startLvl reads the copy and getActualNrTrack the
    // store.
    actualNrTrack = _hwMn;
    if (playerdata::PlayerData* store = data()) {
        store->setActualTrack(_hwMn);
    }
}

// Also brings the copy up to date; without player data the last known track is returned.
std::int32_t LvlNrInterfaceManager::getActualNrTrack()
{
    if (playerdata::PlayerData* store = data()) {
        actualNrTrack = store->getActualTrack();
    }
    return actualNrTrack;
}

void LvlNrInterfaceManager::refreshTrackBtn()
{
    // The main menu opens this screen before the picker has started: it is fetched here.
    if (auto* picker = componentOf<LvlNrInterfaceTrackBtnMnr>(trackBtnObj)) {
        picker->refreshActualTrackNr();
    }
}

void LvlNrInterfaceManager::shopStuffTrackActive(std::int32_t _trackNr)
{
    char name[16];
    // The number is padded to two digits: 3 gives "track03" and 12 gives "track12". The buffer
    // holds "track", ten more characters and the ending zero; snprintf cuts off anything longer.
    std::snprintf(name, sizeof name, "track%02d", static_cast<int>(_trackNr));
    platform::Log::line(std::string("tmpName: ") + name);
    if (playerdata::PlayerData* store = data()) {
        store->shopStuffSetActive("track", name);
    }
}

void LvlNrInterfaceManager::developResetBtn()
{
    if (playerdata::PlayerData* store = data()) {
        store->developResetBtn();
    }
    // The upgrade texts are read again after the reset, so they do not keep showing the old state.
    refreshTextUpgrades();
}

void LvlNrInterfaceManager::animatorUpgradeBumniStart()
{
    if (animator != nullptr) {
        // Stays up until animatorUpgradeBumniEnd, registered by name in the constructor, lowers
        // it.
        animator->setBool("upgradeBumniFL", true);
    }
}

void LvlNrInterfaceManager::animatorUpgradeBumniEnd()
{
    if (animator != nullptr) {
        animator->setBool("upgradeBumniFL", false);
    }
}

void LvlNrInterfaceManager::animatorMoneyNoEnoughStart()
{
    // A further call while the message is still playing changes nothing, so repeated presses do
    // not raise the bool again.
    if (animator != nullptr && !animator->getBool("moneyNoEnoughFL")) {
        animator->setBool("moneyNoEnoughFL", true);
    }
}

void LvlNrInterfaceManager::animatorMoneyNoEnoughEnd()
{
    if (animator != nullptr) {
        animator->setBool("moneyNoEnoughFL", false);
    }
}

// The animator's bool and the wait object are switched as a pair, here and in
// animatorLeaderboardsWaitEnd; the object is switched even without an animator.
void LvlNrInterfaceManager::animatorLeaderboardsWaitStart()
{
    if (animator != nullptr) {
        animator->setBool("leaderboardWaitFL", true);
    }
    setActive(leaderboardWaitObj, true);
}

void LvlNrInterfaceManager::animatorLeaderboardsWaitEnd()
{
    if (animator != nullptr) {
        animator->setBool("leaderboardWaitFL", false);
    }
    setActive(leaderboardWaitObj, false);
}

void LvlNrInterfaceManager::animatorLeaderboardsErrorStart()
{
    // Counted and logged even when there is no animator to show the error.
    ++leaderboardErrorCount_;
    platform::Log::line("leaderboardError " + std::to_string(leaderboardErrorCount_));
    if (animator != nullptr) {
        animator->setBool("leaderboardErrorFL", true);
    }
}

void LvlNrInterfaceManager::animatorLeaderboardsErrorEnd()
{
    // The end of the error also ends the wait, so a wait that failed needs no separate call to
    // animatorLeaderboardsWaitEnd.
    animatorLeaderboardsWaitEnd();
    if (animator != nullptr) {
        animator->setBool("leaderboardErrorFL", false);
    }
}

// Names the links the scene must provide. shopObj, trackBtnObj and advBtnLvlNrMgrObj are not among
// them; the methods using those test the component for null first.
void LvlNrInterfaceManager::references(platform::References& refs) const
{
    refs.required("animator", animator);
    refs.required("mainMenuInterfaceObj", mainMenuInterfaceObj);
    refs.required("playerDataObj", playerDataObj);
    refs.required("nrLvlTextObj", nrLvlTextObj);
    refs.required("gameMngrObj", gameMngrObj);
    refs.required("textMoneyObj", textMoneyObj);
    refs.required("upgradesObj", upgradesObj);
    refs.required("preLvlBtn", preLvlBtn);
    refs.required("nextLvlBtn", nextLvlBtn);
    refs.required("topGroundObj", topGroundObj);
    refs.required("statisticsInterfaceObj", statisticsInterfaceObj);
    refs.required("soundBtnAtlas", soundBtnAtlas);
    refs.required("soundBtnObj", soundBtnObj);
    refs.required("bumniBtnObj", bumniBtnObj);
    refs.required("lookAllInOneLvlNrInterfaceAtlas", lookAllInOneLvlNrInterfaceAtlas);
    refs.required("transitionBananasObj", transitionBananasObj);
    refs.required("trophyMapInterfaceObj", trophyMapInterfaceObj);
    refs.required("leaderboardWaitObj", leaderboardWaitObj);
}

} // namespace screens
