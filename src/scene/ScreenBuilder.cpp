/*
 * Assembles the interface screens and links them to each other. buildScreens first makes the
 * economy rules and the interface sounds, then runs each screen's builder with a shared context
 * through which it can record its objects in the refs. Only when all builders are done does
 * wireScreens copy those pointers into the managers, since screens refer to ones built after them.
 * The refs thus carry the caller's objects in and the finished screens out.
 */
#include "scene/ScreenBuilder.hpp"

#include "content/SynthClips.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Assets.hpp"
#include "playerdata/ProgressDataManager.hpp"
#include "playerdata/ShopManager.hpp"
#include "playerdata/UpgradesManager.hpp"
#include "race/GameMngr.hpp"
#include "scene/ScreenParts.hpp"
#include "scenery/AudioClipsManager.hpp"
#include "screens/AdvBtnManagerEndRace.hpp"
#include "screens/AnimationInformationInterfaceManager.hpp"
#include "screens/CreditsInterfaceManager.hpp"
#include "screens/EndRaceInterfaceManager.hpp"
#include "screens/LvlNrInterfaceAdButtonManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/LvlNrInterfaceTrackBtnMnr.hpp"
#include "screens/MainMenuManager.hpp"
#include "screens/OptionsInterfaceManager.hpp"
#include "screens/PauseInterfaceManager.hpp"
#include "screens/StatisticsInterfaceManager.hpp"
#include "screens/TrophyMapInterfaceManager.hpp"

