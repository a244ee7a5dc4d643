/*
 * Runs the real game binary headless on scripts and judges each run by what it leaves behind: exit
 * code, log, JSON dumps of the screens and the save file. ScriptedRun does all the work in its
 * constructor, so a test only reads results that no longer change. The scripts make their own
 * checks as they go and report a failure through the exit code, which is why tests look at that
 * first. Dumps are searched by an object's name or by the end of its path, and the save is read
 * through a copy in memory.
 */
#include "scene/RunGame.hpp"

#include "devices/sqlite/SqliteStore.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

/// One scripted run of the real game from a fresh data folder: its exit, its log, the save
/// file it left (checked and loaded as the game's next launch would) and the screens it dumped.
struct ScriptedRun {
    testrun::TempDir dir;
    testrun::RunResult result;
    // A copy of the save file in memory, so whatever the checks below write never reaches the file
    // itself.
    platform::MemoryStore save;
    // Works on the store above and is declared after it, so that it is destroyed first.
    std::unique_ptr<playerdata::PlayerData> data;

    // Also the prefix of the dump files, as in "first-race" and "first-race-end.json".
    std::string name;

    /// Plays scripts/`script`.script with seed 1 in the run's folder; `options` are further
    /// command-line options (such as "--ads skip").
    explicit ScriptedRun(const std::string& script, const std::string& options = "") : name(script)
    {
        // Changing into the run's folder makes the relative data folder and the dumps land there.
        // The paths are quoted, but the options are not, so that the shell splits "--ads skip"
        // into two arguments. The error stream is joined to the output because the tests search
        // one log.
        const std::string command =
            "cd " + testrun::quote(dir.path().string()) + " && " + testrun::quote(BANANA_BINARY) +
            " --headless --seed 1 --data-dir data " + options + " --script " +
            testrun::quote(std::string(BANANA_SOURCE_DIR) + "/tests/scripts/" + name + ".script") +
            " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe != nullptr) {
            char buffer[4096];
            std::size_t n = 0;
            // The pipe is read to its end before it is closed; a game with a full pipe and no
            // reader would block.
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                result.output.append(buffer, n);
            }
            const int status = pclose(pipe);
            // A process ended by a signal has no exit code, so it is reported as -1, which no test
            // accepts.
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::string reason;
        platform::SqliteStore::copyReadOnly(dir.path() / "data" / "prefs.sqlite3", save, reason);
        data = std::make_unique<playerdata::PlayerData>(save);
        // Runs the launch check of the guarded values now, before a test reads checkFL or any
        // value from the data.
        data->checkKeyStore();
    }

    nlohmann::json dump(const std::string& file) const
    {
        std::ifstream in(dir.path() / file);
        // A missing file gives null and unreadable JSON gives a discarded value instead of an
        // exception. entryOf finds no objects in either, so it reports the entry as absent.
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json{};
    }
};

/// The text of the shown object of that name in a dump; none when it is not shown.
std::optional<std::string> shownText(const nlohmann::json& dump, const std::string& name)
{
    for (const auto& object : dump.value("objects", nlohmann::json::array())) {
        // Hidden objects of the same name are passed over, and the first shown one wins. A shown
        // object without text gives an empty string, not nothing, so tests also use the result
        // purely to ask whether an object is shown.
        if (object.value("name", "") == name && object.value("active", false)) {
            return object.value("text", "");
        }
    }
    return std::nullopt;
}

/// The dump's entry of the object whose path ends in `suffix` (a whole name at its start),
/// shown or not; null when none.
const nlohmann::json* entryOf(const nlohmann::json& dump, const std::string& suffix)
{
    // The result points into the dump that was passed in, so the dump has to outlive it. When
    // several paths match, the first in the dump is taken.
    const auto objects = dump.find("objects");
    if (objects == dump.end()) {
        return nullptr;
    }
    for (const auto& object : *objects) {
        const std::string path = object.value("path", "");
        // The end of the path has to match and start at a whole name. The suffix "block1/button"
        // fits "blocks/block1/button" but not "blocks/myblock1/button", where the character before
        // the match is not a slash.
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            (path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/')) {
            return &object;
        }
    }
    return nullptr;
}

/// The same entry, failing the test when there is none.
nlohmann::json entryAt(const nlohmann::json& dump, const std::string& suffix)
{
    if (const nlohmann::json* entry = entryOf(dump, suffix)) {
        return *entry;
    }
    ADD_FAILURE() << "no object at '" << suffix << "' in the dump";
    // The empty object lets the test go on: every later value() call on it yields its default. The
    // callers choose a default opposite to what they expect, so a missing entry or field fails
    // there as well.
    return nlohmann::json::object();
}

/// One property of that object in the dump ("active", "sprite", "alpha", "interactable").
template <class T>
std::optional<T> fieldOf(const nlohmann::json& dump, const std::string& suffix, const char* field)
{
    const nlohmann::json* entry = entryOf(dump, suffix);
    // No object and no such field look the same to the caller. Comparing the empty result with a
    // plain value fails, so tests need no separate check that the object exists.
    if (entry == nullptr || !entry->contains(field)) {
        return std::nullopt;
    }
    return entry->at(field).get<T>();
}

