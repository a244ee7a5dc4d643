/*
 * Builds the level screen's shop and track picker as trees of objects and points their components
 * at them. The shop's manager gets a shelf template, which itself carries a tile template; both
 * are closures that fill a root whenever they are run, so shelves and tiles can be made later than
 * the screen. The shop's sheet may be absent, and each lookup in it then gives a null sprite.
 * Click handlers hold references to components, which therefore have to live as long as their
 * buttons. wireShop comes last, when the objects whose pointers it stores exist.
 */
#include "scene/ScreenShop.hpp"

#include "engine/core/Scene.hpp"
#include "engine/render/Assets.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "playerdata/ShopBlockManager.hpp"
#include "playerdata/ShopManager.hpp"
#include "playerdata/ShopShelfManager.hpp"
#include "scene/ScreenKit.hpp"
#include "scenery/AudioClipsManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/LvlNrInterfaceTrackBtnMnr.hpp"

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

/// Texts on the tiles' tabs and ribbons: white with the dark outline, so they fade as white.
TextStyle tileText(int size, platform::Vec2 box)
{
    // The style is a copy, so each text gets its own box without changing the shared headline.
    TextStyle style = headline(size);
    style.box = box;
    return style;
}

/// One tile: its background, the item's picture as the button, the title ribbon, the padlock,
/// the price tab and the active tab, in drawing order, with the tile's component wired to them.
platform::Template blockTemplate(const ScreenContext& context, const platform::SpriteSheet* shop)
{
    // The closure captures this pointer and the sheet by value and not the context, which is only
    // a reference here and may be gone by the time a tile is made.
    scenery::AudioClipsManager* sounds = context.sounds;
    return [shop, sounds](platform::Object& root) {
        auto& tile = root.add<playerdata::ShopBlockManager>();
        // Turns a missing sheet into a null sprite, so the tile's whole object tree is built and
        // its fields are set either way.
        const auto sprite = [shop](const char* name) {
            return shop != nullptr ? shop->find(name) : nullptr;
        };
        platform::Object& canvas = addGroup(root, "canvas");
        tile.canvasObj = &canvas;
        tile.canvasImgObj = &addImage(canvas, "canvasImg", sprite("shopTile"), {}).object();

        // Starts without a sprite, because the template does not know which item the tile will
        // show; the picture is set later through buttonObj. The handler refers to the tile
        // component, which sits on the same root as the button.
        platform::Button& button = addButton(root, "button", nullptr, {0.0f, 8.0f, 0.0f}, sounds,
                                             [&tile] { tile.blockButton(); });
        // The whole tile takes the touch, not only the picture.
        button.setSize({146.0f, 220.0f});
        tile.buttonObj = &button.object();

        platform::Object& title = addGroup(root, "title", {0.0f, -86.0f, 0.0f});
        tile.titleObj = &title;
        tile.titleImgObj = &addImage(title, "titleImg", sprite("titlePlate"), {}).object();
        // The ribbon's face is narrower than the plate: the longest look's name shrinks a
        // little rather than run over the ribbon's outline.
        platform::Text& titleText =
            addText(title, "titleTxt", "", {0.0f, 1.0f, 0.0f}, tileText(22, {106.0f, 34.0f}));
        // The text starts at size 22 in a box 106 wide, and 16 is the lower bound for that
        // shrinking.
        titleText.setFitFloor(16);
        tile.titleTxtObj = &titleText.object();

        // The padlock and the two tabs take their places from constants of the tile's component,
        // so the builder and the component share one value for each resting place.
        platform::Object& locker =
            addGroup(root, "locker", playerdata::ShopBlockManager::lockerHome);
        tile.lockerObj = &locker;
        tile.lockerImgObj = &addImage(locker, "lockerImg", sprite("shopLock"), {}).object();

        platform::Object& prise = addGroup(root, "tapPrise", playerdata::ShopBlockManager::tabHome);
        tile.tapPriseObj = &prise;
        tile.tabPriseImgObj = &addImage(prise, "tabPriseImg", sprite("tabPrice"), {}).object();
        tile.tabPriseTxtObj =
            &addText(prise, "tabPriseTxt", "", {0.0f, 1.0f, 0.0f}, tileText(22, {90.0f, 34.0f}))
                 .object();

        platform::Object& active =
            addGroup(root, "tapActive", playerdata::ShopBlockManager::tabHome);
        tile.tapActiveObj = &active;
        tile.tabActiveImgObj = &addImage(active, "tabActiveImg", sprite("tabActive"), {}).object();
        tile.tabActiveTxtObj = &addText(active, "tabActiveTxt", "ACTIVE", {0.0f, 1.0f, 0.0f},
                                        tileText(20, {90.0f, 34.0f}))
                                    .object();
        // Both tabs lie on the same spot, tabHome, so this one starts off and the price tab is the
        // one that shows until they are switched.
        active.setActive(false);
    };
}

