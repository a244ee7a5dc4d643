#include "playerdata/ShopBlockManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ShopManager.hpp"
#include "playerdata/ShopShelfManager.hpp"

#include <cmath>

namespace playerdata {

namespace {

/// The tabs slide at this many interface units a second.
constexpr float tabSpeed = 300.0f;
/// The distance a tab or the padlock travels, over which it fades.
constexpr float tabTravel = 63.0f;

// Gives null for a missing holder, so the parts fetched through it may be null and are tested
// before use.
template <class T> T* on(platform::Object* holder)
{
    return holder != nullptr ? holder->get<T>() : nullptr;
}

void show(platform::Object* holder, bool on)
{
    if (holder != nullptr) {
        holder->setActive(on);
    }
}

bool shown(const platform::Object* holder)
{
    return holder != nullptr && holder->activeSelf();
}

void place(platform::Object* holder, platform::Vec3 p)
{
    if (holder != nullptr) {
        holder->setLocalPosition(p);
    }
}

} // namespace

void ShopBlockManager::start()
{
    fetch();
    // Sets fade and pressability from the starting position, since frame updates them only during
    // a move.
    checkIfShowBlock();
}

void ShopBlockManager::fetch()
{
    buttonImage = on<platform::Image>(buttonObj);
    canvasImage = on<platform::Image>(canvasImgObj);
    tabPriseImage = on<platform::Image>(tabPriseImgObj);
    tabActiveImage = on<platform::Image>(tabActiveImgObj);
    titleImage = on<platform::Image>(titleImgObj);
    lockerImage = on<platform::Image>(lockerImgObj);
    button = on<platform::Button>(buttonObj);
    tabPriseTxt = on<platform::Text>(tabPriseTxtObj);
    tabActiveTxt = on<platform::Text>(tabActiveTxtObj);
    titleTxt = on<platform::Text>(titleTxtObj);
}

// The item this tile shows, or null without a list or with an index outside it. The pointer leads
// into the shared list, so it holds only while that list keeps its elements in place.
const ShopStuff* ShopBlockManager::item() const
{
    if (shopStuff == nullptr || listIndex < 0 || listIndex >= static_cast<int>(shopStuff->size())) {
        return nullptr;
    }
    return &(*shopStuff)[static_cast<std::size_t>(listIndex)];
}

void ShopBlockManager::setShopStuff(const std::vector<ShopStuff>* _shopStuff, int _listIndex,
                                    const platform::SpriteSheet* _spriteAtlas,
                                    PlayerData* _playerData, bool _showTitleFL,
                                    ShopManager* _shopManager, ShopShelfManager* _shopShelfManager)
{
    // The list is borrowed, not copied, so it must outlive its use by the tile. These fields are
    // set before loadShopStuff, which reads the item, the pictures and the availability through
    // them.
    shopStuff = _shopStuff;
    listIndex = _listIndex;
    spriteAtlas = _spriteAtlas;
    playerData = _playerData;
    shopManager = _shopManager;
    shopShelfManager = _shopShelfManager;
    // The tile has not started yet: its parts are fetched here already.
    fetch();
    loadShopStuff();
    if (!_showTitleFL) {
        // The title is only ever hidden here; passing true leaves it as it was.
        show(titleObj, false);
    }
    checkStuffState();
}

void ShopBlockManager::loadShopStuff()
{
    const ShopStuff* stuff = item();
    if (stuff == nullptr) {
        return;
    }
    setButtonImage(spriteAtlas != nullptr ? spriteAtlas->find(stuff->getNameImage()) : nullptr);
    // The price is written first so that "N/A" can replace it below for an item that is not
    // available.
    setPrice(stuff->getPrice());
    // Without a manager there is nobody to ask, and the item counts as available.
    const bool available = shopManager == nullptr || shopManager->stuffAvailable(*stuff);
    if (!available) {
        // The price tab says the track cannot be had rather than what it would cost.
        if (platform::Text* text =
                tabPriseTxt != nullptr ? tabPriseTxt : on<platform::Text>(tabPriseTxtObj)) {
            text->setText("N/A");
        }
    }
    setTitle(available ? stuff->getNameTitle() : "unavailable");
    checkStuffState();
}

void ShopBlockManager::setButtonImage(const platform::Sprite* _sprite)
{
    if (platform::Image* image =
            buttonImage != nullptr ? buttonImage : on<platform::Image>(buttonObj)) {
        image->setSprite(_sprite);
        // Track pictures are portrait, looks and dust styles square: each at its own size.
        image->setNativeSize();
    }
}

void ShopBlockManager::setPrice(std::int32_t _hwMn)
{
    if (platform::Text* text =
            tabPriseTxt != nullptr ? tabPriseTxt : on<platform::Text>(tabPriseTxtObj)) {
        text->setText(std::to_string(_hwMn) + "$");
    }
}

void ShopBlockManager::setTitle(const std::string& _title)
{
    if (platform::Text* text = titleTxt != nullptr ? titleTxt : on<platform::Text>(titleTxtObj)) {
        text->setText(_title);
    }
}

void ShopBlockManager::setSpriteAtlas(const platform::SpriteSheet* _spriteAtlas)
{
    spriteAtlas = _spriteAtlas;
}

std::int32_t ShopBlockManager::checkStuffState()
{
    const ShopStuff* stuff = item();
    if (stuff == nullptr || playerData == nullptr) {
        return state;
    }
    state = playerData->shopStuffGetState(stuff->stateKey());
    if (state >= 2) {
        place(tapActiveObj, tabHome);
        if (!animationActiveOnFL) {
            setAlphaImage(restAlpha(), tabActiveImage);
            setAlphaTxt(restAlpha(), tabActiveTxt);
        }
        show(tapActiveObj, true);
    } else {
        show(tapActiveObj, false);
    }
    if (state < 1) {
        // An item not bought shows its price and padlock where they rest, whatever the tile
        // showed before: a tile that slid its tabs away for a purchase may have scrolled on to
        // another item, which would otherwise look bought with its price floating above it.
        animationBuyFL = false;
        animationFL = animationActiveOnFL || animationActiveOffFL;
        place(tapPriseObj, tabHome);
        place(lockerObj, lockerHome);
        setAlphaImage(restAlpha(), tabPriseImage);
        setAlphaTxt(restAlpha(), tabPriseTxt);
        setAlphaImage(restAlpha(), lockerImage);
    }
    show(tapPriseObj, state < 1);
    show(lockerObj, state < 1);
    return state;
}

// Writes the state to the copy and the store but leaves the tabs alone, so that a caller can
// animate the change instead of having it jump.
void ShopBlockManager::setStuffState(std::int32_t _nr)
{
    state = _nr;
    if (const ShopStuff* stuff = item(); stuff != nullptr && playerData != nullptr) {
        playerData->shopStuffSetState(stuff->stateKey(), _nr);
    }
}

// Buying and activating take two presses: the first moves the state from 0 to 1, the second from 1
// to 2.
void ShopBlockManager::blockButton()
{
    const ShopStuff* stuff = item();
    if (stuff == nullptr) {
        return;
    }
    if (shopManager != nullptr && !shopManager->stuffAvailable(*stuff)) {
        return; // a track whose data could not be read is nothing to buy
    }
    // Read afresh from the store, because another tile may show the same item and have changed its
    // state.
    const std::int32_t s = checkStuffState();
    if (s == 0) {
        // The item becomes bought only when clickBlock agrees; otherwise the state stays 0 and no
        // animation starts.
        if (shopManager != nullptr && shopManager->clickBlock(*stuff)) {
            animationFL = true;
            animationBuyFL = true;
            setStuffState(1);
        }
    } else if (s == 1) {
        animationFL = true;
        animationActiveOnFL = true;
        // Cancels a slide out that is still running; with both flags set, frame would pull the tab
        // in two directions.
        animationActiveOffFL = false;
        if (shopShelfManager != nullptr) {
            // Comes while this item is still at 1, so a setOffIfActive call that reached this tile
            // would find nothing to switch off.
            shopShelfManager->activeOffAllStuff();
        }
        setStuffState(2);
        if (playerData != nullptr) {
            playerData->shopStuffSetActive(stuff->getNameType(), stuff->getNameImage());
        }
        // The tab is moved away and made transparent before it is shown, so it slides in from
        // there rather than flashing at its home place.
        place(tapActiveObj, tabAway);
        setAlphaImage(0.0f, tabActiveImage);
        setAlphaTxt(0.0f, tabActiveTxt);
        show(tapActiveObj, true);
    }
    // An active item: nothing to do.
}

// Takes the item from active back to bought. The stored state changes at once, while the tab stays
// visible until frame has slid it away and hidden it.
void ShopBlockManager::setOffIfActive()
{
    if (checkStuffState() == 2) {
        animationFL = true;
        animationActiveOffFL = true;
        setStuffState(1);
        resetTabActive();
    }
}

void ShopBlockManager::resetTabActive()
{
    place(tapActiveObj, tabHome);
    setAlphaImage(1.0f, tabActiveImage);
    setAlphaTxt(1.0f, tabActiveTxt);
}

void ShopBlockManager::setTargetPos(int _direction, std::int32_t _deltaX)
{
    deltaX = _deltaX;
    targetPos = {object().localPosition().x + static_cast<float>(_direction * _deltaX), 0.0f, 0.0f};
    moveFL = true;
    if (!animationFL) {
        // A hidden twin of a tile just pressed slides in showing what is stored now, not the
        // price it showed before the purchase.
        checkStuffState();
    }
}

bool ShopBlockManager::buttonPressable() const
{
    return button != nullptr && button->interactable();
}

bool ShopBlockManager::outsideMiddle() const
{
    const float x = object().localPosition().x;
    const auto d = static_cast<float>(deltaX);
    return x < -d || x > d;
}

float ShopBlockManager::restAlpha() const
{
    const auto d = static_cast<float>(deltaX);
    return outsideMiddle() ? 1.0f - (std::fabs(object().localPosition().x) - d) / d : 1.0f;
}

void ShopBlockManager::checkIfShowBlock()
{
    setAlphaImagesAll(restAlpha());
    if (button != nullptr) {
        button->setInteractable(!outsideMiddle());
    }
}

void ShopBlockManager::setAlphaImagesAll(float _hwMn)
{
    for (platform::Image* image :
         {buttonImage, canvasImage, tabPriseImage, tabActiveImage, titleImage, lockerImage}) {
        setAlphaImage(_hwMn, image);
    }
    for (platform::Text* text : {tabPriseTxt, titleTxt, tabActiveTxt}) {
        setAlphaTxt(_hwMn, text);
    }
}

void ShopBlockManager::setAlphaImage(float _hwMn, platform::Image* _img)
{
    // Below 0 draws as nothing, as 0 does.
    if (_img != nullptr) {
        _img->setColor({1.0f, 1.0f, 1.0f, _hwMn});
    }
}

void ShopBlockManager::setAlphaTxt(float _hwMn, platform::Text* _txt)
{
    if (_txt != nullptr) {
        _txt->setColor({1.0f, 1.0f, 1.0f, _hwMn});
    }
}

void ShopBlockManager::loopPositionStuffOnList(int _dir, int _shelfSize)
{
    if (shopStuff == nullptr || shopStuff->empty()) {
        return;
    }
    const int size = static_cast<int>(shopStuff->size());
    listIndex += _dir * _shelfSize;
    // Loops rather than a single correction, because the shelf may be longer than the list: with 2
    // items, index 0 and a jump of -5, the index goes -5, -3, -1, 1.
    while (listIndex < 0) {
        listIndex += size;
    }
    while (listIndex >= size) {
        listIndex -= size;
    }
    loadShopStuff();
}

// Puts the tile back to its unsold look and stores state 0, dropping any running animation so that
// frame does not go on moving the parts.
void ShopBlockManager::devResetBlockData()
{
    setStuffState(0);
    place(tapPriseObj, tabHome);
    setAlphaImage(1.0f, tabPriseImage);
    setAlphaTxt(1.0f, tabPriseTxt);
    place(lockerObj, lockerHome);
    setAlphaImage(1.0f, lockerImage);
    animationFL = false;
    animationBuyFL = false;
    animationActiveOnFL = false;
    animationActiveOffFL = false;
    show(tapPriseObj, true);
    show(tapActiveObj, false);
    resetTabActive();
    // A free item goes back to active instead of unsold. The checkStuffState call at the end then
    // shows the parts for whichever state was stored.
    if (const ShopStuff* stuff = item(); stuff != nullptr && stuff->getPrice() == 0) {
        setStuffState(2);
    }
    checkStuffState();
}

// Moves the active tab one step towards `target` and returns true on arrival. The caller must have
// made sure that tapActiveObj is not null.
bool ShopBlockManager::slideActiveTab(platform::Vec3 target, float distance)
{
    const bool there = moveTowards(*tapActiveObj, target, distance);
    // The tab fades in as it comes down out of its hiding place, and shows nothing on a tile
    // that cannot be pressed (out at the shelf's ends).
    const float a =
        buttonPressable() ? (tabAway.y - tapActiveObj->localPosition().y) / tabTravel : 0.0f;
    setAlphaImage(a, tabActiveImage);
    setAlphaTxt(a, tabActiveTxt);
    return there;
}

bool ShopBlockManager::moveTowards(platform::Object& o, platform::Vec3 target, float distance)
{
    const platform::Vec3 p = o.localPosition();
    const platform::Vec3 gap = target - p;
    const float length = gap.length();
    // Snapping to the target avoids overshoot and makes the positions exactly equal, which ends
    // the carousel move in frame. It also catches a zero gap before the division below.
    if (length <= distance) {
        o.setLocalPosition(target);
        return true;
    }
    // Covers the fraction distance / length of the gap: 4 units of a gap of 10 move the object 0.4
    // of the way.
    o.setLocalPosition(p + gap * (distance / length));
    return false;
}

void ShopBlockManager::frame()
{
    const float dt = scene().time().deltaTime;

    // 1. The carousel move.
    if (moveFL) {
        checkIfShowBlock();
        if (object().localPosition() != targetPos) {
            moveTowards(object(), targetPos, step * dt);
        } else {
            moveFL = false;
            const float x = object().localPosition().x;
            const auto d = static_cast<float>(deltaX);
            if (x > 2.0f * d) {
                object().setLocalPosition({-2.0f * d, 0.0f, 0.0f});
                loopPositionStuffOnList(-1, ShopShelfManager::tileCount);
            } else if (x < -2.0f * d) {
                object().setLocalPosition({2.0f * d, 0.0f, 0.0f});
                loopPositionStuffOnList(1, ShopShelfManager::tileCount);
            } else if (!animationFL) {
                // A tile that comes into view shows its item's state as stored now: another
                // tile may have bought or activated the same item while this one was hidden.
                checkStuffState();
            }
        }
    }

    // 2. The tab animations.
    if (animationFL) {
        const float travel = tabSpeed * dt;
        if (animationBuyFL) {
            bool tabThere = true;
            bool lockerThere = true;
            if (tapPriseObj != nullptr) {
                tabThere = moveTowards(*tapPriseObj, tabAway, travel);
                const float a = (tabAway.y - tapPriseObj->localPosition().y) / tabTravel;
                setAlphaImage(a, tabPriseImage);
                setAlphaTxt(a, tabPriseTxt);
            }
            if (lockerObj != nullptr) {
                lockerThere = moveTowards(*lockerObj, lockerAway, travel);
                setAlphaImage((lockerObj->localPosition().x - lockerAway.x) / tabTravel,
                              lockerImage);
            }
            if (tabThere && lockerThere) {
                animationFL = false;
                animationBuyFL = false;
                // Faded out and away: the bought item shows no price, also not when the tile
                // fades its parts on the next scroll.
                show(tapPriseObj, false);
                show(lockerObj, false);
            }
        }
        if (animationActiveOnFL && tapActiveObj != nullptr) {
            if (slideActiveTab(tabHome, travel)) {
                animationActiveOnFL = false;
                animationFL = false;
            }
        }
        if (animationActiveOffFL && tapActiveObj != nullptr) {
            if (slideActiveTab(tabAway, travel)) {
                animationActiveOffFL = false;
                animationFL = false;
                show(tapActiveObj, false);
            }
        }
    }

    // 3. An active tab left over on an item that is no longer active rises out.
    if (shown(tapActiveObj) && state <= 1 && !animationFL) {
        animationFL = true;
        animationActiveOffFL = true;
        setStuffState(1);
        resetTabActive();
    }
}

} // namespace playerdata
