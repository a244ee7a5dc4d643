/*
 * Builds the level screen in code: level number, rider, upgrades, play button, statistics panel
 * and video tab, all under one root. buildLevelScreen runs the helpers in turn; they create
 * objects, hang managers on them and store pointers that the managers use later. The order
 * matters, because later children lie over earlier ones and the closing steps read pointers set by
 * earlier ones. The root's animator moves whole groups by path, while the play button and the
 * video tab have animators of their own for motion inside their group. The finished root is
 * switched off and published in context.refs.
 */
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "playerdata/ShopManager.hpp"
#include "playerdata/UpgradesManager.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "scene/ScreenShop.hpp"
#include "scenery/AudioClipsManager.hpp"
#include "screens/LvlNrInterfaceAdButtonManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/LvlNrInterfaceTrackBtnMnr.hpp"
#include "screens/PlayBtnManager.hpp"
#include "screens/StatisticsInterfaceManager.hpp"

#include <functional>
#include <string>
#include <utility>

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

// The places called home serve twice where a group slides: as the end of its show track and the
// start of its hide track. Changing the constant keeps both in step.
constexpr Vec3 levelHome{0.0f, 350.0f, 0.0f};
// Used for the rider's group and for the statistics holder, so the panel opens over the rider.
constexpr Vec3 bumniHome{0.0f, 45.0f, 0.0f};
constexpr Vec3 upgradesHome{0.0f, -285.0f, 0.0f};
// The panel comes in from the left and leaves to the right at one height. The show clip begins
// here again, which brings it back to the left side unseen.
constexpr Vec3 upgradesIn{-800.0f, -285.0f, 0.0f};
constexpr Vec3 upgradesOut{800.0f, -285.0f, 0.0f};
constexpr Vec3 bottomHome{0.0f, -520.0f, 0.0f};
constexpr Vec3 bottomAway{0.0f, -820.0f, 0.0f};
constexpr Vec3 moneyHome{40.0f, 0.0f, 0.0f};
constexpr Vec3 hintHome{-150.0f, -45.0f, 0.0f};
/// The video tab's holder sits on the right edge, above the rider's head; the tab itself
/// comes in from there whole, its end on the edge (a tab half off the screen would take touches
/// the player cannot see), slides further out on the first tap, and waits at x = -1000 while no
/// video is ready.
constexpr Vec3 adTabHome{360.0f, 226.0f, 0.0f};
// The hide clip pushes the holder 300 to the right, and the tab goes with it wherever it stands at
// that moment.
constexpr Vec3 adTabAway{660.0f, 226.0f, 0.0f};
// The tab's places count from its holder at 360. Coming in, it moves from 490 to 245 on the
// screen, and the first tap takes it on to 185; parked at -1000 it lies at -640.
constexpr Vec3 adTabOff{130.0f, 0.0f, 0.0f};
constexpr Vec3 adTabPeek{-115.0f, 0.0f, 0.0f};
constexpr Vec3 adTabOut{-175.0f, 0.0f, 0.0f};
constexpr Vec3 shopHome{0.0f, 0.0f, 0.0f};
constexpr Vec3 shopIn{-800.0f, 0.0f, 0.0f};
constexpr Vec3 shopOut{800.0f, 0.0f, 0.0f};
// Counted from the rider's group, not from the screen, so the picker grows and shrinks with the
// rider.
constexpr Vec3 trackBtnHome{238.0f, -40.0f, 0.0f};
constexpr Vec3 bumniHintHome{-128.0f, -78.0f, 0.0f};

