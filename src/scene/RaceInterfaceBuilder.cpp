/*
 * Builds the race screen as a tree of objects under the scene's root and wires its managers,
 * buttons and clips to each other. The public function makes the screen switched off, then fills
 * it through helpers that leave what they made in one shared RaceInterfaceParts or in the screen's
 * manager. Order matters: fields of the parts are read right after the helper that sets them, and
 * the fading cover is added last so it lies over the rest. Clips find their objects by the child
 * names given here, so renaming a child means changing its clip too.
 */
#include "scene/RaceInterfaceBuilder.hpp"

#include "content/SynthClips.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Assets.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "race/CountingDownManager.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "race/ReplayControlsManager.hpp"
#include "race/UpBellManager.hpp"
#include "scene/ScreenKit.hpp"

#include <string>
#include <tuple>
#include <utility>

namespace scene {

namespace {

using namespace screenkit;

/// The race screen lies over the track and under every other screen.
constexpr int raceInterfaceSortingOrder = 10;

/// Seconds of each clip.
constexpr float fadeOutLength = 0.6f;
// Three counts of this length put the go at 3 x 0.8 = 2.4 s; the go then holds one more step and
// fades for 0.6 s, ending the clip at 3.8 s.
constexpr float countStep = 0.8f;
// The pulse clip has fixed keys up to 0.6 s, so this has to stay above 0.6 for its closing key to
// remain the last one.
constexpr float pulseLength = 0.9f;

/// A panel part of the middle bell: a pill with an icon and its texts laid from the left.
platform::Object& panelPart(platform::Object& parent, const std::string& name,
                            const platform::Assets& assets, const char* icon, float width)
{
    platform::Object& part = parent.addChild(name);
    // The background goes in before the icon and the texts, so they lie over it. The pulse clip
    // also colours it by the name "background" and ends on this same white at 0.85.
    addSizedImage(part, "background", assets.sprite("ui", "hudPill"), {0.0f, 0.0f}, {width, 56.0f})
        .object()
        .get<platform::Image>()
        ->setColor({1.0f, 1.0f, 1.0f, 0.85f});
    // Positions count from the pill's middle: at width 132 the icon's centre is -66 + 24 = -42, at
    // width 190 it is -95 + 24 = -71. Either way it stays 24 from the left edge.
    addSizedImage(part, "icon", assets.sprite("ui", icon), {-width * 0.5f + 24.0f, 0.0f},
                  {36.0f, 36.0f});
    return part;
}

/// Minutes, seconds and milliseconds of a timer, 00:00:000, right of the icon.
void timerTexts(platform::Object& part, const std::string& prefix)
{
    // The places suit the 190 wide pill: the milliseconds, 54 wide around 60, end at 87, inside
    // the half width of 95. The children's names start with the prefix, and the caller looks them
    // up by those names.
    constexpr int size = 30;
    addText(part, prefix + "Minute", "00", {-28.0f, 0.0f}, plain(size, {40.0f, 40.0f}));
    addText(part, "colon1", ":", {-8.0f, 2.0f}, plain(size, {12.0f, 40.0f}));
    addText(part, prefix + "Second", "00", {12.0f, 0.0f}, plain(size, {40.0f, 40.0f}));
    addText(part, "colon2", ":", {32.0f, 2.0f}, plain(size, {12.0f, 40.0f}));
    addText(part, prefix + "Milli", "000", {60.0f, 0.0f}, plain(size, {54.0f, 40.0f}));
}

// Gives one sound its own child object and audio source. The clip may be null when the game has no
// sounds; the source is made all the same, so the countdown's references are set in a silent race
// too.
platform::AudioSource& voice(platform::Object& parent, const std::string& name,
                             const std::shared_ptr<const platform::AudioClip>& clip)
{
    auto& source = parent.addChild(name).add<platform::AudioSource>();
    source.setClip(clip);
    source.setVolume(1.0f);
    return source;
}

// Makes the countdown switched off, with four pictures that start hidden and one clip that shows
// them in turn, plays their sounds and signals the start. It fills the countdown fields of the
// parts, which the screen's manager and later the race wiring read.
void buildCountdown(RaceInterfaceParts& parts, platform::Object& screen,
                    const platform::Assets& assets, const platform::SynthClips* sounds)
{
    platform::Object& counting = screen.addChild("countingDown");
    counting.setActive(false);
    auto& animator = counting.add<platform::Animator>();
    auto& countdown = counting.add<race::CountingDownManager>();
    countdown.animator = &animator;
    // The two arrays go by the same index: the first gives the child's name, which the clip uses
    // again below, and the second its picture in the sheet.
    const char* faces[] = {"count3", "count2", "count1", "countGo"};
    const char* pictures[] = {"countdown3", "countdown2", "countdown1", "countdownGo"};
    for (int i = 0; i < 4; ++i) {
        addSizedImage(counting, faces[i], assets.sprite("ui", pictures[i]), {0.0f, 0.0f},
                      {260.0f, 260.0f})
            .object()
            .setActive(false);
    }
    // The three counts share one sound and the go has its own; both stay null without sounds.
    std::shared_ptr<const platform::AudioClip> count =
        sounds != nullptr ? sounds->countdownCount : nullptr;
    std::shared_ptr<const platform::AudioClip> go =
        sounds != nullptr ? sounds->countdownGo : nullptr;
    countdown.codo3 = &voice(counting, "codo3", count);
    countdown.codo2 = &voice(counting, "codo2", count);
    countdown.codo1 = &voice(counting, "codo1", count);
    countdown.codoGo = &voice(counting, "codoGo", go);

    // Three counts a beat apart, then the go: the riders start with the go signal and the
    // bubble fades while they pull away.
    platform::ClipBuilder clip("counting", 4.0f * countStep + 0.6f);
    // The go begins when the third count ends, at 2.4 s.
    const float go0 = 3.0f * countStep;
    for (int i = 0; i < 4; ++i) {
        const float t0 = static_cast<float>(i) * countStep;
        // A count hides as the next one appears, for example "count2" shows from 0.8 to 1.6 s. The
        // go has no successor, so it stays from 2.4 to 3.8 s to leave room for its fade.
        const float t1 = i < 3 ? t0 + countStep : go0 + countStep + 0.6f;
        clip.active(faces[i], {{0.0f, false}, {t0, true}, {t1, false}});
        // Each face lands large, dips just under full size and settles within 0.25 s, well before
        // its 0.8 s step is over.
        clip.uniformScale(faces[i], {{t0, 1.6f}, {t0 + 0.15f, 0.95f}, {t0 + 0.25f, 1.0f}});
    }
    // The go stays opaque until 3.2 s and is gone at 3.8 s, the moment it is also switched off.
    clip.alpha("countGo", {{go0, 1.0f}, {go0 + countStep, 1.0f}, {go0 + countStep + 0.6f, 0.0f}});
    clip.event(0.0f, "playCodo3");
    clip.event(countStep, "playCodo2");
    clip.event(2.0f * countStep, "playCodo1");
    clip.event(go0, "playCodoGo");
    // This shares its time with the go sound, so moving one means moving the other to keep start
    // and signal together.
    clip.event(go0, "setOnAllCars");
    // The end is reported at the clip's full length, 3.8 s; a change to the length above has to be
    // made here as well.
    clip.event(4.0f * countStep + 0.6f, "animatorEndCounting");
    animator.addClip(clip.build());
    animator.when("countingFL", "counting");

    parts.countingDownObj = &counting;
    parts.countingDownMgr = &countdown;
}

// Builds the panel's two counters and two timers and hands each text to the manager that updates
// it. The four pills are all left at the panel's origin here, since each track places them.
void buildMiddleBell(RaceInterfaceParts& parts, platform::Object& screen,
                     const platform::Assets& assets, platform::Object* playerDataObj)
{
    platform::Object& panel = screen.addChild("middleBell");
    auto& bell = panel.add<race::MiddleBellManager>();
    bell.playerDataObj = playerDataObj;

    // "1 / 5" and "10 / 11": the current value right-aligned against the slash, the total after it.
    const auto counter = [&](platform::Object& part, const std::string& actual,
                             const std::string& all) {
        platform::Object* a = &addText(part, actual, "1", {-2.0f, 0.0f},
                                       plain(32, {44.0f, 44.0f}, platform::TextAlign::Right))
                                   .object();
        addText(part, "slash", "/", {26.0f, 0.0f}, plain(26, {14.0f, 44.0f}));
        platform::Object* b = &addText(part, all, "1", {52.0f, 0.0f},
                                       plain(24, {40.0f, 44.0f}, platform::TextAlign::Left))
                                   .object();
        // The current value comes first and the total second; both std::tie calls below rely on
        // this order.
        return std::pair{a, b};
    };
    // Wide enough for a full field's "11 / 11" inside the pill's outline.
    constexpr float counterWidth = 132.0f;
    platform::Object& lap = panelPart(panel, "lapNrInfo", assets, "iconLap", counterWidth);
    std::tie(bell.textLapNrInfoActualObj, bell.textLapNrInfoAllObj) =
        counter(lap, "textLapNrInfoActual", "textLapNrInfoAll");
    platform::Object& place = panelPart(panel, "positionNrInfo", assets, "iconPlace", counterWidth);
    std::tie(bell.textPositionInfoActualObj, bell.textPositionInfoAllObj) =
        counter(place, "textPositionInfoActual", "textPositionInfoAll");

    platform::Object& raceTime = panelPart(panel, "raceTimeInfo", assets, "iconTimer", 190.0f);
    timerTexts(raceTime, "timeRaceInfo");
    // These lookups repeat the prefix passed to timerTexts plus its endings; a name that differs
    // would leave the timer's reference unset.
    bell.timeRaceInfoMinuteObj = raceTime.findChild("timeRaceInfoMinute");
    bell.timeRaceInfoSecondObj = raceTime.findChild("timeRaceInfoSecond");
    bell.timeRaceInfoMilliObj = raceTime.findChild("timeRaceInfoMilli");

    platform::Object& lapTime = panelPart(panel, "lapTimeInfo", assets, "iconLap", 190.0f);
    timerTexts(lapTime, "timeLapInfo");
    bell.timeLapInfoMinuteObj = lapTime.findChild("timeLapInfoMinute");
    bell.timeLapInfoSecondObj = lapTime.findChild("timeLapInfoSecond");
    bell.timeLapInfoMilliObj = lapTime.findChild("timeLapInfoMilli");

    // The whole pills are kept as well as their texts, so that a part can be moved as one piece.
    // The ghost's gap text is later hung on lapTimeInfo.
    bell.lapNrInfo = &lap;
    bell.positionNrInfo = &place;
    bell.raceTimeInfo = &raceTime;
    bell.lapTimeInfo = &lapTime;
    parts.middleBellMgr = &bell;
}

// Builds the strip with the level and money, and leaves it in the manager rather than in the
// parts. Its pills span -220 to -20 and 10 to 210, which keeps them clear of the 96 wide buttons
// at -300 and 300 that are added over the strip later.
void buildUpBell(platform::Object& screen, race::RaceInterfaceManager& manager,
                 const platform::Assets& assets, platform::Object* playerDataObj)
{
    platform::Object& strip = screen.addChild("upBell");
    strip.setLocalPosition({0.0f, 580.0f, 0.0f});
    auto& upBell = strip.add<race::UpBellManager>();
    upBell.playerDataObj = playerDataObj;
    addSizedImage(strip, "background", assets.sprite("ui", "raceTopStrip"), {0.0f, 0.0f},
                  {720.0f, 120.0f});
    platform::Object& level = addSizedImage(strip, "levelPill", assets.sprite("ui", "hudPill"),
                                            {-120.0f, 0.0f}, {200.0f, 64.0f})
                                  .object();
    addText(level, "labelLevel", "LEVEL", {-34.0f, 0.0f}, plain(24, {100.0f, 40.0f}));
    upBell.textNrLevelObj =
        &addText(level, "textNrLevel", "1", {52.0f, 0.0f}, plain(34, {80.0f, 44.0f})).object();
    platform::Object& money = addSizedImage(strip, "moneyPill", assets.sprite("ui", "hudPill"),
                                            {110.0f, 0.0f}, {200.0f, 64.0f})
                                  .object();
    addSizedImage(money, "iconCoin", assets.sprite("ui", "iconCoin"), {-70.0f, 0.0f},
                  {44.0f, 44.0f});
    upBell.textMoneyObj =
        &addText(money, "textMoney", "0", {22.0f, 0.0f}, plain(32, {140.0f, 44.0f})).object();
    manager.upBellObj = &strip;
}

} // namespace

RaceInterfaceParts buildRaceInterface(platform::Scene& scene, const platform::Assets& assets,
                                      const platform::SynthClips* sounds,
                                      platform::Object* playerDataObj)
{
    RaceInterfaceParts parts;
    platform::Object& screen = scene.root().addChild("RaceInterface");
    // The screen is off from the start, before any component or child is added to it.
    screen.setActive(false);
    screen.add<platform::Canvas>().setSortingOrder(raceInterfaceSortingOrder);
    auto& animator = screen.add<platform::Animator>();
    auto& manager = screen.add<race::RaceInterfaceManager>();
    manager.animator = &animator;
    manager.playerDataObj = playerDataObj;
    manager.soundBtnAtlas = assets.sheet("ui");

    buildUpBell(screen, manager, assets, playerDataObj);
    buildMiddleBell(parts, screen, assets, playerDataObj);
    // Needs buildMiddleBell to have run, since that sets the pointer followed here.
    manager.middleBellObj = &parts.middleBellMgr->object();

    // The manager is itself a reference, so the click handler is bound to the component and not to
    // a local that ends with this function. The same holds for the sound and replay buttons.
    platform::Object& pause =
        addSizedButton(screen, "pauseBtn", assets.sprite("ui", "btnPause"), {-300.0f, 580.0f},
                       {96.0f, 96.0f}, nullptr, [&manager] { manager.pauseBtn(); })
            .object();
    platform::Object& sound =
        addSizedButton(screen, "soundBtn", assets.sprite("ui", "soundButtonON"), {300.0f, 580.0f},
                       {96.0f, 96.0f}, nullptr, [&manager] { manager.soundsBtn(); })
            .object();
    manager.soundBtnObj = &sound;
    parts.pauseBtnObj = &pause;
    // While a recording plays, its own controls stand along the bottom and the pause goes.
    auto& replay = screen.add<race::ReplayControlsManager>();
    platform::Object& controls = addGroup(screen, "replayControls", {0.0f, -585.0f, 0.0f});
    controls.setActive(false);
    // Adds one replay button and returns its caption, not the button: the pause needs the caption,
    // and whoever wants the button takes the caption's parent.
    const auto control = [&](const char* name, const char* caption, float x, auto onClick) {
        platform::Button& button =
            addSizedButton(controls, name, assets.sprite("ui", "buttonSmallBlue"), {x, 0.0f, 0.0f},
                           {100.0f, 80.0f}, nullptr, onClick);
        return &addText(button.object(), std::string(name) + "Text", caption, {0.0f, 3.0f, 0.0f},
                        headline(30))
                    .object();
    };
    replay.pauseTextObj =
        control("replayPauseBtn", "II", -300.0f, [&replay] { replay.pauseBtn(); });
    control("replayHalfBtn", "0.5x", -185.0f, [&replay] { replay.halfBtn(); });
    control("replayNormalBtn", "1x", -75.0f, [&replay] { replay.normalBtn(); });
    control("replayDoubleBtn", "2x", 35.0f, [&replay] { replay.doubleBtn(); });
    // The control returns the caption, so the parent is the button itself.
    platform::Object* back =
        control("replayBackBtn", "BACK", 180.0f, [&replay] { replay.backBtn(); })->parent();
    replay.controlsObj = &controls;
    replay.pauseBtnObj = &pause;
    auto& escape = screen.add<platform::EscapeControl>();
    // The pause serves a race and the back button a replay, when the pause is gone.
    escape.controls = {&pause, back};
    // The race is steered with the touch: Space, Enter and a controller's face buttons are
    // that touch here, and Start pauses.
    escape.steers = true;
    escape.startPresses = true;
    parts.soundBtnObj = &sound;

    buildCountdown(parts, screen, assets, sounds);
    // Set only after buildCountdown has filled the parts; earlier it would still be null.
    manager.countingDownObj = parts.countingDownObj;

    // Left empty here, and added before the cover so that the cover lies over the compliments too.
    parts.complimentObj = &screen.addChild("compliment");
    manager.complimentObj = parts.complimentObj;

    // Over everything else on the race screen, so it also blocks the buttons while it fades.
    platform::Object& topground = screen.addChild("topground");
    auto& cover = topground.add<platform::Image>();
    cover.setSize(platform::Canvas::size);
    cover.setColor({0.07f, 0.05f, 0.12f, 1.0f});
    topground.setActive(false);
    manager.topgroundObj = &topground;

    // The cover goes from opaque to clear, which uncovers the race. The clip changes only its
    // alpha, so the object, switched off above, has to be activated separately for the fade to be
    // seen.
    animator.addClip(platform::ClipBuilder("fadeOut", fadeOutLength)
                         .alpha("topground", {{0.0f, 1.0f}, {fadeOutLength, 0.0f}})
                         .event(fadeOutLength, "animatorEndFadeOut")
                         .build());
    animator.when("fadeOutFL", "fadeOut");
    // The lap time swells twice, to 1.3 and then 1.18, while its pill flashes yellow at 0.15 s.
    // Size and colour both end on their resting values, so nothing jumps when the clip stops.
    animator.addClip(
        platform::ClipBuilder("pulseLapTime", pulseLength)
            .uniformScale(
                "middleBell/lapTimeInfo",
                {{0.0f, 1.0f}, {0.15f, 1.3f}, {0.45f, 1.0f}, {0.6f, 1.18f}, {pulseLength, 1.0f}})
            .colour("middleBell/lapTimeInfo/background", {{0.0f, {1.0f, 1.0f, 1.0f, 0.85f}},
                                                          {0.15f, {1.0f, 0.85f, 0.2f, 1.0f}},
                                                          {pulseLength, {1.0f, 1.0f, 1.0f, 0.85f}}})
            .event(pulseLength, "animatorEndPulseTimeLap")
            .build());
    animator.when("pulseLapTimeFL", "pulseLapTime");

    parts.raceInterfaceObj = &screen;
    parts.raceInterfaceMgr = &manager;
    return parts;
}

} // namespace scene
