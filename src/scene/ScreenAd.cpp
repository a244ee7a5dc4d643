/*
 * Builds the screen that shows a promoted shop item: a badge and buttons on top, a stage with
 * three alternative shows, captions, a progress bar and a pause cover. `buildAdInterface` creates
 * the card's manager first, then passes it to three helpers that build the widgets and store
 * pointers to them in it. Pictures and texts that depend on the item start empty, since only the
 * frame is fixed here. The order of calls matters twice: later children lie over earlier ones, and
 * the Esc control copies button pointers that the top strip must already have set. The finished
 * card is left switched off and handed back through `context.refs`.
 */
#include "content/SynthClips.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Assets.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/AdvManager.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "scenery/AudioClipsManager.hpp"
#include "screens/AdInterfaceManager.hpp"

#include <string>

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

/// The night-purple of the card behind the shop's backdrop, and the bar's groove.
constexpr platform::Color night{0.13f, 0.07f, 0.24f, 1.0f};
constexpr platform::Color groove{0.09f, 0.05f, 0.16f, 0.85f};
// Shared by the stage and the pause cover. Both are 470 x 600 around this point, so moving it
// keeps the cover exactly over the stage.
constexpr Vec3 stageAt{0.0f, 60.0f, 0.0f};
constexpr float barY = -520.0f;
// Full length of the progress fill. The groove is drawn from the same number and the manager
// receives it as `progressWidth`, so the three stay in step.
constexpr float barWidth = 560.0f;

/// Top strip: the "AD" badge with the reward countdown, and the skip and close controls.
void buildTopStrip(const ScreenContext& context, platform::Object& root,
                   screens::AdInterfaceManager& card)
{
    // The pill and its texts are placed relative to this group: "AD" at -82 lands at x = -215 - 82
    // = -297 on the screen.
    platform::Object& badge = addGroup(root, "adBadge", {-215.0f, 575.0f, 0.0f});
    addImage(badge, "adBadgeArt", context.ui->find("hudPill"), {}, 1.0f).setSize({250.0f, 70.0f});
    TextStyle adStyle = headline(30);
    adStyle.color = sun;
    adStyle.box = {70.0f, 50.0f};
    addText(badge, "adBadgeText", "AD", {-82.0f, 0.0f, 0.0f}, adStyle);
    TextStyle countdown = headline(24);
    countdown.box = {165.0f, 44.0f};
    card.countdownTextObj =
        &addText(badge, "adCountdown", "", {32.0f, 0.0f, 0.0f}, countdown).object();

    // The handler keeps a reference to `card`, which sits on `root`, the button's own parent, so
    // the manager must stay there for as long as the button can be pressed.
    platform::Button& skip =
        addButton(root, "adSkipBtn", context.ui->find("buttonSmallBlue"), {255.0f, 575.0f, 0.0f},
                  context.sounds, [&card] { card.skipBtn(); });
    // The label is a child and shrinks with the button, so its size of 40 shows as about 32.
    skip.object().setLocalScale(uniform(0.8f));
    addText(skip.object(), "adSkipText", "SKIP  >", {0.0f, 3.0f, 0.0f}, headline(40));
    card.skipBtnObj = &skip.object();

    // Takes nearly the same corner as the skip button, so it starts hidden and the two don't
    // overlap at the outset.
    platform::Button& close =
        addButton(root, "adCloseBtn", context.ui->find("btnClose"), {285.0f, 570.0f, 0.0f},
                  context.sounds, [&card] { card.closeBtn(); });
    close.object().setActive(false);
    card.closeBtnObj = &close.object();
}

