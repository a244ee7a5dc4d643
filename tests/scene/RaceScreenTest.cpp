/*
 * Checks what the player sees and can press around a race: the fade-in, the countdown, the panels,
 * the money, the sound and pause buttons, and the timers. Each test starts a race through the
 * shared fixture, steps the scene frame by frame, then reads the texts, sprites and flags the race
 * code left behind. Buttons are pressed through `UiSystem::press`, whose empty result these tests
 * take as an accepted press and any value as a refused one.
 */
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/CountingDownManager.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "race/TrackManager.hpp"
#include "scene/RaceSceneFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Object;
using racescene::RaceScene;

// Looks the screen's parts up by path on every call, so a test always reads the present state and
// not a copy taken before a frame ran.
struct RaceScreen : RaceScene {
    Object& screen() const { return *refs.screen.raceInterfaceObj; }
    Object& child(const std::string& path) const
    {
        Object* o = screen().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string shown(const std::string& path) const
    {
        return child(path).get<platform::Text>()->text();
    }
    platform::AudioSource& codo(const char* name) const
    {
        return *refs.screen.countingDownObj->findChild(name)->get<platform::AudioSource>();
    }
    // Asks the first rider only and lets it stand for the whole field.
    bool ridersOn() const
    {
        return refs.gameMngr->getOpponents().front()->get<race::EnemyManager4>()->getOnFL();
    }
};

TEST_F(RaceScreen, TheScreenFadesInThenCountsThreeTwoOneAndStartsEveryoneAtTheGo)
{
    startRace(0, 3);
    EXPECT_TRUE(screen().activeSelf());
    EXPECT_TRUE(child("topground").activeSelf());
    // Level 3 is two laps against three computer riders; with the player that makes four, and the
    // player is shown in fourth place before the start.
    EXPECT_EQ(shown("upBell/levelPill/textNrLevel"), "3");
    EXPECT_EQ(shown("middleBell/lapNrInfo/textLapNrInfoAll"), "2");
    EXPECT_EQ(shown("middleBell/positionNrInfo/textPositionInfoActual"), "4");

    // Follow the sounds frame by frame: each count starts once, in order, and the riders start
    // in the very frame of the go signal.
    std::vector<std::string> heard;
    bool startedWithGo = false;
    for (int frameNr = 0; frameNr < 60 * 5; ++frameNr) {
        // The riders' state and the four sounds are sampled before the frame and compared after
        // it, so a change is pinned to the one frame that caused it.
        const bool wasOn = ridersOn();
        std::vector<bool> before;
        for (const char* name : {"codo3", "codo2", "codo1", "codoGo"}) {
            before.push_back(codo(name).isPlaying());
        }
        frame();
        int i = 0;
        for (const char* name : {"codo3", "codo2", "codo1", "codoGo"}) {
            // `i++` sits on the left of `&&`, so it advances for every name, also for sounds that
            // were already playing; moving it to the right would shift the later names onto the
            // wrong samples. A sound counts as heard only on the step from silent to playing, so
            // one that lasts many frames is listed once, and one that restarted later would be
            // listed twice.
            if (!before[static_cast<std::size_t>(i++)] && codo(name).isPlaying()) {
                heard.push_back(name);
                if (std::string(name) == "codoGo") {
                    // True only if the riders were off before this frame and on after it; a start
                    // one frame early or late leaves it false.
                    startedWithGo = !wasOn && ridersOn();
                }
            }
        }
        // Frame number 20 is the 21st frame, about 0.35 s in, when the countdown must not have
        // begun.
        if (frameNr == 20) {
            EXPECT_TRUE(child("topground").activeSelf()) << "still fading";
            EXPECT_FALSE(refs.screen.countingDownObj->activeSelf());
        }
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"codo3", "codo2", "codo1", "codoGo"}));
    EXPECT_TRUE(startedWithGo);
    EXPECT_FALSE(child("topground").activeSelf());
    EXPECT_FALSE(refs.screen.countingDownObj->activeSelf()) << "the countdown switches itself off";
    EXPECT_FALSE(refs.screen.countingDownMgr->animator->getBool("countingFL"));
    EXPECT_EQ(playerData->getStartRaceCount(), 1);
    EXPECT_TRUE(refs.screen.middleBellMgr->getRunTimersFL());
    // The loop ran 300 frames, 5 s in all, and the race clock must have passed its first full
    // second in what was left after the go.
    EXPECT_NE(shown("middleBell/raceTimeInfo/timeRaceInfoSecond"), "00");
}

TEST_F(RaceScreen, PanelsAndCountdownSitAtEachTracksMarkers)
{
    for (int track = 0; track < 3; ++track) {
        startRace(track, 2);
        auto* trackMgr = refs.tracks[static_cast<std::size_t>(track)]->get<race::TrackManager>();
        // Markers lie in world units and panels in screen pixels, at 100 pixels a unit: a marker
        // at (1.5, -2) puts its panel at (150, -200). The marker's depth is dropped, and the
        // comparison is exact.
        const auto placed = [](const Object& panel, const Object* marker) {
            const platform::Vec3 world = marker->position();
            return panel.localPosition() ==
                   platform::Vec3{world.x * 100.0f, world.y * 100.0f, 0.0f};
        };
        EXPECT_TRUE(placed(*refs.screen.countingDownObj, trackMgr->posCountingDown)) << track;
        EXPECT_TRUE(placed(child("middleBell/lapNrInfo"), trackMgr->posLapNrInfo)) << track;
        EXPECT_TRUE(placed(child("middleBell/positionNrInfo"), trackMgr->posPositionNrInfo))
            << track;
        EXPECT_TRUE(placed(child("middleBell/raceTimeInfo"), trackMgr->posRaceTimeInfo)) << track;
        EXPECT_TRUE(placed(child("middleBell/lapTimeInfo"), trackMgr->posLapTimeInfo)) << track;
        // Each race is reset and ended before the next track loads, so a panel left at the
        // previous track's markers would show up as a mismatch.
        refs.screen.raceInterfaceMgr->resetRaceData();
        refs.gameMngr->forceEndLvl();
        frame();
    }
}