bool isShown(const nlohmann::json& dump, const std::string& suffix)
{
    // An absent object counts as not shown, so a false answer does not tell a hidden object from
    // one that is missing from the dump.
    return fieldOf<bool>(dump, suffix, "active").value_or(false);
}

/// A dump entry's world position minus another's, as a player would see the offset.
platform::Vec2 offsetOf(const nlohmann::json& part, const nlohmann::json& from)
{
    const auto at = [](const nlohmann::json& o, std::size_t i) {
        // An entry without a position counts as lying at the origin.
        return o.value("position", nlohmann::json::array({0, 0, 0})).at(i).get<float>();
    };
    return {at(part, 0) - at(from, 0), at(part, 1) - at(from, 1)};
}

float raceTimeShown(const nlohmann::json& end)
{
    // Puts together what three separate texts show: 1, 2 and 500 make 60 + 2 + 0.5 = 62.5 seconds.
    // A text that is not shown counts as zero.
    return std::stof(shownText(end, "timeRaceInfoMinute").value_or("0")) * 60.0f +
           std::stof(shownText(end, "timeRaceInfoSecond").value_or("0")) +
           std::stof(shownText(end, "timeRaceInfoMilli").value_or("0")) / 1000.0f;
}

/// What every finished first race leaves in the store, won or lost.
void expectOneFinishedRaceOnLevelOne(ScriptedRun& run, int place)
{
    playerdata::PlayerData& d = *run.data;
    EXPECT_EQ(run.save.getInt("checkFL", 0), 1) << "the guarded values passed their checks";
    EXPECT_EQ(d.getStartRaceCount(), 1);
    EXPECT_EQ(d.getEndRaceCount(), 1);
    EXPECT_EQ(d.getLapRaceCount(), 1) << "level 1 is a one-lap race";
    EXPECT_EQ(d.getPlaceRaceCount(place), 1);
    // With two riders the places are 1 and 2, so 3 minus the place is the other one, which must
    // have gained nothing.
    EXPECT_EQ(d.getPlaceRaceCount(3 - place), 0);
    EXPECT_EQ(d.getLvlRaceCount(1), 1);
    EXPECT_EQ(d.getLvlRaceCountFL(1), place == 1);

    // The four records were filed under track 0, level 1, field of one opponent.
    const float raceTime = raceTimeShown(run.dump(run.name + "-end.json"));
    // The screen shows whole thousandths while the store keeps the full float, hence the tolerance
    // of 0.001. The default of 9999 makes a missing key fail.
    EXPECT_NEAR(run.save.getFloat("actualLvlRecord0V1", 9999.0f), raceTime, 0.001f);
    EXPECT_NEAR(run.save.getFloat("numberOpponentsRaceRecord0V1", 9999.0f), raceTime, 0.001f);
    const float lap = run.save.getFloat("actualLvlLapRecord0V1", 9999.0f);
    EXPECT_NEAR(lap, raceTime, 0.001f) << "the one lap is the whole race";
    // Both keys hold the same lap, so here the floats must agree exactly.
    EXPECT_EQ(run.save.getFloat("lapRecord", 9999.0f), lap);
}

TEST(ScriptedRuns, ANewPlayersFirstRaceFromTheMenuBackToTheLevelScreen)
{
    ScriptedRun run("first-race");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    const nlohmann::json end = run.dump("first-race-end.json");
    const nlohmann::json level = run.dump("first-race-level.json");
    // The question mark stands in when no place is shown, so the assertion below stops the test
    // before the text is turned into a number.
    const std::string place = shownText(end, "textPlace").value_or("?");
    ASSERT_TRUE(place == "1" || place == "2") << place;
    expectOneFinishedRaceOnLevelOne(run, std::stoi(place));

    playerdata::PlayerData& d = *run.data;
    // The script does not settle who wins, so both outcomes are accepted and each is held to its
    // own results.
    if (place == "1") {
        EXPECT_EQ(shownText(end, "nextBtnText"), "Unlock Next");
        EXPECT_EQ(shownText(end, "textMoneyHwMn"), "1$");
        EXPECT_FALSE(shownText(end, "restartBtn"));
        EXPECT_EQ(d.getMoney(), 1);
        EXPECT_EQ(d.getMaxLvl(), 2);
        // A win also moves the player on to the new level, so the level screen opens on 2, not on
        // the level just raced.
        EXPECT_EQ(d.getActualLvl(), 2);
        EXPECT_EQ(shownText(level, "nrLvlText"), "2");
        EXPECT_EQ(shownText(level, "textMoney"), "1");
        EXPECT_TRUE(shownText(level, "preLvlBtn"));
    } else {
        EXPECT_EQ(shownText(end, "nextBtnText"), "End");
        EXPECT_EQ(d.getMoney(), 0);
        EXPECT_EQ(d.getMaxLvl(), 1);
        EXPECT_EQ(shownText(level, "nrLvlText"), "1");
    }
    // Holds after a win and after a loss alike: the level shown is 2 of 2 or 1 of 1.
    EXPECT_FALSE(shownText(level, "nextLvlBtn")) << "level 2 is the highest unlocked at most";
    EXPECT_FALSE(shownText(level, "RaceInterface"));
}