/// One shelf: the plank the tiles stand on, the row of tiles and the two arrows on top.
platform::Template shelfTemplate(const ScreenContext& context, const platform::SpriteSheet* shop)
{
    scenery::AudioClipsManager* sounds = context.sounds;
    // Made once, copied into the closure and from there into each shelf, so all shelves build
    // their tiles from one recipe.
    platform::Template block = blockTemplate(context, shop);
    return [shop, sounds, block](platform::Object& root) {
        auto& shelf = root.add<playerdata::ShopShelfManager>();
        shelf.blockTemplate = block;
        addImage(root, "shelfPlank", shop != nullptr ? shop->find("shelfPlank") : nullptr,
                 {0.0f, -104.0f, 0.0f});
        // Empty at this point: no tile is made here, the shelf only receives the template and the
        // group for the row. It is added before the arrows so that they lie over it.
        shelf.blocksObj = &addGroup(root, "blocks");
        shelf.preBtnObj =
            &addButton(root, "shelfPreBtn", shop != nullptr ? shop->find("shelfPrevious") : nullptr,
                       {-318.0f, 8.0f, 0.0f}, sounds, [&shelf] { shelf.preBtn(); })
                 .object();
        shelf.nextBtnObj =
            &addButton(root, "shelfNextBtn", shop != nullptr ? shop->find("shelfNext") : nullptr,
                       {318.0f, 8.0f, 0.0f}, sounds, [&shelf] { shelf.nextBtn(); })
                 .object();
    };
}

} // namespace

// The image goes under the given root and not under the shop's own object. Its place in the
// drawing order is thus independent of the shop's, and wireShop has to hand it to the manager.
platform::Object& buildShopBackground(const ScreenContext& context, platform::Object& root)
{
    const platform::SpriteSheet* shop = context.scene.assets().sheet("shop");
    platform::Image& background =
        addImage(root, "backgroundShop", shop != nullptr ? shop->find("shopBackground") : nullptr,
                 {}, backdropZoom);
    // Needs its own switch, since turning the shop's holder on or off does not reach an object
    // outside it.
    background.object().setActive(false);
    return background.object();
}

// The manager gets its atlases, template and callbacks here and its links to the level's objects
// later, from wireShop. The callbacks keep a reference to the level manager, which has to outlive
// the shop; the level manager in turn gets a pointer to the holder, so each side can reach the
// other.
platform::Object& buildShop(const ScreenContext& context, platform::Object& root,
                            screens::LvlNrInterfaceManager& level)
{
    const platform::SpriteSheet* shop = context.scene.assets().sheet("shop");
    platform::Object& holder = addGroup(root, "ShopInterface");
    auto& manager = holder.add<playerdata::ShopManager>();
    // One sheet serves all three atlases, so they are null together when it is absent.
    manager.trackAtlas = shop;
    manager.lookAtlas = shop;
    manager.smokeAtlas = shop;
    manager.shelfTemplate = shelfTemplate(context, shop);
    manager.PlayerDataObj = context.refs.playerDataObj;
    manager.animatorMoneyNoEnoughStart = [&level] { level.animatorMoneyNoEnoughStart(); };
    manager.refreshTextMoney = [&level] { level.refreshTextMoney(); };
    // The shop's sign under the awning's lights.
    TextStyle sign = headline(76);
    sign.color = sun;
    sign.box = {600.0f, 100.0f};
    addText(holder, "shopTitle", "SHOP", {0.0f, 350.0f, 0.0f}, sign);
    level.shopObj = &holder;
    holder.setActive(false);
    return holder;
}

