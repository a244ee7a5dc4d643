#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "playerdata/ShopStuff.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class Object;
class SpriteSheet;
} // namespace platform

namespace playerdata {

class PlayerData;
class ShopBlockManager;
class ShopManager;

/// One shelf of the shop: five tiles in a row that scroll as an endless carousel of the shelf's
/// items, with two arrows. Only the middle three tiles are shown and pressable; the outer two are
/// see-through buffers. The arrows cannot be pressed while tiles move. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class ShopShelfManager : public platform::Component {
  public:
    static constexpr int tileCount = 5;

    /// Gives the arrows back once every tile has stopped.
    void frame() override;

    /// Keeps the items, sheet and store, makes sure one item is active and makes the five tiles.
    void loadShelf(const std::vector<ShopStuff>& _shopStuff,
                   const platform::SpriteSheet* _spriteAtlas, PlayerData* _playerData,
                   bool _showTitleFL, ShopManager* _shopManager);
    /// `_hwMn` tiles from `blockTemplate`, `deltaX` apart around the middle; tile j shows item j,
    /// wrapped into the list.
    void makeBlocks(int _hwMn, bool _showTitleFL, ShopManager* _shopManager);
    /// Stores the first (free) item as active when no item of the shelf is.
    void checkActiveStuffBeginGame();
    /// The right arrow: the row moves one place left and later items come in.
    void nextBtn();
    /// The left arrow: the row moves one place right.
    void preBtn();
    void moveBlocks(int _dir);
    void setActiveButtons(bool _FL);
    /// True when no tile is moving.
    bool checkIfBlocksMove() const;
    /// The active item of this shelf stops being active.
    void activeOffAllStuff();
    void refreshShelf();
    void devResetBlockData();

    bool getActiveButtonsFL() const { return activeButtonsFL; }
    const std::array<ShopBlockManager*, tileCount>& getBlockMgr() const { return blockMgr; }
    const std::vector<ShopStuff>& getShopStuff() const { return shopStuff; }

    // Scene references, set by the shelf template.
    /// One tile carrying a `ShopBlockManager`.
    platform::Template blockTemplate;
    platform::Object* blocksObj = nullptr;
    platform::Object* nextBtnObj = nullptr;
    platform::Object* preBtnObj = nullptr;
    std::int32_t deltaX = 154;

  private:
    std::array<platform::Object*, tileCount> block{};
    std::array<ShopBlockManager*, tileCount> blockMgr{};
    bool activeButtonsFL = true;
    const platform::SpriteSheet* spriteAtlas = nullptr;
    std::vector<ShopStuff> shopStuff;
    PlayerData* playerData = nullptr;
};

} // namespace playerdata
