/*
 * Builds the screen shown after a race: a dim layer, a result card with a record card hanging
 * under it, the buttons, and the sounds. The builders create the objects and store pointers to the
 * changeable ones in the manager, which the button clicks call back into. The clips find their
 * targets by path from the screen's root, so an object's name and parent are part of the contract
 * with addClips. Texts and buttons that depend on the outcome are built switched off, and the
 * whole tree is switched off once it is complete.
 */
#include "content/SynthClips.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "scenery/AudioClipsManager.hpp"
#include "screens/AdvBtnManagerEndRace.hpp"
#include "screens/EndRaceInterfaceManager.hpp"

#include <array>
#include <string>

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

/// The result card sits high, the record card (when a record fell) under it, the buttons at the
/// bottom; between them the race shows through the dim layer.
constexpr Vec3 panelHome{0.0f, 200.0f, 0.0f};
// Where the visible flight begins, 500 units under the card's home. The card is moved here from
// panelAway only when the delay is over.
constexpr Vec3 panelIn{0.0f, -300.0f, 0.0f};
/// Below the canvas, where the card waits out the finish.
constexpr Vec3 panelAway{0.0f, -1500.0f, 0.0f};
/// Game seconds from the player's finish to the card's flight in: the finish burst (0.225 s)
/// and the fireworks play first, and in a close finish the photo finish (0.05625 s of game
/// time, 2.25 s of real time) is over well before, since the clip waits in game time too.
constexpr float showDelay = 1.2f;
/// The record card's centre, from the result card's.
constexpr Vec3 recordCardAt{0.0f, -415.0f, 0.0f};
// The slots are children of the result card, not of the record card, so the record card's offset
// is added in: the lap slot lies at y -405 and the race slot at y -470 from the result card's
// centre.
constexpr Vec3 recordSlotLap = recordCardAt + Vec3{0.0f, 10.0f, 0.0f};
constexpr Vec3 recordSlotRace = recordCardAt + Vec3{0.0f, -55.0f, 0.0f};
// The common height of the bottom row; the two extra buttons above it are placed relative to this
// value.
constexpr float buttonsY = -430.0f;
// The show clip ends the dim layer on this value and the disappear clip starts from it, so the two
// must share it to avoid a jump in brightness.
constexpr float dimAlpha = 0.55f;
/// The cash-for-video button stands right of the next button, where the restart button stands
/// on the left.
constexpr Vec3 adButtonAt{255.0f, buttonsY, 0.0f};
// Ends 20 units above the button's centre, at y -410, which gives the paid cash its small rise.
constexpr Vec3 cashPaidAt{255.0f, buttonsY + 20.0f, 0.0f};

