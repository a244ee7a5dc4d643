/*
 * Presses the leaderboard button in the full screens scene and follows what comes of it: sign-in,
 * five scores sent in a fixed order, their answers counted, and the display that the fifth answer
 * opens. Some tests steer the scene's own services with setOutcome(); others put HeldServices into
 * both the score manager and the display, so that each answer arrives when the test chooses. That
 * client moves only when it is pumped, so those tests advance time with a local step() that pumps
 * before each frame. The remaining tests check what the opened display shows: ranks, highlights,
 * name editing and signing out.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/GameServices.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "playerdata/PlayerData.hpp"
#include "screens/LOMgr.hpp"
#include "screens/LeaderboardInterfaceManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "services/GPGSIds.hpp"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <utility>

namespace {

using screenscene::ScreensScene;
using services::GPGSIds;

constexpr const char* button = "LvlNrInterface/leaderboardGroup/leaderboardBtn";
constexpr const char* display = "LeaderboardInterface";

/// A client whose answers the test hands out one by one, in any order.
class HeldServices final : public platform::GameServices {
  public:
    void setUp() override { ++setUps; }
    bool isSignedIn() const override { return signedIn; }
    void signIn(ResultCallback done) override
    {
        ++signIns;
        // Set before the answer is delivered, so isSignedIn() is already true while the callback
        // is still on its way.
        signedIn = true;
        deliver([done = std::move(done)] { done(true); });
    }
    void reportScore(std::int64_t score, const std::string& boardId, ResultCallback done) override
    {
        // reports and held grow together, one entry each per call, so an index names the same
        // submission in both. Neither is ever cleared: a second batch of five takes indexes 5 to
        // 9.
        reports.emplace_back(boardId, score);
        held.push_back(std::move(done));
    }
    void readBoard(const std::string& boardId, int, PageCallback done) override
    {
        // The page carries its board id and nothing else, and the read counts as a success. Tests
        // with this client therefore cannot check rows or ranks, only hints, buttons and whether
        // the display opens.
        platform::BoardPage page;
        page.boardId = boardId;
        deliver([done = std::move(done), page]() mutable { done(true, std::move(page)); });
    }
    std::string displayName() const override { return name; }
    bool canSignOut() const override { return signOutAllowed; }
    void signOut(ResultCallback done) override
    {
        ++signOuts;
        // The name goes at once, before the answer. The sign-out test relies on this when it
        // expects the display to fall back to "Banana".
        name.clear();
        signedIn = false;
        deliver([done = std::move(done)] { done(true); });
    }
    void setDisplayName(const std::string&, ResultCallback done) override
    {
        // Renaming is refused here whatever the name; the rename test uses the scene's own
        // services instead.
        deliver([done = std::move(done)] { done(false); });
    }
    /// Answers the held report `index` (in the order they were asked) with `ok`.
    void answer(std::size_t index, bool ok)
    {
        // The callback is moved out but its slot stays, so later indexes keep their meaning. Each
        // index may be answered once only, and at() throws for a report that was never asked.
        auto done = std::move(held.at(index));
        deliver([done = std::move(done), ok] { done(ok); });
    }

    int setUps = 0;
    int signIns = 0;
    int signOuts = 0;
    bool signedIn = false;
    bool signOutAllowed = false;
    std::string name = "Held";
    std::vector<std::pair<std::string, std::int64_t>> reports;
    std::vector<ResultCallback> held;
};

struct LeaderboardScene : ScreensScene {
    screens::LvlNrInterfaceManager& level() { return *screens.lvlNrInterfaceMgr; }
    bool waiting() { return level().animator->getBool("leaderboardWaitFL"); }
    bool erroring() { return level().animator->getBool("leaderboardErrorFL"); }
    // Writes the three stored maxima directly, one key per track, in the order beach, log, cave.
    // The scores are worked out from these, so call it before the press that is to send them.
    void setLevels(int beach, int log, int cave)
    {
        playerData->setStoredInt("maxLvl", beach);
        playerData->setStoredInt("maxLvl1", log);
        playerData->setStoredInt("maxLvl2", cave);
    }
    // Reads the best score kept for the scene's local player; it is empty when nothing was stored,
    // which the failure tests use to prove that a score did not get through.
    std::optional<std::int64_t> stored(const char* board)
    {
        return servicesStore->score(board, services.localPlayerId());
    }
    /// Presses the leaderboard button and runs until the display is at rest; false when it did
    /// not open within two seconds.
    bool pressAndOpen()
    {
        EXPECT_EQ(press(button), "");
        return runUntil([&] { return shown(display) && !shown("LeaderboardInterface/topGround"); },
                        2.0f);
    }
    // Waits out the opening, presses back, then waits until the display is gone. A failed ASSERT
    // leaves only this helper, not the test that called it, so the test goes on to its next line.
    void closeDisplay()
    {
        ASSERT_TRUE(runUntil([&] { return !shown("LeaderboardInterface/topGround"); }, 2.0f));
        ASSERT_EQ(press("LeaderboardInterface/topBar/leaderboardBackBtn"), "");
        ASSERT_TRUE(runUntil([&] { return !shown(display); }, 2.0f));
    }
};

// One row of the score table: the highest levels on beach, log and cave, and the five scores
// expected from them in submission order. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct ScoreSetCase {
    const char* name;
    std::array<int, 3> levels;
    std::array<std::int64_t, 5> scores;
};

// Uses WithParamInterface because the scene fixture already brings in the test base class;
// TestWithParam would bring in a second one.
class LeaderboardScores : public ::testing::WithParamInterface<ScoreSetCase>,
                          public LeaderboardScene {};

TEST_P(LeaderboardScores, AreSentToTheirBoardsInOrderAndStored)
{
    const ScoreSetCase& c = GetParam();
    // The new player's case writes nothing, so it also proves that an untouched store counts as
    // level 1 on each track.
    if (c.levels != std::array<int, 3>{1, 1, 1}) {
        setLevels(c.levels[0], c.levels[1], c.levels[2]);
    }
    EXPECT_EQ(screens.loMgr->getTopAllLvl(), c.scores);
    openLevelScreen();
    ASSERT_TRUE(pressAndOpen());
    for (std::size_t i = 0; i < 5; ++i) {
        // The score list, the submission order and the display's boards share one index, so a
        // swapped pair shows up here. Nobody else is on these boards, which is why the player
        // fills entry0 and ranks first on all five.
        EXPECT_EQ(stored(GPGSIds::submissionOrder[i]), c.scores[i]) << "board " << i;
        const std::string board = "LeaderboardInterface/boards/board" + std::to_string(i);
        EXPECT_EQ(textOf(board + "/entry0/score"), std::to_string(c.scores[i]));
        EXPECT_EQ(textOf(board + "/own/score"), std::to_string(c.scores[i]));
        EXPECT_EQ(textOf(board + "/own/rank"), "1st");
    }
}

// Each row reads sum, highest, beach, log, cave. For levels 12, 5 and 1 the sum is 12 + 5 + 1 = 18
// and the highest is 12, giving 18, 12, 12, 5, 1. The last two rows put the highest level on the
// third track, once tied with the first and once alone, so a maximum taken from the beach only
// would fail.
INSTANTIATE_TEST_SUITE_P(
    Levels, LeaderboardScores,
    ::testing::Values(ScoreSetCase{"Levels12And5And1", {12, 5, 1}, {18, 12, 12, 5, 1}},
                      ScoreSetCase{"NewPlayer", {1, 1, 1}, {3, 1, 1, 1, 1}},
                      ScoreSetCase{"EqualMaximaOnTwoTracks", {7, 2, 7}, {16, 7, 7, 2, 7}},
                      ScoreSetCase{"BestOnTheLastTrack", {1, 1, 9}, {11, 9, 1, 1, 9}}),
    [](const ::testing::TestParamInfo<ScoreSetCase>& param) { return param.param.name; });

TEST_F(LeaderboardScene, APressWaitsSignsInOnceAndASecondPressSendsAgain)
{
    setLevels(4, 2, 1);
    openLevelScreen();
    ASSERT_EQ(press(button), "");
    EXPECT_TRUE(waiting()) << "the wait starts with the press";
    EXPECT_TRUE(shown("LvlNrInterface/leaderboardGroup/leaderboardWait"));
    ASSERT_TRUE(runUntil([&] { return shown(display); }, 2.0f));
    EXPECT_FALSE(waiting()) << "the fifth answer ends the wait";
    EXPECT_FALSE(shown("LvlNrInterface/leaderboardGroup/leaderboardWait"));
    EXPECT_EQ(services.signInCount(), 1);
    EXPECT_EQ(services.reportCount(), 5);
    EXPECT_EQ(level().leaderboardErrorCount(), 0);
    closeDisplay();
    EXPECT_TRUE(shown("LvlNrInterface")) << "the level screen is there again";

    // The second batch must be worked out afresh: beach rises from 4 to 6, so the sum on board0
    // becomes 6 + 2 + 1 = 9 instead of 7.
    setLevels(6, 2, 1);
    ASSERT_TRUE(pressAndOpen());
    EXPECT_EQ(services.signInCount(), 1) << "signed in already: no second sign-in";
    EXPECT_EQ(services.reportCount(), 10) << "the scores are sent again";
    EXPECT_EQ(stored(GPGSIds::leaderboard_beach), 6);
    EXPECT_EQ(textOf("LeaderboardInterface/boards/board0/own/score"), "9");
}

TEST_F(LeaderboardScene, FailedSubmissionsPlayFourErrorsAndTheDisplayStillOpens)
{
    // With this outcome the sign-in still succeeds and each of the five reports fails, unlike
    // Refuse, which stops at the sign-in.
    services.setOutcome(platform::ServicesOutcome::Fail);
    openLevelScreen();
    ASSERT_TRUE(pressAndOpen());
    // The fifth failure opens the display instead of playing an error, so five failures give four
    // errors.
    EXPECT_EQ(level().leaderboardErrorCount(), 4) << "one error per failure among the first four";
    EXPECT_EQ(services.reportCount(), 5);
    EXPECT_FALSE(stored(GPGSIds::leaderboard_all_levels));
    EXPECT_EQ(textOf("LeaderboardInterface/boards/board0/status"), "No scores yet");
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameHint"),
              "your scores could not be sent")
        << "old boards are not shown as if all went well";
    EXPECT_FALSE(shown("LeaderboardInterface/boards/board0/entry0"));
    ASSERT_TRUE(runUntil([&] { return !erroring(); }, 2.0f)) << "the error clip ends";
    EXPECT_FALSE(waiting());
}

TEST_F(LeaderboardScene, ARefusedSignInSendsNothingAndOpensNothing)
{
    // Refusal happens before any score is sent, so there is no fifth answer to end the wait. The
    // end of the error clip has to do it, or the button would stay in its waiting state.
    services.setOutcome(platform::ServicesOutcome::Refuse);
    openLevelScreen();
    ASSERT_EQ(press(button), "");
    runFor(0.1f);
    EXPECT_EQ(level().leaderboardErrorCount(), 1);
    EXPECT_TRUE(erroring());
    EXPECT_TRUE(shown("LvlNrInterface/leaderboardGroup/leaderboardError"));
    EXPECT_TRUE(waiting()) << "the wait lasts until the error clip ends";
    ASSERT_TRUE(runUntil([&] { return !erroring(); }, 2.0f));
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(shown("LvlNrInterface/leaderboardGroup/leaderboardError"));
    EXPECT_FALSE(shown(display));
    EXPECT_EQ(services.reportCount(), 0);
    EXPECT_EQ(services.signInCount(), 1);

    // Refused again on the next press: a new sign-in is asked for.
    ASSERT_EQ(press(button), "");
    runFor(1.0f);
    EXPECT_EQ(services.signInCount(), 2);
    EXPECT_EQ(level().leaderboardErrorCount(), 2);
}

TEST_F(LeaderboardScene, TheFifthAnswerOpensTheDisplayWhateverItIs)
{
    HeldServices held;
    // Both managers need the same client: one sends the scores through it, the other reads boards
    // and the player's name from it.
    screens.loMgr->gameServices = &held;
    screens.leaderboardInterfaceMgr->gameServices = &held;
    // The display outlives this client: it gets the game's own back, however the test ends.
    struct HandBack {
        screens::LeaderboardInterfaceManager* display;
        platform::GameServices* own;
        ~HandBack() { display->gameServices = own; }
    } handBack{screens.leaderboardInterfaceMgr, &services};
    // Connects this client to the scene's display. Without it the fifth answer would have nothing
    // to open.
    held.setLeaderboardDisplay([this] { screens.leaderboardInterfaceMgr->animatorStartShow(); });
    const auto step = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += frameDt) {
            held.pump();
            frame();
        }
    };
    openLevelScreen();
    ASSERT_EQ(press(button), "");
    step(0.1f);
    EXPECT_EQ(held.setUps, 1);
    ASSERT_EQ(held.reports.size(), 5u);
    const std::array<const char*, 5> order{
        GPGSIds::leaderboard_all_levels, GPGSIds::leaderboard_top_level, GPGSIds::leaderboard_beach,
        GPGSIds::leaderboard_log, GPGSIds::leaderboard_cave};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(held.reports[i].first, order[i]) << "all five are sent at once, in order";
    }
    // Answers come back in another order; the one that arrives fifth (the first asked) fails.
    held.answer(4, true);
    held.answer(3, false);
    held.answer(2, true);
    step(0.05f);
    EXPECT_EQ(level().leaderboardErrorCount(), 1);
    EXPECT_TRUE(waiting());
    // Report 1 is the fourth answer and report 0 the fifth. The failed fifth plays no error, yet
    // the hint counts it: reports 3 and 0 make "2 of 5".
    held.answer(1, true);
    held.answer(0, false);
    step(0.05f);
    EXPECT_TRUE(shown(display));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(level().leaderboardErrorCount(), 1) << "no error for the fifth answer";
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameHint"),
              "2 of 5 scores could not be sent");

    // A second press: set up once per run, no sign-in, a new batch with its own counter.
    step(0.6f);
    ASSERT_EQ(press("LeaderboardInterface/topBar/leaderboardBackBtn"), "");
    step(0.6f);
    ASSERT_FALSE(shown(display));
    ASSERT_EQ(press(button), "");
    step(0.1f);
    EXPECT_EQ(held.setUps, 1);
    EXPECT_EQ(held.signIns, 1);
    ASSERT_EQ(held.reports.size(), 10u);
    for (std::size_t i = 5; i < 10; ++i) {
        held.answer(i, true);
    }
    step(0.05f);
    EXPECT_TRUE(shown(display));
}

/// A held client in place of the scene's own for one test.
struct HeldClient {
    HeldClient(screenscene::ScreensScene& scene, HeldServices& held) : scene_(scene)
    {
        scene.screens.loMgr->gameServices = &held;
        scene.screens.leaderboardInterfaceMgr->gameServices = &held;
        held.setLeaderboardDisplay(
            [&scene] { scene.screens.leaderboardInterfaceMgr->animatorStartShow(); });
    }
    ~HeldClient() { scene_.screens.leaderboardInterfaceMgr->gameServices = &scene_.services; }
    HeldClient(const HeldClient&) = delete;
    HeldClient& operator=(const HeldClient&) = delete;

  private:
    screenscene::ScreensScene& scene_;
};

TEST_F(LeaderboardScene, ASecondPressWhileTheScoresAreOnTheirWaySaysStillSendingAndSendsNothing)
{
    HeldServices held;
    HeldClient swap(*this, held);
    const auto step = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += frameDt) {
            held.pump();
            frame();
        }
    };
    constexpr const char* note = "LvlNrInterface/leaderboardGroup/leaderboardNote";
    openLevelScreen();
    ASSERT_EQ(press(button), "");
    step(0.1f);
    ASSERT_EQ(held.reports.size(), 5u);
    EXPECT_FALSE(shown(note));

    // Starts after the first press, so the message it finds can only come from the second.
    platform::LogCapture log;
    ASSERT_EQ(press(button), "");
    step(0.1f);
    EXPECT_EQ(held.reports.size(), 5u) << "a second batch behind the first";
    EXPECT_TRUE(shown(note));
    EXPECT_EQ(textOf(note), "still sending");
    EXPECT_TRUE(log.contains("leaderboards: still sending"));
    EXPECT_TRUE(waiting());

    // The refusal to send lasts as long as the batch is open. Once all five are answered the note
    // goes, and the press further down brings the reports to 10.
    for (std::size_t i = 0; i < 5; ++i) {
        held.answer(i, true);
    }
    step(0.05f);
    EXPECT_TRUE(shown(display));
    EXPECT_FALSE(shown(note)) << "the batch is answered";
    step(0.6f);
    ASSERT_EQ(press("LeaderboardInterface/topBar/leaderboardBackBtn"), "");
    step(0.6f);
    ASSERT_EQ(press(button), "");
    step(0.1f);
    EXPECT_EQ(held.reports.size(), 10u) << "answered, the next press sends again";
}

TEST_F(LeaderboardScene, SigningOutWarnsThatTheScoresStayThenSignsOutOnTheSecondPress)
{
    constexpr const char* signOut = "LeaderboardInterface/signOutBtn";
    constexpr const char* hint = "LeaderboardInterface/nameGroup/playerNameHint";
    openLevelScreen();
    ASSERT_TRUE(pressAndOpen());
    EXPECT_FALSE(shown(signOut)) << "the local profile has nobody to sign out";
    // The display must be closed before the client is exchanged, so that the next show starts from
    // rest and reads the new client's name and sign-out permission.
    closeDisplay();

    HeldServices held;
    held.signOutAllowed = true;
    held.name = "Peel Driver";
    HeldClient swap(*this, held);
    const auto step = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += frameDt) {
            held.pump();
            frame();
        }
    };
    // Shown directly and not through the button, so no scores are sent and no batch is open during
    // the sign-out.
    screens.leaderboardInterfaceMgr->animatorStartShow();
    step(0.8f);
    ASSERT_TRUE(shown(signOut));
    EXPECT_EQ(textOf("LeaderboardInterface/signOutBtn/signOutText"), "SIGN OUT");

    ASSERT_EQ(press(signOut), "");
    step(0.05f);
    EXPECT_EQ(held.signOuts, 0) << "the first press only warns";
    EXPECT_EQ(textOf(hint), "your scores stay with Peel Driver");
    EXPECT_EQ(textOf("LeaderboardInterface/signOutBtn/signOutText"), "SURE?");
    // Back takes the warning away and keeps the display open.
    ASSERT_EQ(press("LeaderboardInterface/topBar/leaderboardBackBtn"), "");
    step(0.05f);
    EXPECT_TRUE(shown(display));
    EXPECT_FALSE(screens.leaderboardInterfaceMgr->signOutWarned());
    EXPECT_EQ(textOf("LeaderboardInterface/signOutBtn/signOutText"), "SIGN OUT");

    // Back withdrew the warning, so the count starts over: the first of these presses warns again
    // and the second signs out. If the old warning still counted, the first press alone would do
    // it.
    ASSERT_EQ(press(signOut), "");
    ASSERT_EQ(press(signOut), "");
    step(0.05f);
    EXPECT_EQ(held.signOuts, 1);
    EXPECT_EQ(textOf(hint), "signed out: next time, a new player");
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameText"), "Banana");
    // canSignOut() still answers true at this point, so the button cannot depend on that answer
    // alone.
    EXPECT_FALSE(shown(signOut)) << "nobody left to sign out";
}

TEST_F(LeaderboardScene, TheDisplayHighlightsTheOwnEntryInsideAndOutsideTheTop)
{
    // Four other profiles on this machine's boards; the player reaches level 3 on the beach.
    const std::array<std::pair<const char*, int>, 4> rivals{
        {{"Peel Pilot", 20}, {"Skid Mark", 14}, {"Lemon Zest", 9}, {"Slow Poke", 2}}};
    for (const auto& [name, beach] : rivals) {
        // Rivals are put straight into the store, past the services, and get scores only on beach
        // and log. The cave board holds the player alone.
        const auto id = servicesStore->addPlayer(name);
        servicesStore->submitBest(GPGSIds::leaderboard_beach, id, beach);
        servicesStore->submitBest(GPGSIds::leaderboard_log, id, 1);
    }
    // On the beach 3 falls behind 20, 14 and 9 but ahead of 2, so the player is fourth and in none
    // of the three rows. On the log 30 beats the rivals' 1 and takes entry0.
    setLevels(3, 30, 1);
    openLevelScreen();
    ASSERT_TRUE(pressAndOpen());
    const std::string beach = "LeaderboardInterface/boards/board2/";
    EXPECT_EQ(textOf(beach + "title"), "BEACH");
    EXPECT_EQ(textOf(beach + "entry0/rank"), "1.");
    EXPECT_EQ(textOf(beach + "entry0/name"), "Peel Pilot");
    EXPECT_EQ(textOf(beach + "entry2/name"), "Lemon Zest");
    EXPECT_EQ(textOf(beach + "own/rank"), "4th") << "shown although outside the top three";
    EXPECT_EQ(textOf(beach + "own/score"), "3");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(shown(beach + "entry" + std::to_string(i) + "/highlight"));
    }
    const std::string log = "LeaderboardInterface/boards/board3/";
    EXPECT_EQ(textOf(log + "entry0/name"), services.displayName());
    EXPECT_TRUE(shown(log + "entry0/highlight")) << "the player's own row in the top";
    EXPECT_FALSE(shown(log + "entry1/highlight"));
    EXPECT_EQ(textOf(log + "own/rank"), "1st");
    EXPECT_EQ(textOf("LeaderboardInterface/boards/board4/own/rank"), "1st");
}

TEST_F(LeaderboardScene, PlayersTiedWithThePlayerShareTheRankAndOnlyTheOwnRowIsLit)
{
    setLevels(5, 1, 1);
    openLevelScreen();
    // The first opening is there to store the player's 5 before the rivals' scores, because equal
    // scores are listed in order of arrival. The second opening sends 5 again, and that must not
    // cost the player the earlier place.
    ASSERT_TRUE(pressAndOpen());
    closeDisplay();
    // Three others reach the same level after the player did: four players share rank 1.
    for (const char* name : {"Peel Pilot", "Skid Mark", "Lemon Zest"}) {
        servicesStore->submitBest(GPGSIds::leaderboard_beach, servicesStore->addPlayer(name), 5);
    }
    ASSERT_TRUE(pressAndOpen());
    const std::string beach = "LeaderboardInterface/boards/board2/";
    // Four players share rank 1 but the board has three rows, so every visible row reads "1.".
    // Counting the lit rows shows that the highlight goes by player and not by rank.
    int lit = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string row = beach + "entry" + std::to_string(i);
        EXPECT_EQ(textOf(row + "/rank"), "1.") << row;
        lit += shown(row + "/highlight") ? 1 : 0;
    }
    EXPECT_EQ(lit, 1) << "one row is the player's, however many share its rank";
    EXPECT_TRUE(shown(beach + "entry0/highlight")) << "the player got there first";
    EXPECT_EQ(textOf(beach + "entry0/name"), services.displayName());
    EXPECT_EQ(textOf(beach + "own/rank"), "1st");
}

TEST_F(LeaderboardScene, ThePlayerTypesANewNameAndTheBoardsShowIt)
{
    openLevelScreen();
    ASSERT_TRUE(pressAndOpen());
    const std::string drawn = services.displayName();
    // A drawn name is "Banana " with its 7 characters and 4 more, 11 in all.
    EXPECT_EQ(drawn.substr(0, 7), "Banana ");
    EXPECT_EQ(drawn.size(), 11u);
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameText"), drawn);

    ASSERT_EQ(press("LeaderboardInterface/nameGroup/playerNameBtn"), "");
    // The first key replaces the whole kept name; control characters never get in.
    typeNext = "Zoom\tZ";
    frame();
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameText"), "ZoomZ_");
    typeNext = "oom";
    frame();
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameText"), "ZoomZoom_");
    // A character outside the accepted scripts is refused as it is typed, with a hint.
    typeNext = "\xE1\x9A\xA0";
    frame();
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameText"), "ZoomZoom_");
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameHint"),
              "that character can't be in a name");
    typeNext = "<";
    frame();
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameHint"),
              "that character can't be in a name");
    // The draft holds 8 characters, so 16 of the 30 fit and the other 14 are dropped. The 16
    // backspaces below, one per frame, bring it back to "ZoomZoom"; they remove single characters
    // because the draft has already been edited.
    typeNext = std::string(30, 'z');
    frame();
    EXPECT_EQ(screens.leaderboardInterfaceMgr->nameDraft().size(), 24u) << "24 at most";
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameHint"), "24 characters at most");
    for (int i = 0; i < 16; ++i) {
        keysNext.push_back(platform::Key::Backspace);
        frame();
    }
    keysNext.push_back(platform::Key::Enter);
    frame();
    // The new name is confirmed by an answer from the services, so a few frames pass before the
    // name and the boards are read again.
    runFor(0.1f);
    EXPECT_FALSE(screens.leaderboardInterfaceMgr->editingName());
    EXPECT_EQ(services.displayName(), "ZoomZoom");
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameText"), "ZoomZoom");
    EXPECT_EQ(textOf("LeaderboardInterface/boards/board1/entry0/name"), "ZoomZoom");

    // The back button drops an edit first, and an empty name is never kept.
    ASSERT_EQ(press("LeaderboardInterface/nameGroup/playerNameBtn"), "");
    keysNext.push_back(platform::Key::Backspace);
    frame();
    EXPECT_EQ(screens.leaderboardInterfaceMgr->nameDraft(), "") << "a first backspace clears all";
    keysNext.push_back(platform::Key::Enter);
    frame();
    EXPECT_TRUE(screens.leaderboardInterfaceMgr->editingName()) << "an empty name is refused";
    ASSERT_EQ(press("LeaderboardInterface/topBar/leaderboardBackBtn"), "");
    EXPECT_FALSE(screens.leaderboardInterfaceMgr->editingName());
    EXPECT_TRUE(shown(display)) << "the first back only ends the edit";
    EXPECT_EQ(textOf("LeaderboardInterface/nameGroup/playerNameText"), "ZoomZoom");
    closeDisplay();
}

TEST_F(LeaderboardScene, EscClosesTheDisplayAndNotTheLevelScreenBehindIt)
{
    openLevelScreen();
    ASSERT_TRUE(pressAndOpen());
    ASSERT_NE(platform::EscapeControl::press(*scene), nullptr);
    ASSERT_TRUE(runUntil([&] { return !shown(display); }, 2.0f));
    EXPECT_TRUE(shown("LvlNrInterface"));
    // Leaves the level screen time to hide, so an Esc that had reached it too would show up here.
    runFor(0.6f);
    EXPECT_TRUE(shown("LvlNrInterface")) << "Esc went to the display only";
}

TEST_F(LeaderboardScene, TheSecondPathLightsItsLampsAndSendsOne)
{
    openLevelScreen();
    // This button sits in a debug group that the test switches on itself. Its path sends the
    // highest level only, and lamp1 shows how the sign-in went: red when refused, green when
    // accepted, never both.
    at("DebugCanvasInterface/leaderboardOnline").setActive(true);
    services.setOutcome(platform::ServicesOutcome::Refuse);
    ASSERT_EQ(press("DebugCanvasInterface/leaderboardOnline/leaderboardOnlineBtn"), "");
    runFor(0.1f);
    EXPECT_TRUE(shown("DebugCanvasInterface/leaderboardOnline/lamp1r"));
    EXPECT_FALSE(shown("DebugCanvasInterface/leaderboardOnline/lamp1g"));
    EXPECT_FALSE(shown(display));

    services.setOutcome(platform::ServicesOutcome::Ok);
    ASSERT_EQ(press("DebugCanvasInterface/leaderboardOnline/leaderboardOnlineBtn"), "");
    ASSERT_TRUE(runUntil([&] { return shown(display); }, 2.0f));
    EXPECT_TRUE(shown("DebugCanvasInterface/leaderboardOnline/lamp1g"));
    EXPECT_FALSE(shown("DebugCanvasInterface/leaderboardOnline/lamp1r"));
    EXPECT_EQ(stored(GPGSIds::leaderboard_top_level), 1);
    EXPECT_FALSE(stored(GPGSIds::leaderboard_beach)) << "only the one score";
}

} // namespace

namespace {

TEST_F(LeaderboardScene, TheButtonMakesWayForTheShop)
{
    openLevelScreen();
    EXPECT_TRUE(shown("LvlNrInterface/leaderboardGroup"));
    ASSERT_EQ(press("LvlNrInterface/bumniGroup/bumniBtn"), "");
    // Waiting for the shop alone would be too early: topGround has to go too before the back
    // button can be pressed. The way back waits for the same reason, so that the last press proves
    // the leaderboard button works again.
    ASSERT_TRUE(runUntil([&] {
        return shown("LvlNrInterface/ShopInterface") && !shown("LvlNrInterface/topGround");
    }));
    EXPECT_FALSE(shown("LvlNrInterface/leaderboardGroup"));
    ASSERT_EQ(press("LvlNrInterface/topBar/backBtn"), "");
    ASSERT_TRUE(runUntil([&] {
        return !shown("LvlNrInterface/ShopInterface") && !shown("LvlNrInterface/topGround");
    }));
    EXPECT_TRUE(shown("LvlNrInterface/leaderboardGroup"));
    EXPECT_EQ(press(button), "");
}

} // namespace
