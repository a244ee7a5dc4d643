#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class References;
class Animator;
class Object;
class Sprite;
class SpriteSheet;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace screens {

/// The trophy map, opened from the level screen: ten cup buttons over the current track's map.
/// Earned awards (one for every ten levels passed on the current track) show their picture and
/// replay their award on the award screen, which returns here; the others show a lock and
/// cannot be pressed. The back button returns to the level screen.
///
/// Animator parameters: "showFL" (ends in `animatorShowEnd`) and "hideFL" (ends in
/// `animatorHideEnd`), each with the top-ground overlay on. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class TrophyMapInterfaceManager : public platform::Component {
  public:
    void references(platform::References& refs) const override;
    /// Cup buttons on the map, one per ten levels.
    static constexpr int trophyCount = 10;

    TrophyMapInterfaceManager();

    /// Opens the map (from the level screen and the award screen).
    void animatorShowStart();
    void animatorShowEnd();
    /// The back button: the map hides and the level screen shows.
    void backBtn();
    /// The ten cup buttons in order: each replays the award for passing its level (10 ... 100).
    void trophyLvl010() { trophyLvlBtn(10); }
    void trophyLvl020() { trophyLvlBtn(20); }
    void trophyLvl030() { trophyLvlBtn(30); }
    void trophyLvl040() { trophyLvlBtn(40); }
    void trophyLvl050() { trophyLvlBtn(50); }
    void trophyLvl060() { trophyLvlBtn(60); }
    void trophyLvl070() { trophyLvlBtn(70); }
    void trophyLvl080() { trophyLvlBtn(80); }
    void trophyLvl090() { trophyLvlBtn(90); }
    void trophyLvl100() { trophyLvlBtn(100); }
    void animatorHideStart();
    /// End of the hide clip: the map goes off; the level screen or the award screen follows.
    void animatorHideEnd();

    /// Background of the current track, every cup locked, then the earned ones opened.
    void setTrophyMap();
    void setTrophyMapBckr(int _trackNr);
    /// Every cup button shows the sprite and is made not pressable.
    void hideAllTrophyImg(const std::string& _spriteName);
    /// Opens one cup for each ten levels passed below the highest level `_maxLvl` (at most ten).
    void setTrophyImgButtons(std::int32_t _maxLvl);

    // Scene references, wired by the scene builder.
    /// "trophyLock" and "trophyLvl010" ... "trophyLvl100"; not owned.
    const platform::SpriteSheet* trophyMapAtlas = nullptr;
    /// Its children, in order, are the ten cup buttons (each an image and a button).
    platform::Object* trophyButtons = nullptr;
    platform::Object* topGroundObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    platform::Object* animationInformationInterfaceObj = nullptr;
    platform::Object* lvlNrInterfaceObj = nullptr;
    platform::Animator* animator = nullptr;
    platform::Object* trophyMapBckrObj = nullptr;
    /// The map picture of each track, by the 0-based track number; not owned.
    std::vector<const platform::Sprite*> trophyMapBckr;

  private:
    void trophyLvlBtn(std::int32_t _passedLvl);
    playerdata::PlayerData* data();

    bool backBtnFL = false;
    std::int32_t trophyLvlNr = 0;
};

} // namespace screens