namespace scene {

namespace {

/// A flat interface sound under the sounds' holder; null without a clip.
platform::AudioSource* addSound(platform::Object& holder, std::string name,
                                std::shared_ptr<const platform::AudioClip> clip)
{
    // Callers can pass a clip that may be missing and store the result as it is; no empty child is
    // left under the holder.
    if (clip == nullptr) {
        return nullptr;
    }
    auto& source = holder.addChild(std::move(name)).add<platform::AudioSource>();
    source.setClip(std::move(clip));
    return &source;
}

/// The interface sounds' holder: the one given, or a new "AudioClips" with the click and the
/// purchase jingle.
platform::Object& interfaceSounds(platform::Scene& scene, ScreenRefs& refs)
{
    // A holder given by the caller is used as it stands; no sounds are added to it.
    if (refs.audioClipsObj != nullptr) {
        return *refs.audioClipsObj;
    }
    platform::Object& holder = scene.root().addChild("AudioClips");
    auto& clips = holder.add<scenery::AudioClipsManager>();
    // Without synthesised sounds the holder and its manager still exist, only with click01 and
    // upgrade01 not set.
    if (const platform::SynthClips* sounds = scene.context().sounds) {
        clips.click01 = addSound(holder, "click01", sounds->click);
        clips.upgrade01 = addSound(holder, "upgrade01", sounds->upgrade);
    }
    // Stored in the refs so that wireScreens can give the same holder to the upgrades panel.
    refs.audioClipsObj = &holder;
    return holder;
}

/// The references between the screens, once every screen exists.
void wireScreens(ScreenRefs& refs)
{
    // The managers are dereferenced unchecked here and below, so each builder must have filled in
    // its pointer. The race manager's object from the caller is needed too, as its component is
    // looked up further down.
    screens::MainMenuManager& menu = *refs.mainMenuMgr;
    menu.raceInterfaceObj = refs.raceInterfaceObj;
    menu.lvlNrInterfaceObj = refs.lvlNrInterfaceObj;
    menu.playerDataObj = refs.playerDataObj;
    menu.creditsInterfaceObj = refs.creditsInterfaceObj;
    menu.optionsInterfaceObj = refs.optionsInterfaceObj;

    screens::CreditsInterfaceManager& credits = *refs.creditsInterfaceMgr;
    credits.MainMenuObj = refs.mainMenuInterfaceObj;
    // The seventh tap of a visit reveals the options' upgrade reset.
    credits.btnOnOtherOptionObj = refs.developResetBtnObj;

    screens::LvlNrInterfaceManager& level = *refs.lvlNrInterfaceMgr;
    level.mainMenuInterfaceObj = refs.mainMenuInterfaceObj;
    level.playerDataObj = refs.playerDataObj;
    level.gameMngrObj = refs.gameMngrObj;
    level.transitionBananasObj = refs.transitionBananasObj;
    level.trophyMapInterfaceObj = refs.trophyMapInterfaceObj;
    // The panels are reached through the level screen's own pointers, which must be set, while the
    // component on each may be absent and is then skipped. The upgrades panel gets the result of
    // levelScreenCalls() and not a pointer to the level screen.
    if (auto* upgrades = level.upgradesObj->get<playerdata::UpgradesManager>()) {
        upgrades->progressDataObj = refs.progressDataObj;
        upgrades->levelScreen = level.levelScreenCalls();
        upgrades->audioClipsObj = refs.audioClipsObj;
    }
    if (auto* statistics =
            level.statisticsInterfaceObj->get<screens::StatisticsInterfaceManager>()) {
        statistics->progressDataObj = refs.progressDataObj;
        statistics->playerDataObj = refs.playerDataObj;
    }

    // Optional twice over: the button object may be null, and it may lack the component. Either
    // way the link is skipped.
    if (auto* tab = level.advBtnLvlNrMgrObj != nullptr
                        ? level.advBtnLvlNrMgrObj->get<screens::LvlNrInterfaceAdButtonManager>()
                        : nullptr) {
        tab->gameMgrObj = refs.gameMngrObj;
    }

    // A track slot whose data could not be read is shown unavailable by the picker and the shop.
    if (auto* gameMngr = refs.gameMngrObj->get<race::GameMngr>()) {
        // The lambda holds the race manager's pointer and asks it on every call, so the picker and
        // the shop see its current answer and not one fixed at build time. The race manager must
        // live as long as they may ask. Without that component, both keep the trackAvailable they
        // already had.
        const auto available = [gameMngr](std::int32_t t) { return gameMngr->isTrackAvailable(t); };
        if (auto* picker = level.trackBtnObj->get<screens::LvlNrInterfaceTrackBtnMnr>()) {
            picker->trackAvailable = available;
        }
        if (auto* shop = level.shopObj->get<playerdata::ShopManager>()) {
            shop->trackAvailable = available;
        }
    }

    screens::EndRaceInterfaceManager& endRace = *refs.endRaceInterfaceMgr;
    endRace.lvlNrInterfaceObj = refs.lvlNrInterfaceObj;
    endRace.raceInterfaceObj = refs.raceInterfaceObj;
    endRace.gameMngrObj = refs.gameMngrObj;
    endRace.progressDataObj = refs.progressDataObj;
    endRace.transitionBananasObj = refs.transitionBananasObj;
    if (auto* adButton = endRace.advBtnObj != nullptr
                             ? endRace.advBtnObj->get<screens::AdvBtnManagerEndRace>()
                             : nullptr) {
        adButton->gameMngrObj = refs.gameMngrObj;
    }
    // buildEndRace runs before buildAward, so this pointer did not exist when the end-of-race
    // screen was built. That is the kind of link that has to wait for this function.
    endRace.animationInformationInterfaceObj = refs.animationInformationInterfaceObj;

    screens::TrophyMapInterfaceManager& map = *refs.trophyMapInterfaceMgr;
    map.playerDataObj = refs.playerDataObj;
    map.animationInformationInterfaceObj = refs.animationInformationInterfaceObj;
    map.lvlNrInterfaceObj = refs.lvlNrInterfaceObj;

    screens::AnimationInformationInterfaceManager& award = *refs.animationInformationInterfaceMgr;
    // The link runs both ways: the trophy map holds the award screen, and the award screen holds
    // the trophy map and the level screen.
    award.lvlNrInterfaceObj = refs.lvlNrInterfaceObj;
    award.trophyMapInterfaceObj = refs.trophyMapInterfaceObj;

    screens::PauseInterfaceManager& pause = *refs.pauseInterfaceMgr;
    pause.lvlNrInterfaceObj = refs.lvlNrInterfaceObj;
    pause.raceInterfaceObj = refs.raceInterfaceObj;
    pause.gameMngrObj = refs.gameMngrObj;
    pause.playerDataObj = refs.playerDataObj;
    pause.tutorialInterfaceObj = refs.tutorialInterfaceObj;
    // May be null, as the caller need not give a transition; the pointer is passed on unchecked
    // here, as it is for the level and end-of-race screens.
    pause.transitionBananasObj = refs.transitionBananasObj;
}

} // namespace

void buildScreens(platform::Scene& scene, ScreenRefs& refs)
{
    // Made before any screen, so the refs already hold the economy rules while the builders run.
    platform::Object& progress = scene.root().addChild("ProgressData");
    refs.progressDataMgr = &progress.add<playerdata::ProgressDataManager>();
    refs.progressDataMgr->playerDataObj = refs.playerDataObj;
    refs.progressDataObj = &progress;

    platform::Object& sounds = interfaceSounds(scene, refs);
    // The context refers to the caller's refs and holds no copy, so what a builder stores there is
    // visible to the later builders and to wireScreens. The sound manager in it is null if a
    // holder given by the caller has no such component.
    const screenparts::ScreenContext context{scene, scene.assets().sheet("ui"),
                                             sounds.get<scenery::AudioClipsManager>(), refs};
    screenparts::buildMainMenu(context);
    screenparts::buildCredits(context);
    screenparts::buildLevelScreen(context);
    screenparts::buildEndRace(context);
    screenparts::buildPause(context);
    screenparts::buildTutorial(context);
    screenparts::buildTrophyMap(context);
    screenparts::buildAward(context);
    screenparts::buildOptions(context);
    screenparts::buildDebugCanvas(context);
    screenparts::buildAdInterface(context);
    screenparts::buildLeaderboards(context);
    screenparts::buildStoreNotice(context);
    // Has to stay last: an earlier call would copy pointers that are still null, or dereference
    // managers not yet made.
    wireScreens(refs);
}

} // namespace scene