TEST(ScriptedRuns, ALostRaceKeepsLevelOneAndOffersARestart)
{
    ScriptedRun run("lost-race");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    const nlohmann::json end = run.dump("lost-race-end.json");
    EXPECT_EQ(shownText(end, "textPlace"), "2");
    EXPECT_EQ(shownText(end, "nextBtnText"), "End");
    EXPECT_TRUE(shownText(end, "restartBtn"));
    EXPECT_FALSE(shownText(end, "prizePanel"));
    expectOneFinishedRaceOnLevelOne(run, 2);
    // A lost race pays nothing and unlocks nothing, so money and both level values stay as a new
    // player has them.
    EXPECT_EQ(run.data->getMoney(), 0);
    EXPECT_EQ(run.data->getMaxLvl(), 1);
    EXPECT_EQ(run.data->getActualLvl(), 1);
}

TEST(ScriptedRuns, EscGoesBackPausesAndTurnsTheTutorialsPagesOnEveryScreen)
{
    // The script checks each screen as Esc leaves it; a screen that ignored Esc fails its line.
    ScriptedRun run("escape");
    // The script's own checks arrive here as the exit code; the output is printed to show which
    // line failed.
    EXPECT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_EQ(run.data->getEndRaceCount(), 1) << "the race was finished, not abandoned";
}

/// How often the log says a video ended with that result ("Finished" ...).
int videoResults(const ScriptedRun& run, const std::string& result)
{
    int count = 0;
    // The line break belongs to the search text, so the result has to end its line and a longer
    // word starting the same way is not counted.
    const std::string line = "add " + result + "\n";
    for (std::size_t at = run.result.output.find(line); at != std::string::npos;
         at = run.result.output.find(line, at + 1)) {
        ++count;
    }
    return count;
}

/// A scripted run with one behaviour of the house ads: the script checks the screens as it
/// goes; the test checks what the log and the save file say afterwards.
struct AdsRun {
    const char* name;
    const char* script;
    const char* options;
    /// The stored periodic counter at the end.
    int advCnt;
    // Compared with the number of such results in the log, so a zero is a check too: it demands
    // that no video ended that way.
    int finished;
    int skipped;
    int failed;
};

struct ScriptedAds : ::testing::TestWithParam<AdsRun> {};

TEST_P(ScriptedAds, PlayThroughTheRealScreens)
{
    const AdsRun& a = GetParam();
    ScriptedRun run(a.script, a.options);
    // A failed script stops the test here, since the counts of a run that broke off would mean
    // nothing.
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_EQ(run.save.getInt("checkFL", 0), 1) << "the guarded values passed their checks";
    EXPECT_EQ(run.data->getAdvCnt(), a.advCnt);
    EXPECT_EQ(videoResults(run, "Finished"), a.finished);
    EXPECT_EQ(videoResults(run, "Skipped"), a.skipped);
    EXPECT_EQ(videoResults(run, "Failed"), a.failed);
}

// The counter starts at 7 and each start lowers it by one, so eight starts without a video leave 7
// - 8 = -1. When videos fail, the eighth start leaves -1 and the ninth -2, each with one failure,
// which gives the -2 and the 2 of that row. The first field becomes the test's name, so it has to
// be unique and may hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Ads, ScriptedAds,
    ::testing::Values(
        // Seven starts (play and six pause restarts) play nothing, the eighth plays a video.
        AdsRun{"PeriodicVideoAtTheEighthStartSkipped", "ads-periodic", "--ads skip", 3, 0, 1, 0},
        AdsRun{"TabPeriodicAndEndRaceVideosFinished", "ads-finish", "--ads finish", 7, 3, 0, 0},
        AdsRun{"FailedVideosRetriedAtEveryStart", "ads-fail", "--ads fail", -2, 0, 0, 2},
        AdsRun{"NoVideoReady", "ads-none", "--ads none", -1, 0, 0, 0},
        AdsRun{"HeadlessRunsHaveNoVideosUnlessAsked", "ads-none", "", -1, 0, 0, 0},
        // The race after the watched video counted one start: 7 - 1.
        AdsRun{"HouseAdSkippedWithEscThenWatched", "ads-ready", "--ads ready", 6, 1, 1, 0}),
    [](const ::testing::TestParamInfo<AdsRun>& run) { return std::string(run.param.name); });

TEST(ScriptedRuns, TheEndRaceVideoPaysItsOfferOnTopOfTheTabsAndShowsIt)
{
    ScriptedRun run("ads-finish", "--ads finish");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    const nlohmann::json end = run.dump("ads-finish-end.json");
    const std::optional<std::string> paid = shownText(end, "cashHwMnOKText");
    ASSERT_TRUE(paid.has_value()) << "the paid cash is shown";
    // One sign on each side and at least one digit between them, which the cut below relies on.
    ASSERT_GE(paid->size(), 3u);
    // Drops the first and the last character: a text of four characters leaves the middle two as
    // the number.
    const int cash = std::stoi(paid->substr(1, paid->size() - 2));
    const int place = std::stoi(shownText(end, "textPlace").value_or("0"));
    // Only a win has a prize, so after a loss the text is not read and the prize counts as 0.
    const int prize = place == 1 ? std::stoi(shownText(end, "textMoneyHwMn").value_or("0")) : 0;
    EXPECT_GE(cash, 10);
    // The three payments have to add up in the save: with a prize of 1 and an offer of 12 it must
    // hold 10 + 1 + 12 = 23.
    EXPECT_EQ(run.data->getMoney(), 10 + prize + cash)
        << "the tab's 10, the prize of a win and the end-of-race offer";
}

