/*
 * Drives the built game scene through its menu, race, pause and sound screens and asserts which
 * song and which gains the silent audio device was asked for. A test acts by pressing a control,
 * switching a screen on or calling the game manager, then usually runs one frame so that the scene
 * can react before the device is read. Gains are compared with the music manager's own constants,
 * so retuning them keeps the tests valid as long as their order holds. One test hangs its own ad
 * service into the shared context to play the part of a video.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/ads/AdService.hpp"
#include "engine/core/Object.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/GameMngr.hpp"
#include "scenery/MusicManager.hpp"

#include <filesystem>
#include <string>

namespace screenscene {
namespace {

using scenery::MusicManager;

/// The music as a player hears it through the screens (the silent device keeps the song and
/// the music bus's gain it was asked for).
struct Music : ScreensScene {
    std::filesystem::path song(const char* file) const { return context.assetDir / "music" / file; }
    void openSoundPage()
    {
        // A press returns the reason it was refused, so an empty string means it went through.
        // Retrying once per frame waits out the menu's flying in.
        ASSERT_TRUE(
            runUntil([&] { return press("MainMenuInterface/bottomBar/optionsBtn").empty(); }));
        ASSERT_EQ(press("OptionsInterface/panel/pages/mainOptions/soundPageBtn"), "");
    }
};

TEST_F(Music, TheMenuThemePlaysAndTheToggleOrAllSoundOffSilenceItAtOnce)
{
    runFor(0.5f);
    EXPECT_EQ(audio.musicFile(), song("menu.ogg"));
    EXPECT_FLOAT_EQ(audio.musicGainTarget(), MusicManager::menuGain);
    EXPECT_LT(audio.musicGainTarget(), 1.0f);

    openSoundPage();
    // No frame runs between this press and the checks below, so the toggle itself has to reach the
    // device; a change that waited for the next update would fail.
    EXPECT_EQ(press("OptionsInterface/panel/pages/sound/tggSoundMusic"), "");
    EXPECT_TRUE(audio.musicFile().empty()) << "in the same frame";
    EXPECT_EQ(audio.musicGainTarget(), 0.0f);
    runFor(0.5f);
    EXPECT_TRUE(audio.musicFile().empty()) << "and it stays off";

    EXPECT_EQ(press("OptionsInterface/panel/pages/sound/tggSoundMusic"), "");
    EXPECT_EQ(audio.musicFile(), song("menu.ogg"));
    EXPECT_EQ(press("OptionsInterface/panel/pages/sound/tggSoundsAll"), "");
    // The all-sounds toggle gets one frame before the music is checked, unlike the music toggle
    // above.
    frame();
    EXPECT_TRUE(audio.musicFile().empty());
    EXPECT_EQ(audio.musicGainTarget(), 0.0f);
}

TEST_F(Music, EachTrackHasItsLoopDuckedUnderTheCountdownQuieterInAPauseAndTheMenuAfter)
{
    // Level 2: no tutorial stops the countdown.
    const char* loops[] = {"beach.ogg", "log.ogg", "cave.ogg"};
    for (int track = 0; track < 3; ++track) {
        SCOPED_TRACE(track);
        // The race starts straight from the game manager without the level screen, which is why
        // the end of each pass has to hide the race screen itself.
        race.gameMngr->loadLvl(track, 2);
        race.gameMngr->raceInterfaceStart();
        frame();
        EXPECT_EQ(audio.musicFile(), song(loops[track]));
        ASSERT_TRUE(runUntil([&] { return shown("RaceInterface/countingDown"); }));
        // The wait stops in the frame that first shows the countdown; one more frame lets the
        // music answer it.
        frame();
        // Level 2: three riders, whose engines leave the music much of the bed.
        const float raceGain = MusicManager::raceGainFor(3);
        // The gain falls as the field grows, so 3 riders must leave the music louder than 11 do.
        EXPECT_GT(raceGain, MusicManager::raceGainFor(11));
        EXPECT_FLOAT_EQ(audio.musicGainTarget(), raceGain * MusicManager::duckFactor);
        ASSERT_TRUE(runUntil([&] { return !shown("RaceInterface/countingDown"); }));
        frame();
        EXPECT_FLOAT_EQ(audio.musicGainTarget(), raceGain);
        at("PauseInterface").setActive(true);
        frame();
        EXPECT_EQ(audio.musicFile(), song(loops[track])) << "the music goes on in a pause";
        EXPECT_FLOAT_EQ(audio.musicGainTarget(), raceGain * MusicManager::pauseFactor);
        at("PauseInterface").setActive(false);
        race.gameMngr->forceEndLvl();
        at("RaceInterface").setActive(false);
        frame();
        EXPECT_EQ(audio.musicFile(), song("menu.ogg"));
    }
}

TEST_F(Music, TheRaceScreensSoundButtonSilencesEnginesAndMusicInTheSameFrame)
{
    race.gameMngr->loadLvl(0, 2);
    race.gameMngr->raceInterfaceStart();
    ASSERT_TRUE(runUntil([&] { return press("RaceInterface/soundBtn").empty(); }));
    // The press's own frame: the effects bus (engines, crashes, beeps) is off and the music is
    // asked to go at once, with no fade.
    EXPECT_EQ(audio.globalVolume(), 0.0f);
    EXPECT_FALSE(playerData->getOptSoundSoundsAll());
    frame();
    EXPECT_TRUE(audio.musicFile().empty());
    // The gain in effect is read here, not the target: during a fade the target would already be
    // zero while the gain was still on its way down.
    EXPECT_EQ(audio.musicGain(), 0.0f) << "no ramp down";
    runFor(2.0f);
    EXPECT_EQ(audio.globalVolume(), 0.0f) << "and it stays off through the race";
    EXPECT_TRUE(audio.musicFile().empty());
    ASSERT_EQ(press("RaceInterface/soundBtn"), "");
    frame();
    EXPECT_EQ(audio.globalVolume(), 1.0f);
    // Track 0's loop has to return, not the menu theme, since the race is still on.
    EXPECT_EQ(audio.musicFile(), song("beach.ogg"));
}

TEST_F(Music, AStingIsPlayedInsteadOfTheJingleOnlyWhileTheMusicIsOn)
{
    auto& music = *at("music").get<MusicManager>();
    frame();
    EXPECT_TRUE(music.playSting(MusicManager::Sting::Win));
    EXPECT_TRUE(audio.stingPlaying());
    frame();
    // The exact duck under a sting is left open; it only has to bring the music below half of the
    // menu gain.
    EXPECT_LT(audio.musicGainTarget(), MusicManager::menuGain * 0.5f) << "ducked under it";
    // The option is set in the player data and no frame follows, so the refusal has to hold at the
    // very next call.
    playerData->setOptSoundMusic(false);
    EXPECT_FALSE(music.playSting(MusicManager::Sting::Loss));
}

/// A video that owns the screen for as long as the test says.
struct VideoShowing : platform::AdService {
    // The one answer the test steers. Showing and updating do nothing, so no video starts or ends
    // by itself and the result callback is never called.
    bool showing = false;
    bool isReady() const override { return true; }
    void show(const std::string&, platform::AdResultCallback) override {}
    void update(platform::Scene&) override {}
    bool isShowing() const override { return showing; }
    void cancel() override { showing = false; }
};

TEST_F(Music, AVideoStopsTheMusicAndItComesBackAfterwards)
{
    VideoShowing video;
    context.ads = &video;
    frame();
    EXPECT_EQ(audio.musicFile(), song("menu.ogg"));
    video.showing = true;
    frame();
    EXPECT_TRUE(audio.musicFile().empty());
    EXPECT_EQ(audio.musicGainTarget(), 0.0f);
    video.showing = false;
    frame();
    EXPECT_EQ(audio.musicFile(), song("menu.ogg"));
    // The video is a local that dies before the fixture does, so the context must not keep
    // pointing at it.
    context.ads = nullptr;
}

} // namespace
} // namespace screenscene