platform::Object& buildTrackPicker(const ScreenContext& context, platform::Object& parent,
                                   Vec3 position, screens::LvlNrInterfaceManager& level)
{
    // The click handler is left empty for now: the component it has to call is added to this
    // button's own object, which does not exist before this call.
    platform::Button& button =
        addButton(parent, "trackBtn", context.ui->find("track01"), position, context.sounds, {});
    platform::Object& picker = button.object();
    auto& manager = picker.add<screens::LvlNrInterfaceTrackBtnMnr>();
    // Set once the manager exists. The handler plays the click itself, and without a sound manager
    // the press still reaches trackBtn.
    button.setOnClick([&manager, sounds = context.sounds] {
        if (sounds != nullptr) {
            sounds->playClick01();
        }
        manager.trackBtn();
    });
    manager.lvlNrInterfaceObj = &level.object();
    manager.trackImgAtlas = context.ui;

    // "TRACK 2" on a pill under the picture.
    platform::Object& caption = addGroup(picker, "trackCaption", {0.0f, -138.0f, 0.0f});
    addImage(caption, "trackCaptionPill", context.ui->find("hudPill"), {}, 0.75f);
    TextStyle label = headline(30);
    label.box = {120.0f, 44.0f};
    // Word and number are two texts because they differ in size and colour, and because the
    // manager is given only the number to rewrite.
    addText(caption, "trackCaptionText", "TRACK", {-22.0f, 0.0f, 0.0f}, label);
    TextStyle number = headline(40);
    number.color = sun;
    number.box = {50.0f, 52.0f};
    manager.textNrTrack =
        &addText(caption, "textNrTrack", "1", {60.0f, 2.0f, 0.0f}, number).object();

    manager.trackBtnLockerImg =
        &addImage(picker, "trackBtnLockerImg", context.ui->find("trackLocker"), {0.0f, 26.0f, 0.0f})
             .object();
    // The picker starts out as an unlocked first track: picture track01, number 1, locker and hint
    // both off.
    manager.trackBtnLockerImg->setActive(false);

    // The hint: "the banana has the shop": the rider figure and the shop's trolley in a bubble.
    platform::Object& hint = addGroup(picker, "tapMoreStuffTrackImg", trackHintHome);
    // Added first, so that the figure at x -30 and the trolley at x 32 lie on the bubble.
    addImage(hint, "tapMoreStuffTrackBubble", context.ui->find("hintBubble"), {}, 0.5f);
    addImage(hint, "tapMoreStuffTrackBumni", context.ui->find("look01"), {-30.0f, 5.0f, 0.0f},
             0.22f);
    addImage(hint, "tapMoreStuffTrackIcon", context.ui->find("btnShop"), {32.0f, 5.0f, 0.0f}, 0.4f);
    hint.setActive(false);
    manager.tapMoreStuffTrackImgObj = &hint;

    level.trackBtnObj = &picker;
    return picker;
}

// Gives the shop the objects it swaps out. Only pointers are stored and nothing is owned, so the
// shop, its background and the level's content have to be built before this call and stay alive
// while the shop is used. A field left null in the content is passed on as null.
void wireShop(platform::Object& shop, platform::Object& shopBackground, const LevelContent& content)
{
    auto* manager = shop.get<playerdata::ShopManager>();
    // An object that carries no shop manager is left unchanged.
    if (manager == nullptr) {
        return;
    }
    manager->backgroundShopImgObj = &shopBackground;
    manager->backgroundLvlInterfaceImgObj = content.background;
    manager->bumniImgObj = content.bumniBtn;
    manager->upgradesObj = content.upgrades;
    manager->nrLvlObj = content.nrLvl;
    manager->playBtnObj = content.playBtn;
    manager->tapForLvlInfoImageObj = content.tapForLvlInfo;
    manager->tapBumniForMoreStuffImageObj = content.tapBumniForMoreStuff;
    manager->trackBtnObj = content.trackBtn;
    manager->statisticsBtnObj = content.statisticsBtn;
}

} // namespace scene::screenparts