TEST(ScriptedRuns, WithoutAVideoTheLevelScreensTabWaitsOutOfSight)
{
    ScriptedRun run("ads-none");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    // value() returns a copy of the array, so the loop stays valid although the dump it came from
    // is a temporary.
    for (const auto& object :
         run.dump("ads-none-level.json").value("objects", nlohmann::json::array())) {
        // Goes through the entries by name, whether active or not, because the tab is judged by
        // its place and not by being shown.
        if (object.value("name", "") == "adTabBtn") {
            EXPECT_LT(object["position"][0].get<float>(), -360.0f) << "left of the screen";
            // The first tab found settles the test; reaching the end of the loop means there was
            // none.
            return;
        }
    }
    ADD_FAILURE() << "no adTabBtn in the dump";
}

TEST(ScriptedRuns, AWonTenthLevelPlaysItsAwardAndThenOpensTheLevelScreen)
{
    ScriptedRun run("award-race");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    const nlohmann::json award = run.dump("award-race-award.json");
    EXPECT_EQ(shownText(award, "txtNewCompetitor"), "New Competitor arrived!");
    EXPECT_TRUE(isShown(award, "imgBigBanana"));
    EXPECT_EQ(fieldOf<std::string>(award, "imgBigBanana", "sprite"), "bigRed");
    // This award brings a new rival, so the big banana is shown and both kinds of cup have to stay
    // off.
    EXPECT_FALSE(isShown(award, "AnimationInformationInterface/cups"));
    EXPECT_FALSE(isShown(award, "AnimationInformationInterface/cupBumni"));
    EXPECT_TRUE(isShown(award, "imgStripes"));
    // Compared with true instead of tested for a value, because an optional holding false would
    // pass as present.
    EXPECT_EQ(fieldOf<bool>(award, "continueAwardBtn", "interactable"), true);
    const nlohmann::json level = run.dump("award-race-level.json");
    EXPECT_EQ(shownText(level, "nrLvlText"), "11");
    EXPECT_FALSE(isShown(level, "AnimationInformationInterface"));
    EXPECT_EQ(run.save.getInt("checkFL", 0), 1);
    EXPECT_EQ(run.data->getMaxLvl(), 11);
    // The award comes between the race and the level screen, but the win has to be stored as any
    // other: level 11 is open and chosen.
    EXPECT_EQ(run.data->getActualLvl(), 11);
    EXPECT_EQ(run.data->getLvlRaceCountFL(10), true);
}

TEST(ScriptedRuns, TheTrophyMapShowsTheEarnedCupsAndReplaysTheirAwards)
{
    ScriptedRun run("trophy-map");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    struct Map {
        const char* dump;
        int earned;
    };
    // Cups go with every tenth level from 10 to 100. At 25 the first two are earned and at 250 all
    // ten; at 10 there is none yet, since that level is only reached.
    for (const Map& map : {Map{"trophy-map-10.json", 0}, Map{"trophy-map-25.json", 2},
                           Map{"trophy-map-250.json", 10}}) {
        SCOPED_TRACE(map.dump);
        const nlohmann::json dump = run.dump(map.dump);
        EXPECT_EQ(fieldOf<std::string>(dump, "trophyMapBckr", "sprite"), "trophyMapBckr01");
        for (int i = 0; i < 10; ++i) {
            char cup[32];
            char picture[32];
            // The cup's number and its level count differently: i = 0 gives "trophy01" with
            // "trophyLvl010", and i = 9 gives "trophy10" with "trophyLvl100".
            std::snprintf(cup, sizeof cup, "trophy%02d", i + 1);
            std::snprintf(picture, sizeof picture, "trophyLvl%03d", (i + 1) * 10);
            const bool earned = i < map.earned;
            EXPECT_TRUE(isShown(dump, cup)) << cup;
            // A cup not yet earned stays visible, but with the lock picture, and cannot be
            // pressed.
            EXPECT_EQ(fieldOf<std::string>(dump, cup, "sprite"), earned ? picture : "trophyLock")
                << cup;
            EXPECT_EQ(fieldOf<bool>(dump, cup, "interactable"), earned) << cup;
        }
    }

    const nlohmann::json brown = run.dump("trophy-map-award21.json");
    EXPECT_EQ(shownText(brown, "txtNewCompetitor"), "New Competitor arrived!");
    EXPECT_EQ(fieldOf<std::string>(brown, "imgBigBanana", "sprite"), "bigBrown");
    // The replayed award takes the map's place instead of lying over it.
    EXPECT_FALSE(isShown(brown, "TrophyMapInterface"));

    const nlohmann::json silver = run.dump("trophy-map-award81.json");
    EXPECT_EQ(shownText(silver, "txtNewCompetitor"), "Silver Banana Cup\nis yours!");
    // From here on the award is a cup and not a rival, so what is shown and what is hidden swap
    // round.
    EXPECT_TRUE(isShown(silver, "AnimationInformationInterface/cups"));
    EXPECT_EQ(fieldOf<std::string>(silver, "cupImg", "sprite"), "cupSilver");
    EXPECT_FALSE(isShown(silver, "imgBigBanana"));
    EXPECT_TRUE(isShown(silver, "imgSplash"));

    const nlohmann::json king = run.dump("trophy-map-award101.json");
    EXPECT_EQ(shownText(king, "txtNewCompetitor"), "YOU ARE\nBanana Racer King!");
    EXPECT_TRUE(isShown(king, "cupBumniImg"));
    // The last award uses a cup object of its own, so the ordinary cups have to be off as well as
    // the banana.
    EXPECT_FALSE(isShown(king, "AnimationInformationInterface/cups"));
    EXPECT_FALSE(isShown(king, "imgBigBanana"));
    for (const char* backdrop : {"imgBckrDot", "imgSplash", "imgDots", "imgStripes"}) {
        EXPECT_FALSE(isShown(king, backdrop)) << backdrop << " is off for the final award";
    }
    EXPECT_EQ(run.data->getMaxLvl(), 250) << "looking at the awards changes nothing";
}

