/*
 * Builds the item lists and the shelves, switches between level and shop content, and takes
 * payment for purchases. Start fills the lists first and then instantiates the shelves; each shelf
 * copies its list and is handed this manager. A reset goes through the existing shelves, destroys
 * them and runs start again.
 */
#include "playerdata/ShopManager.hpp"

#include "engine/core/Object.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ShopShelfManager.hpp"

namespace playerdata {

namespace {

// Holders are optional: one left unwired is skipped.
void show(platform::Object* holder, bool on)
{
    if (holder != nullptr) {
        holder->setActive(on);
    }
}

} // namespace

void ShopManager::start()
{
    // A pointer already found is kept when a reset runs start again.
    if (playerData == nullptr && PlayerDataObj != nullptr) {
        playerData = PlayerDataObj->get<PlayerData>();
    }
    makeShelfs();
    // The bottom shelf's tiles and arrow end above the level screen's trophy-map button, which
    // stays in the shop's bottom corner.
    shelfTrackObj = makeShelf("shelfTrack", {0.0f, 170.0f, 0.0f}, shelfTrack, trackAtlas, false);
    shelfLookObj = makeShelf("shelfLook", {0.0f, -94.0f, 0.0f}, shelfLook, lookAtlas, true);
    shelfSmokeObj = makeShelf("shelfSmoke", {0.0f, -358.0f, 0.0f}, shelfSmoke, smokeAtlas, true);
}

platform::Object* ShopManager::makeShelf(const char* name, platform::Vec3 position,
                                         const std::vector<ShopStuff>& items,
                                         const platform::SpriteSheet* atlas, bool showTitle)
{
    if (!shelfTemplate) {
        return nullptr;
    }
    platform::Object& shelf = scene().instantiate(shelfTemplate, name, &object());
    shelf.setLocalPosition(position);
    if (auto* mgr = shelf.get<ShopShelfManager>()) {
        mgr->loadShelf(items, atlas, playerData, showTitle, this);
    }
    return &shelf;
}

void ShopManager::makeShelfs()
{
    makeShelfTrack();
    makeShelfLook();
    makeShelfSmoke();
}

namespace {

/// The catalogue's items of one kind, in shelf order.
std::vector<ShopStuff> shelfOf(ShopKind kind)
{
    // A fresh list on each call, so filling the shelves again after a reset replaces the items
    // instead of doubling them.
    std::vector<ShopStuff> shelf;
    for (const CatalogueItem& item : shopCatalogue()) {
        if (item.kind == kind) {
            shelf.emplace_back(item);
        }
    }
    return shelf;
}

} // namespace

void ShopManager::makeShelfTrack()
{
    shelfTrack = shelfOf(ShopKind::Track);
}

void ShopManager::makeShelfLook()
{
    shelfLook = shelfOf(ShopKind::Look);
}

void ShopManager::makeShelfSmoke()
{
    shelfSmoke = shelfOf(ShopKind::Dust);
}

void ShopManager::setOnLvlInterfaceStuff(bool _FL)
{
    for (platform::Object* o :
         {backgroundLvlInterfaceImgObj, bumniImgObj, upgradesObj, nrLvlObj, playBtnObj,
          tapForLvlInfoImageObj, tapBumniForMoreStuffImageObj, trackBtnObj, statisticsBtnObj}) {
        show(o, _FL);
    }
    for (platform::Object* o : moreLvlInterfaceObjs) {
        show(o, _FL);
    }
    setOnShopStuff(!_FL);
}

void ShopManager::setOnShopStuff(bool _FL)
{
    show(backgroundShopImgObj, _FL);
    object().setActive(_FL);
}

void ShopManager::bumniShopBtn(bool _FL)
{
    setOnLvlInterfaceStuff(_FL);
}

bool ShopManager::clickBlock(const ShopStuff& _shopStuff)
{
    if (playerData == nullptr) {
        return false;
    }
    // Checked before anything is taken: 750 buys an item priced 750, while 749 runs the warning
    // and leaves the money alone.
    if (playerData->getMoney() < _shopStuff.getPrice()) {
        if (animatorMoneyNoEnoughStart) {
            animatorMoneyNoEnoughStart();
        }
        return false;
    }
    // Just the money changes here; the item's stored state is not written.
    playerData->takeMoney(_shopStuff.getPrice());
    // Runs after the deduction, so that the text can pick up the new amount.
    if (refreshTextMoney) {
        refreshTextMoney();
    }
    return true;
}

void ShopManager::devResetBlockData()
{
    for (platform::Object* shelf : {shelfTrackObj, shelfLookObj, shelfSmokeObj}) {
        if (shelf == nullptr) {
            continue;
        }
        // The reset works through the shelf's tiles, so it has to come before the shelf is
        // destroyed.
        if (auto* mgr = shelf->get<ShopShelfManager>()) {
            mgr->devResetBlockData();
        }
        scene().destroy(*shelf);
    }
    shelfTrackObj = shelfLookObj = shelfSmokeObj = nullptr;
    start();
}

bool ShopManager::stuffAvailable(const ShopStuff& _shopStuff) const
{
    // Without a callback, or for a look or dust style, the item counts as available. The type test
    // also keeps other inventory numbers away from trackOf: 1002 is passed on as track 1.
    if (!trackAvailable || _shopStuff.getNameType() != "track") {
        return true;
    }
    return trackAvailable(trackOf(_shopStuff.getInvNr()));
}

} // namespace playerdata