/// The stage: a cream card on which the promoted item moves. One show per kind of item.
void buildStage(const ScreenContext& context, platform::Object& root,
                screens::AdInterfaceManager& card)
{
    const platform::Assets& assets = context.scene.assets();
    platform::Object& stage = addGroup(root, "adStage", stageAt);
    card.stageObj = &stage;
    addImage(stage, "adStageArt", context.ui->find("panelTall"), {}).setSize({470.0f, 600.0f});

    platform::Object& track = addGroup(stage, "adTrackShow");
    card.trackShowObj = &track;
    // The road is 259.2 x 460.8 (a 720 x 1280 picture at 0.36). The 14 extra units leave an ink
    // rim of 7 on every side, and both sizes must change together.
    addRect(track, "adTrackFrame", ink, {720.0f * 0.36f + 14.0f, 1280.0f * 0.36f + 14.0f})
        .setRaycastTarget(false);
    platform::Image& road = addImage(track, "adTrackRoad", nullptr, {});
    road.setSize({720.0f * 0.36f, 1280.0f * 0.36f});
    card.trackRoadObj = &road.object();
    // A child of the road, not of the show, so its position counts from the road's centre and it
    // moves along with the road.
    platform::Image& trackRider = addImage(road.object(), "adTrackRider", nullptr, {});
    trackRider.setSize({26.0f, 47.0f});
    card.trackRiderObj = &trackRider.object();

    platform::Object& look = addGroup(stage, "adLookShow");
    card.lookShowObj = &look;
    // Added before the portrait and the rider so that the stars lie behind them.
    for (int i = 0; i < 6; ++i) {
        platform::Image& star =
            addImage(look, "adLookStar" + std::to_string(i), context.ui->find("iconStar"), {});
        card.lookSparkles.push_back(&star.object());
    }
    platform::Image& portrait = addImage(look, "adLookPortrait", nullptr, {});
    portrait.setSize({240.0f, 240.0f});
    card.lookPortraitObj = &portrait.object();
    platform::Image& lookRider = addImage(look, "adLookRider", nullptr, {});
    lookRider.setSize({50.0f, 90.0f});
    card.lookRiderObj = &lookRider.object();

    platform::Object& dust = addGroup(stage, "adDustShow");
    card.dustShowObj = &dust;
    // A night road, so the light dust shows as it does on the tracks.
    addRect(dust, "adDustRoadEdge", ink, {424.0f, 554.0f}).setRaycastTarget(false);
    addRect(dust, "adDustRoad", {0.24f, 0.22f, 0.3f, 1.0f}, {410.0f, 540.0f})
        .setRaycastTarget(false);
    platform::Image& icon = addImage(dust, "adDustIcon", nullptr, {150.0f, 215.0f, 0.0f}, 0.8f);
    icon.setSize({120.0f, 120.0f});
    card.dustIconObj = &icon.object();
    // The puffs come before the rider so that he is drawn over his own dust. The list keeps them
    // in creation order, 0 to 13.
    for (int i = 0; i < 14; ++i) {
        platform::Image& puff = addImage(dust, "adDustPuff" + std::to_string(i), nullptr, {});
        puff.setSize({58.0f, 58.0f});
        // The player's own dust colour, as it comes off the rider in a race.
        puff.setColor({1.0f, 0.9f, 0.25f, 1.0f});
        card.dustPuffs.push_back(&puff.object());
    }
    platform::Image& dustRider = addImage(dust, "adDustRider", nullptr, {});
    dustRider.setSize({50.0f, 90.0f});
    card.dustRiderObj = &dustRider.object();

    // Borrowed pointers: the sheets belong to the assets, which have to outlive the card.
    card.uiSheet = context.ui;
    card.looksSheet = assets.sheet("looks");
    card.particlesSheet = assets.sheet("particles");
    card.roadsSheet = assets.sheet("roads");
    card.shopSheet = assets.sheet("shop");
}

