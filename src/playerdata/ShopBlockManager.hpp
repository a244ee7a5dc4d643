#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "playerdata/ShopStuff.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Button;
class Image;
class Object;
class Sprite;
class SpriteSheet;
class Text;
} // namespace platform

namespace playerdata {

class PlayerData;
class ShopManager;
class ShopShelfManager;

/// One tile of a shop shelf: the item's picture as a button, its title, and by the item's stored
/// state a price tab with a padlock (not bought), nothing more (bought) or the active tab
/// (active). A press buys the item or makes it the active one of its kind. The tile also does
/// its part of the carousel: it slides to its target, fades with its distance from the middle,
/// and when it leaves one end of the row it jumps to the other end with the item five places on.
/// Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class ShopBlockManager : public platform::Component {
  public:
    /// Price tab and padlock places at rest and after a purchase; active tab shown and away.
    static constexpr platform::Vec3 tabHome{-30.0f, 37.0f, 0.0f};
    static constexpr platform::Vec3 tabAway{-30.0f, 100.0f, 0.0f};
    static constexpr platform::Vec3 lockerHome{-34.0f, -6.0f, 0.0f};
    static constexpr platform::Vec3 lockerAway{-97.0f, -6.0f, 0.0f};

    /// Fetches the images, button and texts, and fades by position.
    void start() override;
    /// The move, then the tab animations, then the clean-up of a stale active tab.
    void frame() override;
    /// The carousel and the tabs move in the frames until they arrive.
    bool needsFrames() const override { return moveFL || animationFL; }

    /// Keeps the references and the list index and shows the item; called by the shelf right
    /// after making the tile, before it has started.
    void setShopStuff(const std::vector<ShopStuff>* _shopStuff, int _listIndex,
                      const platform::SpriteSheet* _spriteAtlas, PlayerData* _playerData,
                      bool _showTitleFL, ShopManager* _shopManager,
                      ShopShelfManager* _shopShelfManager);
    /// Picture, price and title of the item at `listIndex`, then its state.
    void loadShopStuff();
    void setButtonImage(const platform::Sprite* _sprite);
    /// "1000$".
    void setPrice(std::int32_t _hwMn);
    void setTitle(const std::string& _title);
    void setSpriteAtlas(const platform::SpriteSheet* _spriteAtlas);
    /// Reads the item's stored state and shows the tabs for it; returns the state.
    std::int32_t checkStuffState();
    /// Keeps and stores the item's state.
    void setStuffState(std::int32_t _nr);
    /// The tile's press: buys a not-bought item, activates a bought one, ignores an active one.
    void blockButton();
    /// An active item becomes merely bought; its tab rises out.
    void setOffIfActive();
    /// The active tab in place, fully opaque.
    void resetTabActive();
    /// Starts a move of `_direction` × `_deltaX` along the row.
    void setTargetPos(int _direction, std::int32_t _deltaX);
    bool getMoveFL() const { return moveFL; }
    /// Fade by position: the middle three places are opaque and pressable, the outer ones fade
    /// out to nothing at twice the spacing and cannot be pressed.
    void checkIfShowBlock();
    /// Alpha on the six images and the three texts.
    void setAlphaImagesAll(float _hwMn);
    static void setAlphaImage(float _hwMn, platform::Image* _img);
    static void setAlphaTxt(float _hwMn, platform::Text* _txt);
    /// Moves the list index `_dir` × `_shelfSize` places on, wrapped into the list, and shows it.
    void loopPositionStuffOnList(int _dir, int _shelfSize);
    /// The item back to not bought (active if free), tabs and padlock back in place.
    void devResetBlockData();

    int getListIndex() const { return listIndex; }
    std::int32_t getState() const { return state; }
    bool getAnimationFL() const { return animationFL; }
    /// The item the tile shows; nullptr before `setShopStuff`.
    const ShopStuff* item() const;

    // Parts of the tile, set by the tile template.
    platform::Object* buttonObj = nullptr;
    platform::Object* canvasObj = nullptr;
    platform::Object* tapPriseObj = nullptr;
    platform::Object* tapActiveObj = nullptr;
    platform::Object* titleObj = nullptr;
    platform::Object* lockerObj = nullptr;
    platform::Object* canvasImgObj = nullptr;
    platform::Object* tabPriseImgObj = nullptr;
    platform::Object* tabActiveImgObj = nullptr;
    platform::Object* titleImgObj = nullptr;
    platform::Object* lockerImgObj = nullptr;
    platform::Object* tabPriseTxtObj = nullptr;
    platform::Object* titleTxtObj = nullptr;
    platform::Object* tabActiveTxtObj = nullptr;

  private:
    void fetch();
    bool buttonPressable() const;
    /// Whether the tile stands beyond the middle three places, where it fades and cannot be
    /// pressed.
    bool outsideMiddle() const;
    /// The alpha of every part of the tile at rest at its place: 1 in the middle, fading out
    /// towards the shelf's ends.
    float restAlpha() const;
    /// Moves `o` straight towards `target` by at most `distance`; true once it is there.
    static bool moveTowards(platform::Object& o, platform::Vec3 target, float distance);
    /// One step of the active tab towards `target`, its fade following; true once there.
    bool slideActiveTab(platform::Vec3 target, float distance);

    platform::Vec3 targetPos{};
    bool moveFL = false;
    bool animationFL = false;
    bool animationBuyFL = false;
    bool animationActiveOnFL = false;
    bool animationActiveOffFL = false;
    float step = 1000.0f;
    std::int32_t deltaX = 154;

    platform::Image* buttonImage = nullptr;
    platform::Image* canvasImage = nullptr;
    platform::Image* tabPriseImage = nullptr;
    platform::Image* tabActiveImage = nullptr;
    platform::Image* titleImage = nullptr;
    platform::Image* lockerImage = nullptr;
    platform::Button* button = nullptr;
    platform::Text* tabPriseTxt = nullptr;
    platform::Text* tabActiveTxt = nullptr;
    platform::Text* titleTxt = nullptr;

    const std::vector<ShopStuff>* shopStuff = nullptr;
    int listIndex = 0;
    const platform::SpriteSheet* spriteAtlas = nullptr;
    PlayerData* playerData = nullptr;
    std::int32_t state = 0;
    ShopManager* shopManager = nullptr;
    ShopShelfManager* shopShelfManager = nullptr;
};

} // namespace playerdata