TEST(ScriptedRuns, TheOptionsFollowTheirRulesAndStoreEveryChangeAtOnce)
{
    ScriptedRun run("options");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    const std::string graphics = "OptionsInterface/panel/pages/graphics/";
    const std::string traces = graphics + "tggTraceOfTires";
    const std::string slider = graphics + "sliderTraceOfTiresLightColor";
    // A fresh store, each page as it first opens: everything on but more statistics, traces
    // and the slider usable, the slider at its left end.
    struct Fresh {
        const char* dump;
        const char* toggle;
        bool on;
    };
    // A toggle has to be active in its dump, so each page is checked in the dump taken while that
    // page was open.
    for (const Fresh& f : {Fresh{"options-fresh-graphics.json", "tggDustOnRoad", true},
                           Fresh{"options-fresh-graphics.json", "tggTraceOfTires", true},
                           Fresh{"options-fresh-graphics.json", "tggShake", true},
                           Fresh{"options-fresh-sound.json", "tggSoundsAll", true},
                           Fresh{"options-fresh-sound.json", "tggSounds", true},
                           Fresh{"options-fresh-sound.json", "tggSoundMusic", true},
                           Fresh{"options-fresh-other.json", "tggMoreStats", false}}) {
        const nlohmann::json dump = run.dump(f.dump);
        EXPECT_TRUE(isShown(dump, f.toggle)) << f.toggle;
        // The tick is a child object that is active exactly while the toggle is on, so on and off
        // can be read without a field for the toggle's value.
        EXPECT_EQ(isShown(dump, std::string(f.toggle) + "/tick"), f.on) << f.toggle;
        EXPECT_EQ(fieldOf<bool>(dump, f.toggle, "interactable"), true) << f.toggle;
    }
    const nlohmann::json fresh = run.dump("options-fresh-graphics.json");
    EXPECT_EQ(fieldOf<float>(fresh, graphics + "tggTraceOfTiresLabelTxt", "alpha"), 1.0f);
    EXPECT_EQ(fieldOf<bool>(fresh, slider, "interactable"), true);

    struct Look {
        const char* dump;
        bool tracesOn, tracesUsable, sliderUsable;
    };
    // Both rows show the traces off: dust going off clears them, and dust coming back only makes
    // the toggle usable again. The slider stays locked in both.
    for (const Look& look : {Look{"options-dust-off.json", false, false, false},
                             Look{"options-dust-on.json", false, true, false}}) {
        SCOPED_TRACE(look.dump);
        const nlohmann::json dump = run.dump(look.dump);
        EXPECT_EQ(isShown(dump, traces + "/tick"), look.tracesOn);
        EXPECT_EQ(fieldOf<bool>(dump, traces, "interactable"), look.tracesUsable);
        // Exact comparison works because 1 and 0.25 have exact float values.
        EXPECT_EQ(fieldOf<float>(dump, graphics + "tggTraceOfTiresLabelTxt", "alpha"),
                  look.tracesUsable ? 1.0f : 0.25f);
        EXPECT_EQ(fieldOf<bool>(dump, slider, "interactable"), look.sliderUsable);
        for (const char* end :
             {"sliderTraceOfTiresLightColorTXTLight", "sliderTraceOfTiresLightColorTXTDark"}) {
            EXPECT_EQ(fieldOf<float>(dump, graphics + end, "alpha"),
                      look.sliderUsable ? 1.0f : 0.25f)
                << end;
        }
    }

    // What the script left stored, read as the next launch reads it.
    platform::MemoryStore& save = run.save;
    EXPECT_EQ(save.getInt("checkFL", 0), 1);
    // The settings are stored as 0 or 1, so the default of -1 would expose a key that was never
    // written. Each line thus checks the value and the fact that it was stored.
    EXPECT_EQ(save.getInt("optGraDustOnRoad", -1), 1);
    EXPECT_EQ(save.getInt("optGraTraceOfTires", -1), 1);
    EXPECT_EQ(save.getInt("optGraTraceOfTiresColorLight", -1), 0);
    EXPECT_EQ(save.getInt("optSoundSoundsAll", -1), 1);
    EXPECT_EQ(save.getInt("optSoundSounds", -1), 0);
    EXPECT_EQ(save.getInt("optSoundMusic", -1), 0);
    EXPECT_EQ(save.getInt("optMoreStats", -1), 1);
    EXPECT_EQ(save.getInt("optShake", -1), 0);
    EXPECT_FALSE(run.data->getOptShake());
    // Read after the script's reset, which has to leave both levels at 1.
    EXPECT_EQ(run.data->getEnginePowerLvl(), 1);
    EXPECT_EQ(run.data->getMassLvl(), 1);
    const nlohmann::json after = run.dump("options-after-reset.json");
    EXPECT_TRUE(isShown(after, "developResetBtn"));
    EXPECT_TRUE(isShown(after, "optionsBackBtn"));
    // The question has to be gone while the reset and back buttons are in view again.
    EXPECT_FALSE(isShown(after, "areYourSure"));
}