/// Under the stage: the item's name, its line, the price and where to get it; at the bottom the
/// progress bar.
void buildCaption(const ScreenContext& context, platform::Object& root,
                  screens::AdInterfaceManager& card)
{
    TextStyle kind = headline(38);
    kind.color = sun;
    card.kindTextObj = &addText(root, "adKind", "", {0.0f, 455.0f, 0.0f}, kind).object();
    TextStyle name = headline(76);
    name.box = {660.0f, 96.0f};
    card.nameTextObj = &addText(root, "adItemName", "", {0.0f, 385.0f, 0.0f}, name).object();

    TextStyle line = headline(34);
    line.box = {660.0f, 50.0f};
    card.lineTextObj = &addText(root, "adItemLine", "", {0.0f, -290.0f, 0.0f}, line).object();

    platform::Object& price = addGroup(root, "adPricePlate", {0.0f, -375.0f, 0.0f});
    addImage(price, "adPricePlateArt", context.ui->find("panelSmall"), {}).setSize({300.0f, 88.0f});
    addImage(price, "adPriceCoin", context.ui->find("iconCoin"), {-88.0f, 0.0f, 0.0f}, 0.9f);
    TextStyle priceStyle = onPanel(44);
    priceStyle.box = {170.0f, 60.0f};
    card.priceTextObj = &addText(price, "adPrice", "", {30.0f, 0.0f, 0.0f}, priceStyle).object();
    TextStyle where = headline(30);
    where.color = {1.0f, 0.93f, 0.75f, 1.0f};
    addText(root, "adWhere", "in the shop now: tap the banana on the level screen",
            {0.0f, -450.0f, 0.0f}, where)
        .setFontSize(24);

    platform::Object& bar = addGroup(root, "adProgress", {0.0f, barY, 0.0f});
    // The groove is 572 x 30 and a full fill 560 x 18, which leaves an even margin of 6 all round.
    addRect(bar, "adProgressGroove", groove, {barWidth + 12.0f, 30.0f}).setRaycastTarget(false);
    // Starts as a sliver 1 unit wide; full progress corresponds to `barWidth`.
    platform::Image& fill = addRect(bar, "adProgressFill", sun, {1.0f, 18.0f});
    fill.setRaycastTarget(false);
    card.progressFillObj = &fill.object();
    card.progressWidth = barWidth;
    TextStyle by = headline(24);
    by.color = {1.0f, 1.0f, 1.0f, 0.8f};
    addText(root, "adBy", "a Banana Racer house ad", {0.0f, -575.0f, 0.0f}, by);

    TextStyle paused = headline(64);
    paused.color = sun;
    // Built after the stage so that it covers it, and hidden until the card is paused.
    platform::Object& pausedHolder = addGroup(root, "adPaused", stageAt);
    addRect(pausedHolder, "adPausedDim", {0.0f, 0.0f, 0.0f, 0.55f}, {470.0f, 600.0f})
        .setRaycastTarget(false);
    addText(pausedHolder, "adPausedText", "PAUSED", {}, paused);
    pausedHolder.setActive(false);
    card.pausedObj = &pausedHolder;
}

} // namespace

// Needs the scene's assets loaded, and `playerDataObj` and the "tracksAll" object made beforehand,
// because both are looked up once, here.
void buildAdInterface(const ScreenContext& context)
{
    platform::Scene& scene = context.scene;
    // The ad manager gets an object of its own beside the card, so switching the card off leaves
    // it running.
    platform::Object& advertisement = scene.root().addChild("Advertisement");
    auto& adv = advertisement.add<race::AdvManager>();
    adv.playerDataObj = context.refs.playerDataObj;
    context.refs.advertisementObj = &advertisement;
    context.refs.advMgr = &adv;

    platform::Object& root = scene.root().addChild("AdInterface");
    root.add<platform::Canvas>().setSortingOrder(adSortingOrder);
    auto& card = root.add<screens::AdInterfaceManager>();
    // Null when there is no player object or it carries no `PlayerData`; the two hooks below then
    // stay unset.
    auto* data = context.refs.playerDataObj != nullptr
                     ? context.refs.playerDataObj->get<playerdata::PlayerData>()
                     : nullptr;
    if (data != nullptr) {
        // Any state other than 0 counts as owned, so 1 and 2 both give true. The lambda holds a
        // raw pointer, so the player data must outlive the card.
        card.ownsItem = [data](const std::string& key) {
            return data->shopStuffGetState(key) != 0;
        };
        // Asks for the option at each call, so a change in the settings counts without rebuilding
        // the card.
        card.soundOn = [data] { return data->getOptSoundSoundsAll(); };
    }
    card.tracksAllObj = scene.find("tracksAll");

    // The backdrop takes every touch while the card is up: nothing below it can be pressed.
    addRect(root, "adBackdrop", night, platform::Canvas::size);
    const platform::SpriteSheet* shopSheet = scene.assets().sheet("shop");
    // Without the shop sheet the image simply gets no sprite.
    platform::Image& shop =
        addImage(root, "adShopBackdrop",
                 shopSheet != nullptr ? shopSheet->find("shopBackground") : nullptr, {});
    shop.setSize(platform::Canvas::size);
    card.backdropObj = &shop.object();
    buildTopStrip(context, root, card);
    buildStage(context, root, card);
    buildCaption(context, root, card);
    // In front of every screen while it is up: Esc skips it while skipping is allowed and
    // closes it once it has played.
    root.add<platform::EscapeControl>().controls = {card.closeBtnObj, card.skipBtnObj};

    // Without sounds no audio source is made and `jingle` keeps its initial value.
    if (const platform::SynthClips* clips = scene.context().sounds) {
        auto& source = root.addChild("adJingle").add<platform::AudioSource>();
        source.setClip(clips->adJingle);
        source.setVolume(0.5f);
        card.jingle = &source;
    }
    // Switched off last, once the whole tree is in place.
    root.setActive(false);
    context.refs.adInterfaceObj = &root;
}

} // namespace scene::screenparts
