#include "screens/LvlNrInterfaceTrackBtnMnr.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/ShopCatalogue.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/ObjectLinks.hpp"

#include <cstdio>
#include <string>

namespace screens {

namespace {

/// `number` with leading zeros to `width` digits.
std::string padded(std::int32_t number, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, static_cast<int>(number));
    return text;
}

/// The shade over a locked track's picture.
constexpr platform::Color lockedPictureTint{0.62f, 0.6f, 0.68f, 1.0f};
/// How faded the play button shows while a locked track is selected.
constexpr float lockedPlayAlpha = 0.45f;
/// How dark the picture of a track that cannot be raced at all is drawn.
constexpr float unavailableShade = 0.4f;

} // namespace

LvlNrInterfaceManager* LvlNrInterfaceTrackBtnMnr::level()
{
    if (lvlNrInterfaceMnr == nullptr) {
        lvlNrInterfaceMnr = componentOf<LvlNrInterfaceManager>(lvlNrInterfaceObj);
    }
    return lvlNrInterfaceMnr;
}

void LvlNrInterfaceTrackBtnMnr::start()
{
    refreshActualTrackNr();
}

void LvlNrInterfaceTrackBtnMnr::frame()
{
    if (isActive(trackBtnLockerImg)) {
        lockerImgCheckScale();
    }
}

void LvlNrInterfaceTrackBtnMnr::showNumber(std::int32_t current)
{
    if (auto* text = componentOf<platform::Text>(textNrTrack)) {
        text->setText(std::to_string(current + 1));
    }
}

void LvlNrInterfaceTrackBtnMnr::trackBtn()
{
    LvlNrInterfaceManager* lvl = level();
    if (lvl == nullptr) {
        return;
    }
    const std::int32_t current = lvl->getActualNrTrack();
    std::int32_t next = current + 1;
    if (next > numberTracks - 1) {
        next = 0;
    }
    lvl->setActualNrTrack(next);
    showNumber(next);
    lvl->refreshLvlInfo();
    checkUnlockTrack(next + 1, lvl);
}

void LvlNrInterfaceTrackBtnMnr::refreshActualTrackNr()
{
    LvlNrInterfaceManager* lvl = level();
    if (lvl == nullptr) {
        return;
    }
    std::int32_t current = lvl->getActualNrTrack();
    if (trackAvailable && !trackAvailable(current)) {
        for (std::int32_t t = 0; t < numberTracks; ++t) {
            if (trackAvailable(t)) {
                current = t;
                break;
            }
        }
    }
    lvl->setActualNrTrack(current);
    showNumber(current);
    checkUnlockTrack(current + 1, lvl);
}

bool LvlNrInterfaceTrackBtnMnr::checkUnlockTrack(std::int32_t _nr,
                                                 LvlNrInterfaceManager* _lvlNrInterfaceMnr)
{
    const playerdata::CatalogueItem* item = playerdata::trackItem(_nr - 1);
    const std::int32_t owned = _lvlNrInterfaceMnr != nullptr && item != nullptr
                                   ? _lvlNrInterfaceMnr->checkShopState(item->stateKey())
                                   : 0;
    const bool exists = !trackAvailable || trackAvailable(_nr - 1);
    const bool open = exists && (owned > 0 || _nr < 2);
    if (auto* image = object().get<platform::Image>();
        image != nullptr && trackImgAtlas != nullptr) {
        image->setSprite(trackImgAtlas->find("track" + padded(_nr, 2)));
        // A locked track's picture is shaded under its locker; one whose data is missing is
        // greyed out further.
        const float shade = unavailableShade;
        image->setColor(open     ? platform::Color{}
                        : exists ? lockedPictureTint
                                 : platform::Color{shade, shade, shade, 1.0f});
    }
    auto* play = componentOf<platform::Selectable>(playBtnObj);
    setActive(trackBtnLockerImg, !open);
    if (!open) {
        lockerImgSetScale(1.3f);
    }
    if (play != nullptr) {
        play->setInteractable(open);
    }
    // A play button that cannot be pressed looks faded, so the locker reads as the reason.
    if (auto* playImage = componentOf<platform::Image>(playBtnObj)) {
        playImage->setColor({1.0f, 1.0f, 1.0f, open ? 1.0f : lockedPlayAlpha});
    }
    // Buying cannot open a track whose data is missing, so no hint points to the shop.
    setActive(tapMoreStuffTrackImgObj, !open && exists);
    return open;
}

void LvlNrInterfaceTrackBtnMnr::lockerImgSetScale(float _scale)
{
    if (trackBtnLockerImg != nullptr) {
        trackBtnLockerImg->setLocalScale({_scale, _scale, _scale});
    }
}

void LvlNrInterfaceTrackBtnMnr::lockerImgCheckScale()
{
    if (trackBtnLockerImg == nullptr) {
        return;
    }
    const float dt = scene().time().deltaTime;
    const platform::Vec3 s = trackBtnLockerImg->localScale();
    if (s.x > 1.0f) {
        trackBtnLockerImg->setLocalScale(s - platform::Vec3{2.0f * dt, 2.0f * dt, 2.0f * dt});
    } else {
        lockerImgSetScale(1.0f);
    }
}

} // namespace screens
