/*
 * Opens and closes the map in two steps each: a Start method raises an animator flag and turns the
 * top-ground object on, and the End method, exposed by name, lowers both. Opening also repaints
 * the map from the player data. The two ways out share one hide, so the button handlers first
 * record the destination in backBtnFL or trophyLvlNr, and animatorHideEnd reads it once the map is
 * off.
 */
#include "screens/TrophyMapInterfaceManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "playerdata/PlayerData.hpp"
#include "screens/AnimationInformationInterfaceManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/ObjectLinks.hpp"

#include <algorithm>
#include <cstdio>

namespace screens {

namespace {

/// The highest level the map counts: every award is earned from here on.
constexpr std::int32_t lastAwardLvl = 101;

} // namespace

TrophyMapInterfaceManager::TrophyMapInterfaceManager()
{
    expose("animatorShowEnd", [this] { animatorShowEnd(); });
    expose("animatorHideEnd", [this] { animatorHideEnd(); });
}

playerdata::PlayerData* TrophyMapInterfaceManager::data()
{
    return componentOf<playerdata::PlayerData>(playerDataObj);
}

void TrophyMapInterfaceManager::animatorShowStart()
{
    object().setActive(true);
    setActive(topGroundObj, true);
    if (animator != nullptr) {
        animator->setBool("showFL", true);
    }
    setTrophyMap();
}

void TrophyMapInterfaceManager::animatorShowEnd()
{
    setActive(topGroundObj, false);
    if (animator != nullptr) {
        animator->setBool("showFL", false);
    }
}

void TrophyMapInterfaceManager::backBtn()
{
    // Set before the hide starts, since animatorHideEnd decides by it where to go.
    backBtnFL = true;
    animatorHideStart();
}

void TrophyMapInterfaceManager::trophyLvlBtn(std::int32_t _passedLvl)
{
    // The award is asked for by the level after the one passed: the cup for 10 stores 11.
    trophyLvlNr = _passedLvl + 1;
    animatorHideStart();
}

void TrophyMapInterfaceManager::animatorHideStart()
{
    setActive(topGroundObj, true);
    if (animator != nullptr) {
        animator->setBool("hideFL", true);
    }
}

void TrophyMapInterfaceManager::animatorHideEnd()
{
    setActive(topGroundObj, false);
    if (animator != nullptr) {
        animator->setBool("hideFL", false);
    }
    object().setActive(false);
    if (backBtnFL) {
        // Lowered here so that a cup pressed on the next visit leads to the award screen and not
        // back to the level screen.
        backBtnFL = false;
        if (auto* level = componentOf<LvlNrInterfaceManager>(lvlNrInterfaceObj)) {
            level->animatorStartShow();
        }
        return;
    }
    setActive(animationInformationInterfaceObj, true);
    if (auto* award =
            componentOf<AnimationInformationInterfaceManager>(animationInformationInterfaceObj)) {
        award->showAnmiationInformation(trophyLvlNr, true);
    }
}

void TrophyMapInterfaceManager::setTrophyMap()
{
    playerdata::PlayerData* store = data();
    // Without player data the map falls back to track 0 and, below, to level 1, which opens no
    // cup.
    setTrophyMapBckr(store != nullptr ? store->getActualTrack() : 0);
    // Locking comes first because setTrophyImgButtons only opens cups; run the other way round, it
    // would lock the earned ones again.
    hideAllTrophyImg("trophyLock");
    setTrophyImgButtons(store != nullptr ? store->getMaxLvl() : 1);
}

void TrophyMapInterfaceManager::setTrophyMapBckr(int _trackNr)
{
    auto* image = componentOf<platform::Image>(trophyMapBckrObj);
    // A track number outside the list keeps the picture already shown.
    if (image != nullptr && _trackNr >= 0 &&
        static_cast<std::size_t>(_trackNr) < trophyMapBckr.size()) {
        image->setSprite(trophyMapBckr[static_cast<std::size_t>(_trackNr)]);
    }
}

void TrophyMapInterfaceManager::hideAllTrophyImg(const std::string& _spriteName)
{
    if (trophyButtons == nullptr) {
        return;
    }
    const platform::Sprite* picture =
        trophyMapAtlas != nullptr ? trophyMapAtlas->find(_spriteName) : nullptr;
    // Goes over every child, so cups opened for a track with more progress are locked again when
    // the map opens for another.
    for (const auto& cup : trophyButtons->children()) {
        if (auto* image = cup->get<platform::Image>()) {
            image->setSprite(picture);
        }
        if (auto* button = cup->get<platform::Button>()) {
            button->setInteractable(false);
        }
    }
}

void TrophyMapInterfaceManager::setTrophyImgButtons(std::int32_t _maxLvl)
{
    if (trophyButtons == nullptr) {
        return;
    }
    // The highest level itself is not yet passed, hence the minus one: 35 gives 34, and 34 / 10
    // opens three cups, while 10 gives 9 and opens none. The cap of 100 keeps the count at ten for
    // higher levels.
    const std::int32_t a = std::min(_maxLvl - 1, lastAwardLvl - 1);
    const auto& cups = trophyButtons->children();
    for (std::int32_t i = 0; i < a / 10 && static_cast<std::size_t>(i) < cups.size(); ++i) {
        platform::Object& cup = *cups[static_cast<std::size_t>(i)];
        char name[32];
        // Cup 0 asks for "trophyLvl010" and cup 9 for "trophyLvl100", padded to three digits.
        std::snprintf(name, sizeof name, "trophyLvl%03d", (i + 1) * 10);
        if (auto* image = cup.get<platform::Image>(); image != nullptr && trophyMapAtlas) {
            image->setSprite(trophyMapAtlas->find(name));
        }
        if (auto* button = cup.get<platform::Button>()) {
            button->setInteractable(true);
        }
    }
}

void TrophyMapInterfaceManager::references(platform::References& refs) const
{
    refs.required("trophyMapAtlas", trophyMapAtlas);
    refs.required("trophyButtons", trophyButtons);
    refs.required("topGroundObj", topGroundObj);
    refs.required("playerDataObj", playerDataObj);
    refs.required("animationInformationInterfaceObj", animationInformationInterfaceObj);
    refs.required("lvlNrInterfaceObj", lvlNrInterfaceObj);
    refs.required("animator", animator);
    refs.required("trophyMapBckrObj", trophyMapBckrObj);
}

} // namespace screens