// Registers the screen's clips on the root's animator and ties them to flags. Show and hide are a
// pair: whatever hide moves or shrinks, show has to put back.
void addScreenClips(platform::Animator& animator)
{
    // Single keys reset what an earlier hide left behind: the statistics holder was shrunk to zero
    // and the tab's holder pushed off to the right. The event falls at 0.5 seconds, when the last
    // slides arrive.
    animator.addClip(
        platform::ClipBuilder("levelShow", 0.5f)
            .scale("background", backdropSettle(0.4f))
            .scale("backgroundShop", backdropSettle(0.4f))
            .position("ShopInterface", tween(0.1f, 0.5f, shopIn, shopHome, Ease::OutBack))
            .position("topBar", tween(0.05f, 0.4f, topBarAway, topBarHome, Ease::OutBack))
            .scale("levelGroup", tween(0.1f, 0.42f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
            .scale("bumniGroup", tween(0.15f, 0.45f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
            .position("upgrades", tween(0.15f, 0.5f, upgradesIn, upgradesHome, Ease::OutBack))
            .position("bottomBar", tween(0.2f, 0.5f, bottomAway, bottomHome, Ease::OutBack))
            .scale("StatisticsInterface", {{0.0f, uniform(1.0f)}})
            // The play button spun away with the last race; it comes back with the level content
            // (switched on by the screen itself, so it stays away in the shop).
            .scale("bottomBar/playBtn", {{0.0f, uniform(1.0f)}})
            .rotation("bottomBar/playBtn", {{0.0f, 0.0f}})
            .position("adTabHolder", {{0.0f, adTabHome}})
            .event(0.5f, "animatorEndShow")
            .build());
    // The last track ends at 0.35 seconds, so the screen has been cleared when the event at 0.4
    // reports the end. The play button gets no track of its own here, since its own animator spins
    // it away.
    animator.addClip(
        platform::ClipBuilder("levelHide", 0.4f)
            .position("topBar", tween(0.0f, 0.3f, topBarHome, topBarAway, Ease::InBack))
            .scale("levelGroup", tween(0.0f, 0.25f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("bumniGroup", tween(0.05f, 0.3f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .position("upgrades", tween(0.05f, 0.35f, upgradesHome, upgradesOut, Ease::InCubic))
            .position("bottomBar", tween(0.1f, 0.35f, bottomHome, bottomAway, Ease::InBack))
            .position("ShopInterface", tween(0.0f, 0.35f, shopHome, shopOut, Ease::InCubic))
            .scale("StatisticsInterface",
                   tween(0.0f, 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .position("adTabHolder", tween(0.0f, 0.25f, adTabHome, adTabAway, Ease::InCubic))
            .event(0.4f, "animatorEndHide")
            .build());
    // A pop to 1.25 times the size with a dying wobble. It ends at scale 1 and angle 0, so the
    // clip can be played again without the figure drifting.
    animator.addClip(
        platform::ClipBuilder("levelUpgradeBumni", 0.6f)
            .scale("bumniGroup/bumniBtn",
                   then(tween(0.0f, 0.12f, uniform(1.0f), uniform(1.25f)),
                        tween(0.12f, 0.6f, uniform(1.25f), uniform(1.0f), Ease::OutBack)))
            .rotation("bumniGroup/bumniBtn", {{0.0f, 0.0f},
                                              {0.1f, -9.0f},
                                              {0.2f, 8.0f},
                                              {0.3f, -5.0f},
                                              {0.4f, 3.0f},
                                              {0.5f, 0.0f}})
            .event(0.6f, "animatorUpgradeBumniEnd")
            .build());
    // The panel shakes when the money does not suffice: x runs 40, 24, 54, 28, 49, 35 and back to
    // 40. The keys are absolute, hence built on moneyHome. The amount turns berry at once and
    // fades back to white.
    animator.addClip(platform::ClipBuilder("levelMoneyNoEnough", 0.6f)
                         .position("topBar/moneyPanel", {{0.0f, moneyHome},
                                                         {0.06f, moneyHome + Vec3{-16.0f, 0, 0}},
                                                         {0.12f, moneyHome + Vec3{14.0f, 0, 0}},
                                                         {0.18f, moneyHome + Vec3{-12.0f, 0, 0}},
                                                         {0.24f, moneyHome + Vec3{9.0f, 0, 0}},
                                                         {0.30f, moneyHome + Vec3{-5.0f, 0, 0}},
                                                         {0.36f, moneyHome}})
                         .colour("topBar/moneyPanel/textMoney", tween(0.0f, 0.6f, berry, white))
                         .event(0.6f, "animatorMoneyNoEnoughEnd")
                         .build());
    // Both hands drift 10 sideways and 10 up, then return to their starting point, so the loop
    // closes without a jump.
    animator.addClip(
        platform::ClipBuilder("levelHintIdle", 1.2f)
            .position("bottomBar/tapForLvlInfo",
                      then(tween(0.0f, 0.6f, hintHome, hintHome + Vec3{-10.0f, 10.0f, 0},
                                 Ease::InOutSine),
                           tween(0.6f, 1.2f, hintHome + Vec3{-10.0f, 10.0f, 0}, hintHome,
                                 Ease::InOutSine)))
            .position("bumniGroup/tapBumniForMoreStuffImage",
                      then(tween(0.0f, 0.6f, bumniHintHome, bumniHintHome + Vec3{10.0f, 10.0f, 0},
                                 Ease::InOutSine),
                           tween(0.6f, 1.2f, bumniHintHome + Vec3{10.0f, 10.0f, 0}, bumniHintHome,
                                 Ease::InOutSine)))
            .loop()
            .build());
    animator.when("showFL", "levelShow");
    animator.when("hideFL", "levelHide");
    animator.when("upgradeBumniFL", "levelUpgradeBumni");
    animator.when("moneyNoEnoughFL", "levelMoneyNoEnough");
    // The hint loop is tied to no flag; it is registered as the animator's idle motion.
    animator.idleLoop("levelHintIdle");
}

void buildTopBar(const ScreenContext& context, platform::Object& root,
                 screens::LvlNrInterfaceManager& level)
{
    // Starts off the screen, at the point where the show clip picks it up.
    platform::Object& top = addGroup(root, "topBar", topBarAway);
    platform::Button& back =
        addButton(top, "backBtn", context.ui->find("btnBack"), {-280.0f, 0.0f, 0.0f},
                  context.sounds, [&level] { level.backBtn(); });
    // Goes on the root, not on the bar, because buildLevelScreen fetches it from there to set the
    // first focus. This helper therefore has to run before that step.
    root.add<platform::EscapeControl>().controls = {&back.object()};
    platform::Object& money = addGroup(top, "moneyPanel", moneyHome);
    addImage(money, "moneyPanelArt", context.ui->find("panelSmall"), {});
    addImage(money, "moneyIcon", context.ui->find("iconCoin"), {-100.0f, 0.0f, 0.0f});
    // Six digits (the shown cap) still keep clear of the coin.
    TextStyle moneyStyle = headline(48);
    // Centred at 42, the box covers -63 to 147, which leaves the coin at -100 outside it.
    moneyStyle.box = {210.0f, 70.0f};
    level.textMoneyObj = &addText(money, "textMoney", "", {42.0f, 0.0f, 0.0f}, moneyStyle).object();
    platform::Button& sound =
        addButton(top, "soundBtn", context.ui->find("soundButtonON"), {280.0f, 0.0f, 0.0f},
                  context.sounds, [&level] { level.soundsBtn(); });
    level.soundBtnObj = &sound.object();
    // The manager gets the atlas along with the button, as it needs both to exchange the button's
    // picture.
    level.soundBtnAtlas = context.ui;
}

void buildLevelGroup(const ScreenContext& context, platform::Object& root,
                     screens::LvlNrInterfaceManager& level)
{
    platform::Object& group = addGroup(root, "levelGroup", levelHome);
    // Zero until the show clip grows the group, so nothing flashes at full size when the root is
    // switched on.
    group.setLocalScale(uniform(0.0f));
    addText(group, "levelCaption", "LEVEL", {0.0f, 110.0f, 0.0f}, headline(50));
    TextStyle number = headline(170);
    number.color = sun;
    // The box reaches 170 to either side, which keeps the number clear of the arrows at 250.
    number.box = {340.0f, 210.0f};
    level.nrLvlTextObj = &addText(group, "nrLvlText", "", {0.0f, -15.0f, 0.0f}, number).object();
    // The left arrow calls oddNrLvl and the right one addNrLvl. The manager also keeps both
    // objects.
    level.preLvlBtn =
        &addButton(group, "preLvlBtn", context.ui->find("btnPrevious"), {-250.0f, -10.0f, 0.0f},
                   context.sounds, [&level] { level.oddNrLvl(); })
             .object();
    level.nextLvlBtn =
        &addButton(group, "nextLvlBtn", context.ui->find("btnNext"), {250.0f, -10.0f, 0.0f},
                   context.sounds, [&level] { level.addNrLvl(); })
             .object();

    // A group apart from the level number, so that the rider can grow slightly later, at 0.15
    // instead of 0.1 seconds.
    platform::Object& bumni = addGroup(root, "bumniGroup", bumniHome);
    bumni.setLocalScale(uniform(0.0f));
    // The rider figure is the bumni button: it opens the shop.
    level.bumniBtnObj =
        &addButton(bumni, "bumniBtn", context.ui->find("look01"), {}, context.sounds, [&level] {
             level.bumniShopBtn();
         }).object();
    // The figure starts with one look; the atlas lets the manager put another one on the same
    // button.
    level.lookAllInOneLvlNrInterfaceAtlas = context.ui;
    // The idle clip moves this group while the tilt sits on the hand inside, so the drift does not
    // disturb the rotation.
    platform::Object& hint = addGroup(bumni, "tapBumniForMoreStuffImage", bumniHintHome);
    addImage(hint, "tapBumniForMoreStuffHand", context.ui->find("hintTap"), {}, 0.5f)
        .object()
        .setLocalRotation(-20.0f);
    buildTrackPicker(context, bumni, trackBtnHome, level);
    platform::Button& trial =
        addButton(bumni, "timeTrialBtn", context.ui->find("buttonSmallBlue"),
                  {-250.0f, 195.0f, 0.0f}, context.sounds, [&level] { level.timeTrialBtn(); });
    // The caption is the button's child and shrinks along with it: size 32 appears as about 25.6.
    trial.object().setLocalScale(uniform(0.8f));
    addText(trial.object(), "timeTrialText", "TIME TRIAL", {0.0f, 3.0f, 0.0f}, headline(32));
}

/// Names of one half of the upgrade panel.
struct UpgradeNames {
    // Also the stem for two more objects, with "Caption" and "PriceIcon" added, so it has to be
    // unique within the panel.
    const char* button;
    const char* sprite;
    const char* caption;
    // This and priceText become object names, not shown words; both texts start empty.
    const char* levelText;
    const char* priceText;
};

/// One half of the upgrade panel: the buy button, the upgrade's name, its level and the price of
/// the next step. Returns the level and price texts.
std::pair<platform::Object*, platform::Object*> addUpgrade(const ScreenContext& context,
                                                           platform::Object& panel,
                                                           const UpgradeNames& names, float x,
                                                           std::function<void()> onBuy)
{
    addButton(panel, names.button, context.ui->find(names.sprite), {x, 8.0f, 0.0f}, context.sounds,
              std::move(onBuy));
    // The three texts and the coin hang on this one value, so moving x moves the whole half. For
    // the engine half x is -235 and textX is -90; for the mass half they are 85 and 230.
    const float textX = x + 145.0f;
    TextStyle captionStyle = onPanel(28);
    captionStyle.box = {170.0f, 40.0f};
    addText(panel, std::string(names.button) + "Caption", names.caption, {textX, 62.0f, 0.0f},
            captionStyle);
    TextStyle levelStyle = headline(52);
    levelStyle.color = sun;
    levelStyle.box = {170.0f, 64.0f};
    platform::Object& levelText =
        addText(panel, names.levelText, "", {textX, 10.0f, 0.0f}, levelStyle).object();
    addImage(panel, std::string(names.button) + "PriceIcon", context.ui->find("iconCoin"),
             {textX - 58.0f, -50.0f, 0.0f}, 0.55f);
    TextStyle priceStyle = onPanel(32);
    // Left aligned, so the price begins at the same distance from the coin however many digits it
    // has. In the engine half the coin is at -148 and the price box starts at -118.
    priceStyle.align = platform::TextAlign::Left;
    priceStyle.box = {120.0f, 44.0f};
    platform::Object& priceText =
        addText(panel, names.priceText, "", {textX + 32.0f, -50.0f, 0.0f}, priceStyle).object();
    // Both members have the same type, so nothing but this order, level first and price second,
    // keeps the caller from mixing them up.
    return {&levelText, &priceText};
}

void buildUpgrades(const ScreenContext& context, platform::Object& root,
                   screens::LvlNrInterfaceManager& level)
{
    platform::Object& panel = addGroup(root, "upgrades", upgradesIn);
    // The manager sits on the panel itself, so the references in the two buy handlers last as long
    // as the buttons that hold them.
    auto& upgrades = panel.add<playerdata::UpgradesManager>();
    level.upgradesObj = &panel;
    addImage(panel, "upgradesPanelArt", context.ui->find("panelWide"), {});
    const auto engine =
        addUpgrade(context, panel,
                   {"engineBtn", "btnUpgradeEngine", "ENGINE", "textEngineLvl", "textEngineMoney"},
                   -235.0f, [&upgrades] { upgrades.buttonUpgradeEngine(); });
    const auto mass = addUpgrade(
        context, panel, {"massBtn", "btnUpgradeMass", "MASS", "textMassLvl", "textMassMoney"},
        85.0f, [&upgrades] { upgrades.buttonUpgradeMass(); });
    // The manager gets the four texts here because they are known only once both halves have been
    // built.
    upgrades.textEngineLvlObj = engine.first;
    upgrades.textEngineMoneyObj = engine.second;
    upgrades.textMassLvlObj = mass.first;
    upgrades.textMassMoneyObj = mass.second;
}

void buildBottomBar(const ScreenContext& context, platform::Object& root,
                    screens::LvlNrInterfaceManager& level,
                    screens::StatisticsInterfaceManager& statistics)
{
    // Parked below the screen; the show clip raises it by 300.
    platform::Object& bottom = addGroup(root, "bottomBar", bottomAway);
    // The button speaks to the statistics manager directly, which is why that component exists
    // before this bar is built, although its panel is filled later.
    addButton(bottom, "statisticsBtn", context.ui->find("btnStatistics"), {-250.0f, 0.0f, 0.0f},
              context.sounds, [&statistics] { statistics.clickStatisticsOnOffButton(); });
    // Group and hand are split as for the rider's hint: the idle clip moves the outer one, the
    // tilt stays on the inner one.
    platform::Object& hint = addGroup(bottom, "tapForLvlInfo", hintHome);
    addImage(hint, "hintHand", context.ui->find("hintTap"), {}, 0.5f)
        .object()
        .setLocalRotation(25.0f);
    statistics.tapForLvlInfoObj = &hint;

    addButton(bottom, "trophyMapBtn", context.ui->find("btnTrophy"), {250.0f, 0.0f, 0.0f},
              context.sounds, [&level] { level.trophyMapBtn(); });

    // Put together by hand because it carries an animator and a manager of its own besides the
    // picture.
    platform::Object& play = addGroup(bottom, "playBtn");
    auto& playImage = play.add<platform::Image>();
    playImage.setSprite(context.ui->find("btnPlay"));
    // Has to come before the button's setSize below, which takes its touch area from the picture's
    // size.
    playImage.setNativeSize();
    auto& playAnimator = play.add<platform::Animator>();
    auto& playMgr = play.add<screens::PlayBtnManager>();
    playMgr.animator = &playAnimator;
    // An empty path means the animator's own object. The clip ends with the button at scale zero
    // and turned by -120 degrees, and it stays so until the level's show clip resets both.
    playAnimator.addClip(
        platform::ClipBuilder("playBtnHide", 0.3f)
            .scale("", then(tween(0.0f, 0.1f, uniform(1.0f), uniform(1.2f)),
                            tween(0.1f, 0.3f, uniform(1.2f), uniform(0.0f), Ease::InBack)))
            .rotation("", tween(0.1f, 0.3f, 0.0f, -120.0f, Ease::InCubic))
            .event(0.3f, "animatorEndHideBtn")
            .build());
    playAnimator.when("hideFL", "playBtnHide");
    auto& playButton = play.add<platform::Button>();
    playButton.setSize(playImage.size());
    // The sound manager is captured as a pointer of its own and may be null; the press then works
    // without a click.
    playButton.setOnClick([&level, &playMgr, sounds = context.sounds] {
        if (sounds != nullptr) {
            sounds->playClick01();
        }
        // No exit flag is set: the hide that follows starts the race.
        level.animatorStartHide();
        // The two hides run side by side on different animators. The button is gone after 0.3
        // seconds, ahead of the screen's end event at 0.4, which is the one that leads to the
        // race.
        playMgr.animatorStartHideBtn();
    });
}

/// The video tab on the right edge: a first tap slides it out to show what a video pays, a
/// second plays it.
void buildAdTab(const ScreenContext& context, platform::Object& root,
                screens::LvlNrInterfaceManager& level)
{
    platform::Object& holder = addGroup(root, "adTabHolder", adTabHome);
    // The handler starts empty because the manager it should call does not exist until the tab
    // object does.
    platform::Button& tab = addButton(holder, "adTabBtn", context.ui->find("adTab"),
                                      {-1000.0f, 0.0f, 0.0f}, context.sounds, [] {});
    // This animator moves the tab within its holder and the root's animator moves the holder, so
    // the two motions add up instead of overwriting each other.
    auto& animator = tab.object().add<platform::Animator>();
    auto& manager = tab.object().add<screens::LvlNrInterfaceAdButtonManager>();
    // Takes the place of the empty handler and plays the click itself.
    tab.setOnClick([&manager, sounds = context.sounds] {
        if (sounds != nullptr) {
            sounds->playClick01();
        }
        manager.tapBtn();
    });
    manager.animator = &animator;
    // Gives the tab's manager a way back to the screen it belongs to.
    manager.lvlNrInterfaceObj = &root;
    TextStyle amount = headline(32);
    amount.box = {104.0f, 50.0f};
    manager.txtHwMnObj =
        &addText(tab.object(), "txtHwMnAdTab", "", {62.0f, 2.0f, 0.0f}, amount).object();
    // The three clips join end to end: 130 to -115, then -115 to -175, then back to -115. Each
    // starts where the one before it stops, so the tab does not jump as long as they run in that
    // order.
    animator.addClip(platform::ClipBuilder("adTabShow1", 0.4f)
                         .position("", tween(0.0f, 0.4f, adTabOff, adTabPeek, Ease::OutBack))
                         .event(0.4f, "animatorEndShow1")
                         .build());
    animator.addClip(platform::ClipBuilder("adTabShowAll", 0.3f)
                         .position("", tween(0.0f, 0.3f, adTabPeek, adTabOut, Ease::OutBack))
                         .event(0.3f, "animatorEndShowAll")
                         .build());
    // Goes back to the peeking place, not off the screen, so the tab can be slid out again.
    animator.addClip(platform::ClipBuilder("adTabHide2", 0.3f)
                         .position("", tween(0.0f, 0.3f, adTabOut, adTabPeek))
                         .event(0.3f, "animatorEndHide2")
                         .build());
    // Each clip has its own flag and its own end event, which lets the manager take the tab
    // through its states one step at a time.
    animator.when("show1FL", "adTabShow1");
    animator.when("showAllFL", "adTabShowAll");
    animator.when("hide2FL", "adTabHide2");
    level.advBtnLvlNrMgrObj = &tab.object();
}

/// One line of the statistics panel: the caption (`name` + "Title") on the left, the value on
/// the right. Returns the value.
platform::Object& addStatisticsRow(platform::Object& panel, const std::string& name,
                                   const std::string& caption, float y)
{
    // The caption box starts at -230 and the value box ends at 230, so all rows share the same
    // outer edges. The boxes overlap between 10 and 50, but their texts are aligned away from each
    // other.
    TextStyle captionStyle = onPanel(30);
    captionStyle.align = platform::TextAlign::Left;
    captionStyle.box = {280.0f, 44.0f};
    // The suffix is relied on elsewhere: buildStatistics finds one caption again by this name.
    addText(panel, name + "Title", caption, {-90.0f, y, 0.0f}, captionStyle);
    TextStyle valueStyle = onPanel(32);
    valueStyle.align = platform::TextAlign::Right;
    valueStyle.box = {220.0f, 44.0f};
    return addText(panel, name, "", {120.0f, y, 0.0f}, valueStyle).object();
}

void buildStatistics(const ScreenContext& context, screens::StatisticsInterfaceManager& statistics)
{
    // A little right of the rider, so that the panel opens clear of the leaderboard button on
    // the left edge.
    platform::Object& panel = addGroup(statistics.object(), "statisticsPanel", {40.0f, 0.0f, 0.0f});
    addImage(panel, "statisticsPanelArt", context.ui->find("panelMedium"), {}, 0.84f);
    TextStyle titleStyle = onPanel(42);
    // The word is right aligned and ends at 15; the number is left aligned and starts at 25. The
    // gap between them stays 10 whatever the number's length.
    titleStyle.align = platform::TextAlign::Right;
    titleStyle.box = {240.0f, 56.0f};
    addText(panel, "statisticsTitle", "LEVEL", {-105.0f, 168.0f, 0.0f}, titleStyle);
    TextStyle numberStyle = titleStyle;
    numberStyle.align = platform::TextAlign::Left;
    numberStyle.color = orange;
    numberStyle.box = {140.0f, 56.0f};
    statistics.textNrLvlObj =
        &addText(panel, "textNrLvl", "", {95.0f, 168.0f, 0.0f}, numberStyle).object();
    // Rows step down by 50, from 108 to -92, which leaves the line about winnings at -152 a little
    // more room.
    statistics.textPrizeObj = &addStatisticsRow(panel, "textPrize", "prize", 108.0f);
    statistics.lapRecEverTextObj =
        &addStatisticsRow(panel, "lapRecEverText", "best lap ever", 58.0f);
    statistics.lapRecThisLvlObj = &addStatisticsRow(panel, "lapRecThisLvl", "best lap", 8.0f);
    statistics.raceRecThisLvlObj = &addStatisticsRow(panel, "raceRecThisLvl", "best race", -42.0f);
    // The caption is left empty because it is text the manager sets; its object is therefore
    // looked up and handed over as well.
    statistics.raceRecNrOppObj = &addStatisticsRow(panel, "raceRecNrOpp", "", -92.0f);
    statistics.raceRecNrOppTitleObj = panel.findChild("raceRecNrOppTitle");

    // The line is the dark copy behind; its child, drawn on top, carries the bright letters.
    TextStyle wonStyle = onPanel(34);
    wonStyle.box = {540.0f, 48.0f};
    // Created with the dark style first; the style's colour changes only afterwards, for the copy
    // on top.
    platform::Object& won =
        addText(panel, "textWonAfterCountLvlInfo", "", {0.0f, -152.0f, 0.0f}, wonStyle).object();
    wonStyle.color = orange;
    // The names run against the drawing order: the object called shadow holds the bright letters.
    // The two are separate texts, so they need the same words, and as a child the upper one moves
    // with the lower.
    statistics.textWonAfterCountLvlInfoShadowObj =
        &addText(won, "textWonAfterCountLvlInfoShadow", "", {-2.0f, 3.0f, 0.0f}, wonStyle).object();
    statistics.textWonAfterCountLvlInfoObj = &won;
    statistics.statisticsPanelObj = &panel;
    // Only the panel is switched off. The holder with the manager stays on, so the manager can
    // still answer the button that opens the panel.
    panel.setActive(false);
}

} // namespace

// Entry point for the screen. It creates the root and its managers, runs the helpers from back to
// front, then does the wiring that needs all of them.
void buildLevelScreen(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("LvlNrInterface");
    root.add<platform::Canvas>().setSortingOrder(menuScreensSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& level = root.add<screens::LvlNrInterfaceManager>();
    level.animator = &animator;

    // Added first, so the backdrop lies behind the rest of the screen.
    platform::Object& background =
        addImage(root, "background", context.ui->find("levelBackground"), {}, backdropZoom)
            .object();
    platform::Object& shopBackground = buildShopBackground(context, root);
    buildTopBar(context, root, level);
    buildLevelGroup(context, root, level);
    buildUpgrades(context, root, level);
    platform::Object& shop = buildShop(context, root, level);

    // The holder goes in before the bottom bar, so the panel lies under the bar even though
    // buildStatistics fills it later.
    platform::Object& statisticsHolder = addGroup(root, "StatisticsInterface", bumniHome);
    auto& statistics = statisticsHolder.add<screens::StatisticsInterfaceManager>();
    level.statisticsInterfaceObj = &statisticsHolder;
    buildBottomBar(context, root, level, statistics);
    buildStatistics(context, statistics);
    buildAdTab(context, root, level);

    // The button was made inside the bottom bar and is looked up by path here. The focus, the
    // shop's list and the track picker below all read this pointer, so it has to be set first.
    level.playBtnObj = root.find("bottomBar/playBtn");
    // The keyboard's or controller's focus starts where a race does.
    root.get<platform::EscapeControl>()->firstFocus = level.playBtnObj;
    // Hands the shop the backdrop and the level content that it swaps with its own. The entries
    // come from finished helpers, so a part built after this call has to be added to the list
    // separately.
    wireShop(shop, shopBackground,
             {&background, level.bumniBtnObj, level.upgradesObj, root.findChild("levelGroup"),
              level.playBtnObj, root.find("bottomBar/tapForLvlInfo"),
              root.find("bumniGroup/tapBumniForMoreStuffImage"), level.trackBtnObj,
              root.find("bottomBar/statisticsBtn")});
    // The time trial's button is level content: the shop takes its place.
    if (auto* shopMgr = shop.get<playerdata::ShopManager>()) {
        // Joins the same list that the leaderboard button is put on later.
        shopMgr->moreLvlInterfaceObjs.push_back(root.find("bumniGroup/timeTrialBtn"));
    }
    // The pointer is followed at once, so the track button and its manager have to exist by now.
    auto* picker = level.trackBtnObj->get<screens::LvlNrInterfaceTrackBtnMnr>();
    picker->playBtnObj = level.playBtnObj;

    // Comes after the controls in order to cover them. Anything added to the root later lies above
    // it, and the cover then has to be moved to the end again.
    level.topGroundObj = &addTopGround(root, "topGround");
    addScreenClips(animator);
    // Off until the screen is called for; the parts wait at their hidden places and sizes.
    root.setActive(false);

    // Published last, when the pointers are complete. The leaderboard builder reads both entries,
    // so it runs after this one.
    context.refs.lvlNrInterfaceObj = &root;
    context.refs.lvlNrInterfaceMgr = &level;
}

} // namespace scene::screenparts