TEST(ScriptedRuns, BuyingALookADustStyleAndATrackThenRacingOnThemInTheNewLook)
{
    // The script checks the store keys as it goes ("shp…", "shpActive…", "actualTrack",
    // "money"); this test checks what the screens showed and what the save file kept.
    ScriptedRun run("shop");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;

    // The shop as first opened: the middle tiles of the look shelf show items 1 to 3 with their
    // prices and padlocks; the buffers outside are see-through and cannot be pressed.
    const nlohmann::json fresh = run.dump("shop-fresh.json");
    const std::string look = "ShopInterface/shelfLook/blocks/";
    // On the look shelf block0 starts with item 1, so block1 holds item 2. Block numbers are not
    // item numbers, though: on the track shelf below, item 1 sits in block3.
    EXPECT_EQ(entryAt(fresh, look + "block1/button").value("sprite", ""), "look02");
    EXPECT_EQ(entryAt(fresh, look + "block1/title/titleTxt").value("text", ""), "Gentleman");
    EXPECT_EQ(entryAt(fresh, look + "block1/tapPrise/tabPriseTxt").value("text", ""), "750$");
    EXPECT_TRUE(entryAt(fresh, look + "block1/locker/lockerImg").value("active", false));
    EXPECT_FLOAT_EQ(entryAt(fresh, look + "block1/locker/lockerImg").value("alpha", 0.0f), 1.0f);
    EXPECT_EQ(entryAt(fresh, look + "block0/button").value("sprite", ""), "look01");
    // A buffer tile already carries its item's picture but is fully see-through, so the alpha and
    // the lock on input are what keep it out of play.
    EXPECT_FLOAT_EQ(entryAt(fresh, look + "block0/button").value("alpha", 1.0f), 0.0f);
    EXPECT_FALSE(entryAt(fresh, look + "block0/button").value("interactable", true));
    EXPECT_TRUE(entryAt(fresh, look + "block2/button").value("interactable", false));
    EXPECT_EQ(entryAt(fresh, "ShopInterface/shelfTrack/blocks/block3/button").value("sprite", ""),
              "track01");
    EXPECT_TRUE(
        entryAt(fresh, "ShopInterface/shelfTrack/blocks/block3/tapActive").value("active", false));
    EXPECT_FALSE(
        entryAt(fresh, "ShopInterface/shelfTrack/blocks/block3/title").value("active", true))
        << "track tiles show no title";

    // Mid-purchase the price tab is on its way up, half faded; after it, both the tab and the
    // padlock are see-through at their places off the picture.
    const nlohmann::json moving = run.dump("shop-look-moving.json");
    const float midAlpha =
        entryAt(moving, look + "block1/tapPrise/tabPriseImg").value("alpha", 0.0f);
    // The dump catches the fade somewhere on its way, so the bounds only rule out its two ends.
    EXPECT_GT(midAlpha, 0.05f);
    EXPECT_LT(midAlpha, 0.95f);
    const nlohmann::json bought = run.dump("shop-look-bought.json");
    const nlohmann::json tile = entryAt(bought, look + "block1");
    const nlohmann::json tab = entryAt(bought, look + "block1/tapPrise/tabPriseImg");
    const nlohmann::json lock = entryAt(bought, look + "block1/locker/lockerImg");
    EXPECT_FLOAT_EQ(tab.value("alpha", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(lock.value("alpha", 1.0f), 0.0f);
    // At rest the price tab lies at (-30, 37) and the padlock at (-34, -6) in their tile. After
    // the purchase the tab is 63 higher and the padlock 63 further left, each moving along one
    // axis only. Exact comparison is possible because the tile stands still.
    EXPECT_EQ(offsetOf(tab, tile), (platform::Vec2{-30.0f, 100.0f}));
    EXPECT_EQ(offsetOf(lock, tile), (platform::Vec2{-97.0f, -6.0f}));

    // All three active: each shelf's new item wears the active tab, the free one no longer.
    const nlohmann::json all = run.dump("shop-bought.json");
    // The script bought the item in block1 on all three shelves, so one set of checks serves them
    // all.
    for (const char* shelf : {"shelfTrack", "shelfLook", "shelfSmoke"}) {
        SCOPED_TRACE(shelf);
        const std::string blocks = std::string("ShopInterface/") + shelf + "/blocks/";
        EXPECT_TRUE(entryAt(all, blocks + "block1/tapActive").value("active", false));
        EXPECT_FLOAT_EQ(entryAt(all, blocks + "block1/tapActive/tabActiveImg").value("alpha", 0.0f),
                        1.0f);
        EXPECT_FALSE(entryAt(all, blocks + "block1/locker").value("active", true));
    }
    // Activating the new track has to take the tab away from the one that was active before.
    EXPECT_FALSE(
        entryAt(all, "ShopInterface/shelfTrack/blocks/block3/tapActive").value("active", true));
    EXPECT_EQ(shownText(all, "textMoney"), "0");

    // Back on the level content: the rider figure in the new look, the bought track picked
    // and open, the play button pressable.
    const nlohmann::json level = run.dump("shop-level.json");
    EXPECT_EQ(entryAt(level, "bumniGroup/bumniBtn").value("sprite", ""), "look02");
    EXPECT_EQ(entryAt(level, "bumniGroup/trackBtn").value("sprite", ""), "track02");
    EXPECT_EQ(shownText(level, "textNrTrack"), "2");
    EXPECT_TRUE(entryAt(level, "bottomBar/playBtn").value("interactable", false));
    EXPECT_FLOAT_EQ(entryAt(level, "bottomBar/playBtn").value("alpha", 0.0f), 1.0f);
    // The shop is a child of the level screen, so it has to be off by itself while its parent is
    // shown.
    EXPECT_FALSE(entryAt(level, "LvlNrInterface/ShopInterface").value("active", true));

    // The race on the bought track: the player's rider in the new look, every rider's dust in the
    // new style.
    const nlohmann::json race = run.dump("shop-race.json");
    int riders = 0;
    int inLook = 0;
    for (const auto& o : race.at("objects")) {
        const std::string path = o.value("path", "");
        // A rider is an active object at the top of the scene whose name starts with "rider". Its
        // parts are left out by the slash in their path, and the aim objects by their name.
        if (path.rfind("rider", 0) == 0 && path.find('/') == std::string::npos &&
            o.value("active", false) && path.find("Aim") == std::string::npos) {
            ++riders;
            // Only the start of the picture's name is compared, so any picture of the new look
            // counts, whatever follows in the name.
            inLook += o.value("sprite", "").rfind("look02", 0) == 0 ? 1 : 0;
            // Checked for every rider and not just the player: the dust style applies to all,
            // while the look below belongs to one.
            EXPECT_EQ(entryAt(race, path + "/particleDust").value("sprite", ""), "smoke02") << path;
        }
    }
    EXPECT_EQ(riders, 2) << "level 1: the player and one computer rider";
    EXPECT_EQ(inLook, 1) << "only the player wears the shop's look";

    // The race was run on track 1 (from 0) and paid into it.
    playerdata::PlayerData& d = *run.data;
    EXPECT_EQ(run.save.getInt("checkFL", 0), 1);
    EXPECT_EQ(d.getEndRaceCount(), 1);
    // The store counts tracks from 0 and the screen from 1, so track 1 here is the "2" that the
    // level screen shows.
    EXPECT_EQ(d.getActualTrack(), 1);
    EXPECT_EQ(run.save.getText("shpActiveTrack", ""), "track02");
    EXPECT_EQ(run.save.getText("shpActiveLook", ""), "look02");
    EXPECT_EQ(run.save.getText("shpActiveSmoke", ""), "smoke02");
    // The key names track 1 and level 1. Anything below 9999 proves that a time was written there.
    EXPECT_LT(run.save.getFloat("actualLvlRecord1V1", 9999.0f), 9999.0f)
        << "the record is filed under the bought track";
    const nlohmann::json after = run.dump("shop-after.json");
    EXPECT_EQ(shownText(after, "textNrTrack"), "2");
    EXPECT_EQ(entryAt(after, "bumniGroup/bumniBtn").value("sprite", ""), "look02");
}

/// The stored state of the item a shop tile's picture shows ("track02" → "shp1002").
/// A part of a tile at its place in the tile (the world positions of a moving tile round).
void expectAt(const nlohmann::json& part, const nlohmann::json& tile, platform::Vec2 place,
              const char* what)
{
    const platform::Vec2 at = offsetOf(part, tile);
    // The tile may be moving, and the difference of two rounded world positions is not exact,
    // hence the tolerance of 0.01.
    EXPECT_NEAR(at.x, place.x, 0.01f) << what;
    EXPECT_NEAR(at.y, place.y, 0.01f) << what;
}

// Builds the store key from the picture's name: the kind becomes 1 for a track, 2 for a look and 3
// for anything else, and the last character gives the item. "smoke03" thus reads "shp3003". Only
// one digit is taken, so it serves items 1 to 9. The state is 0 when not bought, 1 when bought and
// 2 when active; an absent key counts as 0.
int stateOfItem(ScriptedRun& run, const std::string& sprite)
{
    const char kind = sprite.rfind("track", 0) == 0  ? '1'
                      : sprite.rfind("look", 0) == 0 ? '2'
                                                     : '3';
    return run.save.getInt("shp" + std::string(1, kind) + "00" + sprite.substr(sprite.size() - 1),
                           0);
}

TEST(ScriptedRuns, EveryTileInViewShowsItsItemsTabsAtRestAfterAPurchaseAndEightTurns)
{
    ScriptedRun run("shop-scroll");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    // The checks below need a bought item that is not active on each shelf, since that is the
    // state with no tab at all.
    ASSERT_EQ(run.save.getInt("shp1002", 0), 1) << "track 2 bought, not active";
    ASSERT_EQ(run.save.getInt("shp3002", 0), 1);
    int tilesChecked = 0;
    for (const char* shelf : {"track", "smoke"}) {
        const std::string blocks = std::string("ShopInterface/shelf") +
                                   (std::string(shelf) == "track" ? "Track" : "Smoke") + "/blocks/";
        for (int turn = 1; turn <= 8; ++turn) {
            // Every turn has two dumps, one while the tiles slide and one at rest, and the tabs
            // must be right in both.
            for (const char* when : {"-moving", ""}) {
                const std::string file = std::string("shop-scroll-") + shelf + "-" +
                                         std::to_string(turn) + when + ".json";
                const nlohmann::json dump = run.dump(file);
                // Stops at a missing dump, which would otherwise set off a failure for every tile
                // and part.
                ASSERT_FALSE(dump.is_null()) << file;
                for (int b = 0; b < 5; ++b) {
                    const std::string t = blocks + "block" + std::to_string(b);
                    const nlohmann::json tile = entryAt(dump, t);
                    const nlohmann::json button = entryAt(dump, t + "/button");
                    const float tileX =
                        tile.value("position", nlohmann::json::array({0, 0, 0})).at(0).get<float>();
                    const float alpha = button.value("alpha", 0.0f);
                    // Tiles wait see-through beyond the ends of the shelf, and what their tabs do
                    // there is not checked.
                    if (alpha <= 0.0f) {
                        continue; // out of view
                    }
                    ++tilesChecked;
                    const std::string item = button.value("sprite", "");
                    // The state comes from the save as the script left it, so it fits all the
                    // dumps only because the purchases came before the turns.
                    const int state = stateOfItem(run, item);
                    SCOPED_TRACE(file + ": " + t + " (" + item + ", state " +
                                 std::to_string(state) + ", x " + std::to_string(tileX) + ")");
                    const nlohmann::json tab = entryAt(dump, t + "/tapPrise/tabPriseImg");
                    const nlohmann::json lock = entryAt(dump, t + "/locker/lockerImg");
                    const nlohmann::json active = entryAt(dump, t + "/tapActive/tabActiveImg");
                    // Compares in both directions: a missing tab fails for an item not yet bought,
                    // and a leftover one fails for an item that is.
                    EXPECT_EQ(tab.value("active", false), state == 0) << "price tab";
                    EXPECT_EQ(lock.value("active", false), state == 0) << "padlock";
                    EXPECT_EQ(active.value("active", false), state == 2) << "active tab";
                    if (state == 0) {
                        expectAt(tab, tile, {-30.0f, 37.0f}, "price tab");
                        expectAt(lock, tile, {-34.0f, -6.0f}, "padlock");
                        // A tile near the shelf's end is half faded; a tab that kept its own alpha
                        // would stand out in front of it.
                        EXPECT_FLOAT_EQ(tab.value("alpha", 0.0f), alpha) << "fades with its tile";
                        EXPECT_FLOAT_EQ(lock.value("alpha", 0.0f), alpha);
                    }
                    if (state == 2) {
                        expectAt(active, tile, {-30.0f, 37.0f}, "active tab");
                    }
                }
            }
        }
    }
    // Two shelves, eight turns, two dumps and three tiles make 96. Without this floor, tiles that
    // were all see-through would be skipped and the test would pass having checked nothing.
    EXPECT_GE(tilesChecked, 2 * 8 * 2 * 3) << "at least three tiles in view in every dump";
}

/// The layout check over every screen as it stands (tests/scripts/layout*.script): each
/// `layout` line fails the run naming the screen and the controls at fault.
TEST(ScriptedRuns, NoControlOverAnotherOrOffTheFrameAndNoTextOutOfItsBoxOnAnyScreen)
{
    struct Case {
        const char* script;
        const char* options;
    };
    for (const Case& c : {Case{"layout", ""}, Case{"layout-ads", "--ads ready"}}) {
        ScriptedRun run(c.script, c.options);
        // The check does not stop the loop, so the second script runs even when the first finds a
        // fault, and each failure prints its own log.
        EXPECT_EQ(run.result.exitCode, 0) << c.script << ":\n" << run.result.output;
    }
}

} // namespace
