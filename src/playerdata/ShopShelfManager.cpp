/*
 * Runs one carousel row: makes its tiles, sends them sideways together and locks the arrows until
 * they stop. Loading keeps the items, settles which one is active and then creates the tiles,
 * which point into the shelf's own list. An arrow press starts the moves and locks both arrows;
 * the frame step polls the tiles and unlocks them.
 */
#include "playerdata/ShopShelfManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Selectable.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ShopBlockManager.hpp"

namespace playerdata {

void ShopShelfManager::frame()
{
    if (!activeButtonsFL && checkIfBlocksMove()) {
        setActiveButtons(true);
    }
}

void ShopShelfManager::loadShelf(const std::vector<ShopStuff>& _shopStuff,
                                 const platform::SpriteSheet* _spriteAtlas, PlayerData* _playerData,
                                 bool _showTitleFL, ShopManager* _shopManager)
{
    // The tiles get a pointer to this copy, not to the caller's list, so it has to stay in place
    // while they use it.
    shopStuff = _shopStuff;
    spriteAtlas = _spriteAtlas;
    playerData = _playerData;
    // Comes before the tiles are made, so that a default active item is already in the store when
    // they read their state.
    checkActiveStuffBeginGame();
    makeBlocks(tileCount, _showTitleFL, _shopManager);
}

void ShopShelfManager::makeBlocks(int _hwMn, bool _showTitleFL, ShopManager* _shopManager)
{
    if (!blockTemplate || shopStuff.empty()) {
        return;
    }
    platform::Object* parent = blocksObj != nullptr ? blocksObj : &object();
    const int size = static_cast<int>(shopStuff.size());
    for (int j = 0; j < _hwMn && j < tileCount; ++j) {
        platform::Object& tile =
            scene().instantiate(blockTemplate, "block" + std::to_string(j), parent);
        // Centres the row on the third tile: a spacing of 154 gives the places -308, -154, 0, 154
        // and 308.
        tile.setLocalPosition({static_cast<float>(deltaX * (j - 2)), 0.0f, 0.0f});
        // Three tracks fill the five tiles as items 0, 1, 2, 0, 1. The single subtraction relies
        // on a list of at least three items.
        const int listIndex = j < size ? j : j - size;
        auto* mgr = tile.get<ShopBlockManager>();
        block[static_cast<std::size_t>(j)] = &tile;
        blockMgr[static_cast<std::size_t>(j)] = mgr;
        if (mgr != nullptr) {
            mgr->setShopStuff(&shopStuff, listIndex, spriteAtlas, playerData, _showTitleFL,
                              _shopManager, this);
            // The outer places are see-through from the first frame on.
            mgr->checkIfShowBlock();
        }
    }
}

void ShopShelfManager::checkActiveStuffBeginGame()
{
    if (playerData == nullptr || shopStuff.empty()) {
        return;
    }
    for (const ShopStuff& stuff : shopStuff) {
        if (playerData->shopStuffGetState(stuff.stateKey()) == 2) {
            return;
        }
    }
    playerData->shopStuffSetState(shopStuff.front().stateKey(), 2);
}

void ShopShelfManager::nextBtn()
{
    moveBlocks(-1);
    setActiveButtons(false);
}

void ShopShelfManager::preBtn()
{
    moveBlocks(1);
    setActiveButtons(false);
}

void ShopShelfManager::moveBlocks(int _dir)
{
    for (ShopBlockManager* mgr : blockMgr) {
        if (mgr != nullptr) {
            // The same spacing as in the layout, so a finished move leaves the tiles on the row's
            // regular places.
            mgr->setTargetPos(_dir, deltaX);
        }
    }
}

void ShopShelfManager::setActiveButtons(bool _FL)
{
    for (platform::Object* arrow : {nextBtnObj, preBtnObj}) {
        if (auto* control = arrow != nullptr ? arrow->get<platform::Selectable>() : nullptr) {
            control->setInteractable(_FL);
        }
    }
    // Set even when an arrow is missing, because the frame step goes by this flag to decide
    // whether to poll the tiles.
    activeButtonsFL = _FL;
}

bool ShopShelfManager::checkIfBlocksMove() const
{
    for (const ShopBlockManager* mgr : blockMgr) {
        if (mgr != nullptr && mgr->getMoveFL()) {
            return false;
        }
    }
    // Also reached when there are no tiles, so an empty shelf gets its arrows back too.
    return true;
}

void ShopShelfManager::activeOffAllStuff()
{
    for (ShopBlockManager* mgr : blockMgr) {
        if (mgr != nullptr) {
            mgr->setOffIfActive();
        }
    }
}

void ShopShelfManager::refreshShelf()
{
    // Has to come first: while an active item is still stored, the check after it returns without
    // activating the first item.
    activeOffAllStuff();
    checkActiveStuffBeginGame();
    platform::Log::line("refreshShelf ...OK");
}

void ShopShelfManager::devResetBlockData()
{
    for (ShopBlockManager* mgr : blockMgr) {
        if (mgr != nullptr) {
            mgr->devResetBlockData();
        }
    }
    moveBlocks(-1);
    setActiveButtons(false);
}

} // namespace playerdata