// Registers the clips and ties them to their flags. Keys are joined by straight lines, so a value
// that has to wait needs a key at each end of the wait.
void addClips(platform::Animator& animator)
{
    // With showDelay at 1.2 s, the card starts at 1.2 s and lands at 1.65 s, the record event
    // comes at 1.7 s and the end event at 1.9 s. The key at time 0 in most tracks repeats the
    // tween's first value, which holds it through the delay. The position track needs a second
    // panelAway key at 1.199 s: without it the card would drift from -1500 to -300 during the
    // whole wait instead of jumping there in the last millisecond.
    animator.addClip(
        platform::ClipBuilder("endRaceShow", showDelay + 0.7f)
            .alpha("dim", then(platform::Keys<float>{{0.0f, 0.0f}},
                               tween(showDelay, showDelay + 0.25f, 0.0f, dimAlpha)))
            .scale("panel", then(platform::Keys<Vec3>{{0.0f, uniform(0.2f)}},
                                 tween(showDelay, showDelay + 0.45f, uniform(0.2f), uniform(1.0f),
                                       Ease::OutBack)))
            .position("panel",
                      then(platform::Keys<Vec3>{{0.0f, panelAway}, {showDelay - 0.001f, panelAway}},
                           tween(showDelay, showDelay + 0.45f, panelIn, panelHome)))
            .scale("panel/textPlace", then(platform::Keys<Vec3>{{0.0f, uniform(1.5f)}},
                                           tween(showDelay + 0.35f, showDelay + 0.65f,
                                                 uniform(1.5f), uniform(1.0f), Ease::OutBack)))
            // The records fly in with their own clip, raised halfway through this one.
            .scale("panel/recordTextRecord", {{0.0f, uniform(0.0f)}})
            .scale("panel/recordLapSlot", {{0.0f, uniform(0.0f)}})
            .scale("panel/recordRaceSlot", {{0.0f, uniform(0.0f)}})
            .scale("nextBtn", then(platform::Keys<Vec3>{{0.0f, uniform(0.0f)}},
                                   tween(showDelay + 0.35f, showDelay + 0.6f, uniform(0.0f),
                                         uniform(1.0f), Ease::OutBack)))
            .scale("restartBtn", then(platform::Keys<Vec3>{{0.0f, uniform(0.0f)}},
                                      tween(showDelay + 0.42f, showDelay + 0.67f, uniform(0.0f),
                                            uniform(1.0f), Ease::OutBack)))
            .scale("adBtnEndRace", then(platform::Keys<Vec3>{{0.0f, uniform(0.0f)}},
                                        tween(showDelay + 0.5f, showDelay + 0.75f, uniform(0.0f),
                                              uniform(1.0f), Ease::OutBack)))
            .event(showDelay + 0.5f, "animatorRecordInfoStart")
            .event(showDelay + 0.7f, "animatorEndShowEndRace")
            .build());
    // The three parts start one after another, at 0 s, 0.15 s and 0.3 s, each from the zero scale
    // that the show clip left them at. The last is at full size by 0.6 s, so the records stand
    // still for 0.4 s before the end event.
    animator.addClip(
        platform::ClipBuilder("endRaceRecordInfo", 1.0f)
            .scale("panel/recordTextRecord",
                   then(tween(0.0f, 0.25f, uniform(0.0f), uniform(1.2f), Ease::OutBack),
                        tween(0.25f, 0.45f, uniform(1.2f), uniform(1.0f))))
            .rotation("panel/recordTextRecord/recordSticker",
                      {{0.0f, -20.0f}, {0.3f, 6.0f}, {0.45f, 0.0f}})
            .scale("panel/recordLapSlot",
                   tween(0.15f, 0.45f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
            .scale("panel/recordRaceSlot",
                   tween(0.3f, 0.6f, uniform(0.0f), uniform(1.0f), Ease::OutBack))
            .event(1.0f, "animatorRecordInfoEnd")
            .build());
    // The buttons shrink first, by 0.2 s, then the card, by 0.3 s. The dim layer starts to fade
    // only at 0.2 s and reaches zero together with the event at 0.4 s, so the race below clears
    // last.
    animator.addClip(
        platform::ClipBuilder("endRaceDisappear", 0.4f)
            .scale("panel", tween(0.0f, 0.3f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("nextBtn", tween(0.0f, 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("restartBtn", tween(0.0f, 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("adBtnEndRace", tween(0.0f, 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .scale("cashHwMnOKText", tween(0.0f, 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack))
            .alpha("dim", tween(0.2f, 0.4f, dimAlpha, 0.0f, Ease::Linear))
            .event(0.4f, "animatorEndDisappear")
            .build());
    // Pulses the label and not the button itself, since the scale of "nextBtn" belongs to the show
    // and disappear clips; a loop on the same track would compete with them.
    animator.addClip(
        platform::ClipBuilder("endRaceNextIdle", 1.2f)
            .scale("nextBtn/nextBtnText",
                   then(tween(0.0f, 0.6f, uniform(1.0f), uniform(1.08f), Ease::InOutSine),
                        tween(0.6f, 1.2f, uniform(1.08f), uniform(1.0f), Ease::InOutSine)))
            .loop()
            .build());
    // The paid cash jumps out where the button was and settles a little higher.
    animator.addClip(
        platform::ClipBuilder("endRaceCashForAd", 1.0f)
            .scale("cashHwMnOKText",
                   then(tween(0.0f, 0.3f, uniform(0.0f), uniform(1.35f), Ease::OutBack),
                        tween(0.3f, 0.6f, uniform(1.35f), uniform(1.0f))))
            .position("cashHwMnOKText", tween(0.0f, 0.6f, adButtonAt, cashPaidAt))
            .rotation("cashHwMnOKText", {{0.0f, -12.0f}, {0.3f, 6.0f}, {0.55f, 0.0f}})
            .colour("cashHwMnOKText", tween(0.0f, 1.0f, white, sun))
            .event(1.0f, "animatorShowCashForAdEnd")
            .build());
    // Pulses only the art child, for the same reason as the next button's label: the scale of
    // "adBtnEndRace" is driven by the show and disappear clips.
    animator.addClip(
        platform::ClipBuilder("endRaceAdIdle", 1.4f)
            .scale("adBtnEndRace/adBtnArt",
                   then(tween(0.0f, 0.7f, uniform(1.0f), uniform(1.07f), Ease::InOutSine),
                        tween(0.7f, 1.4f, uniform(1.07f), uniform(1.0f), Ease::InOutSine)))
            .loop()
            .build());
    // The clip names here must match those given to the builders above letter for letter, since
    // they are joined only by these strings.
    animator.when("cashForAdFL", "endRaceCashForAd");
    animator.idleLoop("endRaceAdIdle");
    animator.when("showEndRaceFL", "endRaceShow");
    animator.when("recordEndRaceFL", "endRaceRecordInfo");
    animator.when("disappearFL", "endRaceDisappear");
    animator.idleLoop("endRaceNextIdle");
}

/// A time row: icon, caption and the three parts minutes ":" seconds ":" milliseconds.
std::array<platform::Object*, 3> addTimeRow(const ScreenContext& context, platform::Object& panel,
                                            const char* prefix, const char* icon,
                                            const char* caption, float y)
{
    // The prefix keeps the names of the two rows apart under their shared parent, as in
    // "timeRaceInfoIcon" and "timeLapInfoIcon".
    addImage(panel, std::string(prefix) + "Icon", context.ui->find(icon), {-235.0f, y, 0.0f}, 0.8f);
    TextStyle captionStyle = onPanel(32);
    captionStyle.align = platform::TextAlign::Left;
    captionStyle.box = {170.0f, 44.0f};
    addText(panel, std::string(prefix) + "Caption", caption, {-110.0f, y, 0.0f}, captionStyle);
    // Each part has its own centred box, so a changing digit does not push its neighbours. The
    // minutes cover x 10 to 80, the seconds 85 to 155, and the wider milliseconds box 158 to 258,
    // with the colons centred near the gaps at 82 and 157.
    TextStyle digits = onPanel(44);
    digits.box = {70.0f, 56.0f};
    TextStyle millis = digits;
    millis.box = {100.0f, 56.0f};
    const std::string name(prefix);
    platform::Object& minutes =
        addText(panel, name + "Minute", "00", {45.0f, y, 0.0f}, digits).object();
    addText(panel, name + "Colon1", ":", {82.0f, y + 3.0f, 0.0f}, digits);
    platform::Object& seconds =
        addText(panel, name + "Second", "00", {120.0f, y, 0.0f}, digits).object();
    addText(panel, name + "Colon2", ":", {157.0f, y + 3.0f, 0.0f}, digits);
    platform::Object& milli =
        addText(panel, name + "Milli", "000", {208.0f, y, 0.0f}, millis).object();
    // The order is minutes, seconds, milliseconds; buildResultCard reads the array by index and
    // relies on it.
    return {&minutes, &seconds, &milli};
}

// Places the text at the centre of its slot and leaves it switched off. Both texts of a slot get
// the same position, so they would print over each other if they were active together.
platform::Object& addRecordText(platform::Object& slot, const char* name, const char* text)
{
    TextStyle style = onPanel(30);
    style.color = berry;
    style.box = {560.0f, 80.0f};
    platform::Object& record = addText(slot, name, text, {}, style).object();
    record.setActive(false);
    return record;
}

/// The result card: the place, the race time and best lap, and the prize, or after a loss the
/// note of what a win would have paid.
void buildResultCard(const ScreenContext& context, platform::Object& panel,
                     screens::EndRaceInterfaceManager& endRace)
{
    addImage(panel, "panelArt", context.ui->find("panelMedium"), {});
    addText(panel, "placeCaption", "YOUR PLACE", {0.0f, 205.0f, 0.0f}, onPanel(40));
    endRace.placeIconObj =
        &addImage(panel, "placeIcon", context.ui->find("medalGold"), {-125.0f, 108.0f, 0.0f}, 1.7f)
             .object();
    endRace.placeMedals = {context.ui->find("medalGold"), context.ui->find("medalSilver"),
                           context.ui->find("medalBronze"), context.ui->find("medalRibbon")};
    TextStyle place = headline(150);
    place.color = sun;
    place.box = {220.0f, 180.0f};
    endRace.textPlaceObj = &addText(panel, "textPlace", "1", {45.0f, 103.0f, 0.0f}, place).object();

    // The indexes follow the order in which addTimeRow returns its parts. The second row lies 62
    // units below the first.
    const auto race = addTimeRow(context, panel, "timeRaceInfo", "iconTimer", "race", -10.0f);
    endRace.timeRaceInfoMinuteObj = race[0];
    endRace.timeRaceInfoSecondObj = race[1];
    endRace.timeRaceInfoMilliObj = race[2];
    const auto lap = addTimeRow(context, panel, "timeLapInfo", "iconLap", "best lap", -72.0f);
    endRace.timeLapInfoMinuteObj = lap[0];
    endRace.timeLapInfoSecondObj = lap[1];
    endRace.timeLapInfoMilliObj = lap[2];

    // The prize and the three notes share this one place. Only the prize starts switched on, and
    // whoever shows a note has to hide the prize, or the two overlap.
    constexpr Vec3 prizeAt{0.0f, -172.0f, 0.0f};
    platform::Object& prize = addGroup(panel, "prizePanel", prizeAt);
    addImage(prize, "prizePanelArt", context.ui->find("panelSmall"), {});
    addImage(prize, "prizeIcon", context.ui->find("iconCoinBig"), {-95.0f, 0.0f, 0.0f}, 0.62f);
    TextStyle money = headline(58);
    money.color = sun;
    money.box = {200.0f, 76.0f};
    endRace.textMoneyHwMnObj =
        &addText(prize, "textMoneyHwMn", "0$", {35.0f, 0.0f, 0.0f}, money).object();

    TextStyle note = onPanel(36);
    note.box = {520.0f, 60.0f};
    // The notes hang on the card and not on the prize group, so they can show while that group is
    // switched off.
    platform::Text& noPrize = addText(panel, "textNoPrize", "", prizeAt, note);
    noPrize.object().setActive(false);
    endRace.textNoPrizeObj = &noPrize.object();
    platform::Text& practice =
        addText(panel, "textPractice", "PRACTICE RACE\nno prize, record or unlock", prizeAt, note);
    practice.object().setActive(false);
    endRace.textPracticeObj = &practice.object();
    platform::Text& trial = addText(panel, "textTimeTrial", "", prizeAt, note);
    trial.object().setActive(false);
    endRace.textTimeTrialObj = &trial.object();
}

/// The record card under the result card: its art and the "NEW RECORD!" sticker belong to the
/// record header, so the card shows exactly when a record text does; the record texts lie on it
/// in their two slots.
void buildRecordCard(const ScreenContext& context, platform::Object& panel,
                     screens::EndRaceInterfaceManager& endRace)
{
    platform::Object& header = addGroup(panel, "recordTextRecord", recordCardAt);
    addImage(header, "recordCardArt", context.ui->find("panelWide"), {}).setSize({640.0f, 240.0f});
    // A group of its own lets the record clip rock the badge and the words together while the
    // card's art stays level.
    platform::Object& sticker = addGroup(header, "recordSticker", {0.0f, 72.0f, 0.0f});
    addImage(sticker, "recordBadge", context.ui->find("recordBadge"), {-180.0f, 0.0f, 0.0f}, 0.8f);
    TextStyle headerStyle = headline(46);
    headerStyle.color = sun;
    headerStyle.box = {360.0f, 60.0f};
    addText(sticker, "recordHeaderText", "NEW RECORD!", {72.0f, 0.0f, 0.0f}, headerStyle);
    header.setActive(false);
    endRace.recordTextRecordObj = &header;

    // The slots themselves stay switched on, and only the texts in them are switched. That lets
    // the record clip scale a slot without knowing which of its texts was chosen.
    platform::Object& lapSlot = addGroup(panel, "recordLapSlot", recordSlotLap);
    endRace.recordTextBestLapEverObj =
        &addRecordText(lapSlot, "recordTextBestLapEver", "best lap ever!");
    endRace.recordTextBestLapLvlObj =
        &addRecordText(lapSlot, "recordTextBestLapLvl", "best lap of this level!");
    platform::Object& raceSlot = addGroup(panel, "recordRaceSlot", recordSlotRace);
    endRace.recordTextBestRaceLvlObj =
        &addRecordText(raceSlot, "recordTextBestRaceLvl", "best race of this level!");
    // Built with an empty text, unlike the other three, so it needs its words set before it is
    // shown.
    endRace.recordTextBestRaceFoeObj = &addRecordText(raceSlot, "recordTextBestRaceFoe", "");
}

/// The cash-for-video button with its offer under it, and the paid cash that takes its place
/// after a finished video.
void buildAdButton(const ScreenContext& context, platform::Object& root,
                   screens::EndRaceInterfaceManager& endRace)
{
    // Put together by hand and not with addButton, because the art has to be a child: the idle
    // clip can then pulse it while the button's own rectangle keeps its size.
    platform::Object& button = addGroup(root, "adBtnEndRace", adButtonAt);
    auto& manager = button.add<screens::AdvBtnManagerEndRace>();
    platform::Image& art = addImage(button, "adBtnArt", context.ui->find("btnVideo"), {});
    auto& press = button.add<platform::Button>();
    // The touch area is copied from the art once. A later change of the picture or its size does
    // not carry over.
    press.setSize(art.size());
    // Repeats the click sound that addButton would supply, including the null check. The handler
    // holds a reference to the manager, which lives on the same object as the button.
    press.setOnClick([&manager, sounds = context.sounds] {
        if (sounds != nullptr) {
            sounds->playClick01();
        }
        manager.tapBtn();
    });
    platform::Object& offer = addGroup(button, "adOffer", {0.0f, -82.0f, 0.0f});
    addImage(offer, "adOfferArt", context.ui->find("hudPill"), {}).setSize({150.0f, 52.0f});
    TextStyle amount = headline(34);
    amount.color = sun;
    amount.box = {140.0f, 48.0f};
    manager.textHwMnObj = &addText(offer, "textHwMnAd", "", {0.0f, 1.0f, 0.0f}, amount).object();
    button.setActive(false);
    endRace.advBtnObj = &button;

    TextStyle paid = headline(56);
    paid.box = {200.0f, 72.0f};
    // A child of the root and not of the button, so it can appear after the button is switched
    // off. It is built where "endRaceCashForAd" leaves it.
    platform::Text& cash = addText(root, "cashHwMnOKText", "", cashPaidAt, paid);
    // Hanging the coin on the text makes it follow the clip's moves, turns and scale without
    // tracks of its own.
    addImage(cash.object(), "cashHwMnOKCoin", context.ui->find("iconCoin"), {0.0f, 62.0f, 0.0f},
             0.8f);
    cash.object().setActive(false);
    manager.cashHwMnOKTextObj = &cash.object();
}

} // namespace

// Creates the root with its animator and manager first, since the builders and click handlers need
// them, then the layers from the dim sheet to the touch cover. The references in the context are
// set last, when the tree is complete.
void buildEndRace(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("EndRaceInterface");
    root.add<platform::Canvas>().setSortingOrder(endRaceSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& endRace = root.add<screens::EndRaceInterfaceManager>();
    endRace.animator = &animator;

    // The dim layer also keeps the touch off the race screen below.
    addRect(root, "dim", {0.0f, 0.0f, 0.0f, 0.0f}, platform::Canvas::size);
    // Starts below the canvas, on the same position as the first key of "endRaceShow".
    platform::Object& panel = addGroup(root, "panel", panelAway);
    buildResultCard(context, panel, endRace);
    buildRecordCard(context, panel, endRace);

    // The next button stands in the middle, alone after an unlock; the restart button joins it
    // on the left after "End".
    platform::Button& next =
        addButton(root, "nextBtn", context.ui->find("buttonWideGreen"), {0.0f, buttonsY, 0.0f},
                  context.sounds, [&endRace] { endRace.animatorStartDisappear(); });
    // The name and the parent form the path "nextBtn/nextBtnText" used by the idle clip. "End" is
    // just the first label; the stored pointer lets the manager replace it.
    endRace.nextBtnTextObj =
        &addText(next.object(), "nextBtnText", "End", {0.0f, 4.0f, 0.0f}, headline(50)).object();
    platform::Button& restart =
        addButton(root, "restartBtn", context.ui->find("btnRestart"), {-255.0f, buttonsY, 0.0f},
                  context.sounds, [&endRace] { endRace.restartBtn(); });
    // Pressable only from the end of the show clip until the screen has left.
    restart.setInteractable(false);
    restart.object().setActive(false);
    endRace.restartBtnObj = &restart.object();
    platform::Button& watch = addButton(root, "watchAgainBtn", context.ui->find("buttonSmallBlue"),
                                        {0.0f, buttonsY + 150.0f, 0.0f}, context.sounds,
                                        [&endRace] { endRace.watchAgainBtn(); });
    // None of the clips has a scale track for this button or the ghost button below, so the 0.8
    // set here stays. A track added later would have to come to rest at 0.8 and not at 1.
    watch.object().setLocalScale(uniform(0.8f));
    addText(watch.object(), "watchAgainText", "WATCH AGAIN", {0.0f, 3.0f, 0.0f}, headline(32));
    watch.object().setActive(false);
    endRace.watchAgainBtnObj = &watch.object();
    // Stands at y -160, 120 units above the watch button at y -280, so both fit when they are
    // shown together.
    platform::Button& ghostRace = addButton(
        root, "raceGhostBtn", context.ui->find("buttonWideBlue"), {0.0f, buttonsY + 270.0f, 0.0f},
        context.sounds, [&endRace] { endRace.raceGhostBtn(); });
    ghostRace.object().setLocalScale(uniform(0.8f));
    addText(ghostRace.object(), "raceGhostText", "RACE THE NEW GHOST", {0.0f, 4.0f, 0.0f},
            headline(34));
    ghostRace.object().setActive(false);
    endRace.raceGhostBtnObj = &ghostRace.object();
    // Only the next button is listed, so the escape key cannot set off a restart or a video.
    root.add<platform::EscapeControl>().controls = {&next.object()};

    buildAdButton(context, root, endRace);

    endRace.topgroundObj = &addTopGround(root, "topground");
    // Without sound clips no sources are created and the three sound pointers of the manager are
    // not assigned here.
    if (const platform::SynthClips* clips = context.scene.context().sounds) {
        // Gives each sound its own child with its own source, so the three do not share one
        // player. The returned pointer refers to a component in the screen's tree, which the
        // manager uses but does not own.
        const auto jingle = [&root](const char* name, const platform::SynthClips::Clip& clip) {
            auto& source = root.addChild(name).add<platform::AudioSource>();
            source.setClip(clip);
            source.setVolume(0.7f);
            return &source;
        };
        endRace.victorySound = jingle("victorySound", clips->victory);
        endRace.failSound = jingle("failSound", clips->fail);
        endRace.cashSound = jingle("cashSound", clips->cashRegister);
    }
    // Comes after the builders, when each path named in the clips has its object.
    addClips(animator);
    root.setActive(false);

    context.refs.endRaceInterfaceObj = &root;
    context.refs.endRaceInterfaceMgr = &endRace;
}

} // namespace scene::screenparts