TEST_F(RaceScreen, MoneyIsShownCappedAndTheSoundButtonFlipsTheOptionAndTheVolumeAtOnce)
{
    // One more digit than the six the screen shows: 1234567 must read 999999, not a cut-off
    // number.
    playerData->addMoney(1234567);
    startRace(0, 1);
    EXPECT_EQ(shown("upBell/moneyPill/textMoney"), "999999");
    // Waits out the fade, since the overlay refuses button presses while it is up.
    runFor(1.0f);

    auto* image = refs.screen.soundBtnObj->get<platform::Image>();
    EXPECT_EQ(image->sprite()->name(), "soundButtonON");
    EXPECT_FLOAT_EQ(audio.globalVolume(), 1.0f);
    platform::LogCapture log;
    EXPECT_EQ(platform::UiSystem::press(*refs.screen.soundBtnObj), std::nullopt);
    EXPECT_FALSE(playerData->getOptSoundSoundsAll());
    EXPECT_FLOAT_EQ(audio.globalVolume(), 0.0f);
    EXPECT_EQ(image->sprite()->name(), "soundButtonOFF");
    EXPECT_TRUE(log.contains("soundBtn..."));
    // The second press must bring back both the option and the volume, which shows that the button
    // toggles and does not only mute.
    EXPECT_EQ(platform::UiSystem::press(*refs.screen.soundBtnObj), std::nullopt);
    EXPECT_TRUE(playerData->getOptSoundSoundsAll());
    EXPECT_FLOAT_EQ(audio.globalVolume(), 1.0f);
}

TEST_F(RaceScreen, TheOverlayBlocksTheButtonsWhileItFades)
{
    startRace(0, 1);
    frame();
    // One frame in, the overlay is still fading, so the press must come back with a value instead
    // of `nullopt`.
    EXPECT_NE(platform::UiSystem::press(*refs.screen.pauseBtnObj), std::nullopt);
}

TEST_F(RaceScreen, PauseStopsGameTimeAndOpensThePauseScreen)
{
    // A bare object takes the place of the pause screen; it starts switched off, so finding it
    // active later can only come from the press.
    Object& pause = scene->root().addChild("PauseInterface");
    pause.setActive(false);
    refs.screen.raceInterfaceMgr->pauseInterfaceObj = &pause;
    startRace(0, 1);
    runFor(4.0f);
    const double before = scene->time().time;
    EXPECT_EQ(platform::UiSystem::press(*refs.screen.pauseBtnObj), std::nullopt);
    runFor(1.0f);
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_FLOAT_EQ(scene->time().timeScale, 0.0f);
    // Sixty more frames run, but at time scale 0 each adds nothing, so the two times must match
    // exactly and not just closely.
    EXPECT_EQ(scene->time().time, before);
}

TEST_F(RaceScreen, ResettingBetweenRacesShowsZeroTimesAndNoBestLap)
{
    startRace(0, 1);
    // Eight seconds go well past the countdown, so there are running times for the reset to clear.
    runFor(8.0f);
    refs.screen.raceInterfaceMgr->resetRaceData();
    refs.gameMngr->forceEndLvl();
    frame();
    // -1 marks that no lap has been timed yet; zero would read as a time.
    EXPECT_FLOAT_EQ(refs.screen.middleBellMgr->getBestTimeLap(), -1.0f);
    EXPECT_EQ(shown("middleBell/raceTimeInfo/timeRaceInfoSecond"), "00");
    EXPECT_EQ(shown("middleBell/lapTimeInfo/timeLapInfoMilli"), "000");
    startRace(0, 1);
    // A single frame is still before the go, so any time other than zero would be left over from
    // the first race.
    frame();
    EXPECT_EQ(shown("middleBell/raceTimeInfo/timeRaceInfoMinute"), "00");
    EXPECT_EQ(shown("middleBell/raceTimeInfo/timeRaceInfoMilli"), "000");
}

TEST_F(RaceScreen, ACompletedLapPulsesTheLapTimeAndThePulseLetsItRunAgain)
{
    race::MiddleBellManager& bell = *refs.screen.middleBellMgr;
    startRace(0, 3);
    runFor(5.0f);
    // Completes a lap directly, which spares the test from riding one.
    bell.resetTimerLap();
    auto* animator = screen().get<platform::Animator>();
    EXPECT_TRUE(animator->getBool("pulseLapTimeFL"));
    const std::string frozen = shown("middleBell/lapTimeInfo/timeLapInfoSecond");
    // Half a second lies inside the 0.9 s pulse, so the text must still be the one read above.
    runFor(0.5f);
    EXPECT_EQ(shown("middleBell/lapTimeInfo/timeLapInfoSecond"), frozen);
    runFor(1.0f); // the pulse is over after 0.9 s; the lap is 1.5 s old
    EXPECT_FALSE(animator->getBool("pulseLapTimeFL"));
    // The lap timer keeps counting behind the frozen text: 0.5 s + 1.0 s gives "01". Had it waited
    // for the pulse to end, only 0.6 s would have passed and the text would be "00".
    EXPECT_EQ(shown("middleBell/lapTimeInfo/timeLapInfoSecond"), "01");
}

} // namespace
