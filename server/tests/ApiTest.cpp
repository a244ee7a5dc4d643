/*
 * Starts a real score server on a new database, signs players in over HTTP and checks the
 * statuses, bodies and headers that come back. The tests run once per storage backend, so the same
 * expectations hold for whichever store is underneath. A sign-in yields the token that later calls
 * carry. Tests of refusals follow one pattern: read the boards, send the bad requests, then
 * compare the boards again. Where HTTP cannot show a result, a test looks into the server's store
 * directly, and tests that need other settings start a further server with its own config and
 * client.
 */
#include "ServerFixture.hpp"

#include "scores/Token.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <regex>
#include <sstream>

namespace scores::test {
namespace {

using nlohmann::json;

// The indexes need a default list of at least five boards. Tests that want to show that boards are
// separate write to one of these two and read the other.
const std::string beach = defaultBoards()[2];
const std::string cave = defaultBoards()[4];

// The board goes in exactly as given, with no escaping here, so a test can ask for a board such as
// "' OR 1=1 --" through the same helper.
std::string scoresPath(const std::string& board)
{
    return "/v1/boards/" + board + "/scores";
}

// Builds well-formed JSON only, for example {"score":12}. Out-of-range numbers pass through, so it
// also serves for 0 and 1000001; broken bodies are written out as raw text in the tests that need
// them.
std::string scoreBody(std::int64_t score)
{
    return json{{"score", score}}.dump();
}

/// A ghost in the game's own text form: `poses` steps of twelve hex digits each.
std::string ghostText(std::int64_t lapMs, std::size_t poses)
{
    // The space after the count is part of the form: ghostLapMs wants one space after both numbers
    // and starts counting digits behind it. For 41250 ms and 1000 poses this head is "ghost1 41250
    // 1000 ", 18 characters.
    std::string text = "ghost1 " + std::to_string(lapMs) + " " + std::to_string(poses) + " ";
    for (std::size_t i = 0; i < poses; ++i) {
        // Eight digits, one that changes with the step and three more make the twelve of a pose;
        // any other sum would have ghostLapMs refuse the text. The changing digit makes
        // neighbouring poses differ, so a ghost returned with poses missing or swapped does not
        // compare equal.
        text += "0a1bfff0" + std::string(1, "0123456789abcdef"[i % 16]) + "2c4";
    }
    return text;
}

std::string ghostBody(const std::string& ghost)
{
    return json{{"ghost", ghost}}.dump();
}

// The fixture behind the API tests, built anew for each test and backend. A test therefore starts
// with empty boards and may count on exact ranks, totals and consecutive player ids.
class ApiTest : public testing::TestWithParam<Backend> {
  protected:
    ApiTest() : database_(GetParam()), server_(testConfig(database_)), api_(server_.port()) {}

    /// Every board as a caller without a token sees it: what a bad request must leave alone.
    json everything()
    {
        json all = json::object();
        // Bodies are collected, not statuses. A player without a score appears on no board, so a
        // change to such a player's name goes unseen here and has to be checked through the store.
        // 100 is the largest page the API grants (101 answers 400), so entries past the hundredth
        // would be missed too.
        for (const std::string& board : allDefaultBoards()) {
            all[board] = api_.get("/v1/boards/" + board + "?limit=100").body;
        }
        return all;
    }

    // Declaration order matters: the server is configured from the database and the client needs
    // the port of the running server. Members are destroyed in reverse, so the server is gone
    // before its database is.
    FreshDatabase database_;
    RunningServer server_;
    ApiClient api_;
};

TEST_P(ApiTest, SignInAnswersAnIdANameAndASecretStoredOnlyAsItsHash)
{
    const json first = api_.signIn();
    const json second = api_.signIn("Peel Driver");
    // A sign-in without a name gets one from defaultName, which adds 0 to 8999 to 1000. The number
    // thus lies between 1000 and 9999 and has exactly four digits.
    EXPECT_TRUE(std::regex_match(first["name"].get<std::string>(), std::regex("Banana [0-9]{4}")));
    EXPECT_EQ(second["name"], "Peel Driver");
    EXPECT_NE(first["player"], second["player"]);

    const auto token = parseToken(second["token"].get<std::string>());
    ASSERT_TRUE(token);
    EXPECT_EQ(token->player, second["player"].get<std::int64_t>());
    EXPECT_NE(first["token"], second["token"]);
    const auto stored = server_.store().findPlayer(token->player);
    ASSERT_TRUE(stored);
    // Only the secret part is hashed, not the whole "<player id>.<secret>" text. Hashing the full
    // token on either side would make the two differ.
    EXPECT_EQ(stored->tokenHash, sha256Hex(token->secret));
    EXPECT_EQ(stored->name, "Peel Driver");
}

TEST_P(ApiTest, BoardsKeepEachPlayersBestAndRankEqualScoresTogether)
{
    const json a = api_.signIn("Ann");
    const json b = api_.signIn("Bob");
    const json c = api_.signIn("Cid");
    const json d = api_.signIn("Dee");
    const auto submit = [&](const json& who, std::int64_t score) {
        return api_.post(scoresPath(beach), scoreBody(score), who["token"]);
    };
    // The reply carries the score the board keeps, not the one just sent: after 12, a submission
    // of 7 answers 12 with improved false.
    EXPECT_EQ(submit(a, 12).body, (json{{"board", beach}, {"score", 12}, {"improved", true}}));
    EXPECT_EQ(submit(a, 7).body, (json{{"board", beach}, {"score", 12}, {"improved", false}}));
    EXPECT_EQ(submit(b, 30).body["score"], 30);
    EXPECT_EQ(submit(c, 12).body["score"], 12);
    EXPECT_EQ(submit(d, 5).body["score"], 5);
    EXPECT_EQ(submit(d, 9).body["improved"], true);

    const Reply top = api_.get("/v1/boards/" + beach + "?limit=10", d["token"]);
    ASSERT_EQ(top.status, 200) << top.body.dump();
    EXPECT_EQ(top.body["total"], 4);
    // A rank is the number of better scores plus one. Bob's 30 has none above it and is 1; Ann and
    // Cid at 12 have one above and share 2; Dee's 9 has three above and is 4, so 3 is skipped. Ann
    // comes before Cid because she reached 12 first.
    const json expected = json::array({
        {{"rank", 1}, {"player", b["player"]}, {"name", "Bob"}, {"score", 30}},
        {{"rank", 2}, {"player", a["player"]}, {"name", "Ann"}, {"score", 12}},
        {{"rank", 2}, {"player", c["player"]}, {"name", "Cid"}, {"score", 12}},
        {{"rank", 4}, {"player", d["player"]}, {"name", "Dee"}, {"score", 9}},
    });
    EXPECT_EQ(top.body["entries"], expected);
    EXPECT_EQ(top.body["me"],
              (json{{"player", d["player"]}, {"name", "Dee"}, {"rank", 4}, {"score", 9}}));

    // A page further down still carries the true ranks, and the own place outside it.
    const Reply page = api_.get("/v1/boards/" + beach + "?limit=1&offset=2", b["token"]);
    // Offset 2 skips Bob and Ann, leaving Cid. His rank stays 2 although he is third in order and
    // first on this page, so ranks cannot be derived from the position in the page.
    EXPECT_EQ(page.body["entries"], json::array({expected[2]}));
    EXPECT_EQ(page.body["me"]["rank"], 1);
    EXPECT_EQ(page.body["offset"], 2);
    EXPECT_EQ(page.body["limit"], 1);

    // Another board is separate, and a player with no score there has no own place.
    const Reply other = api_.get("/v1/boards/" + cave, a["token"]);
    EXPECT_EQ(other.body["entries"], json::array());
    EXPECT_EQ(other.body["total"], 0);
    // The key has to be present with a null value: operator[] on a const json may only be used for
    // a key that exists.
    EXPECT_TRUE(other.body["me"].is_null());
    EXPECT_EQ(api_.get("/v1/boards").body["boards"], json(defaultBoards()));
}

// Laps go through the same routes as scores but the lower number wins. By storedLap a time is kept
// as 1000001 minus the milliseconds: 41250 becomes 958751 and 45000 becomes 955001, which is lower
// and so no improvement. The replies must show the milliseconds again, not the kept value.
TEST_P(ApiTest, LapBoardsKeepTheShortestLapAndRankEqualTimesTogether)
{
    const std::string lap = defaultLapBoards()[1];
    const json a = api_.signIn("Ann");
    const json b = api_.signIn("Bob");
    const json c = api_.signIn("Cid");
    const json d = api_.signIn("Dee");
    const json e = api_.signIn("Eve");
    const auto submit = [&](const json& who, std::int64_t ms) {
        return api_.post(scoresPath(lap), scoreBody(ms), who["token"]);
    };
    // A shorter lap improves the kept one; a longer one leaves it.
    EXPECT_EQ(submit(a, 41250).body, (json{{"board", lap}, {"score", 41250}, {"improved", true}}));
    EXPECT_EQ(submit(a, 45000).body, (json{{"board", lap}, {"score", 41250}, {"improved", false}}));
    EXPECT_EQ(submit(b, 39900).body["score"], 39900);
    EXPECT_EQ(submit(c, 41250).body["improved"], true);
    EXPECT_EQ(submit(d, 50000).body["score"], 50000);
    // The longest lap in range is accepted and simply does not beat 50000. At the other end 1 ms
    // is accepted, while 0 and 1000001 fall just outside the range and answer 400.
    EXPECT_EQ(submit(d, 1000000).body["improved"], false);
    EXPECT_EQ(submit(e, 1).body["score"], 1);
    EXPECT_EQ(submit(e, 0).status, 400);
    EXPECT_EQ(submit(e, 1000001).status, 400);

    const Reply top = api_.get("/v1/boards/" + lap + "?limit=10", c["token"]);
    ASSERT_EQ(top.status, 200) << top.body.dump();
    EXPECT_EQ(top.body["total"], 5);
    // Equal times share a rank (the number of better + 1) and page by who reached them first.
    const json expected = json::array({
        {{"rank", 1}, {"player", e["player"]}, {"name", "Eve"}, {"score", 1}},
        {{"rank", 2}, {"player", b["player"]}, {"name", "Bob"}, {"score", 39900}},
        {{"rank", 3}, {"player", a["player"]}, {"name", "Ann"}, {"score", 41250}},
        {{"rank", 3}, {"player", c["player"]}, {"name", "Cid"}, {"score", 41250}},
        {{"rank", 5}, {"player", d["player"]}, {"name", "Dee"}, {"score", 50000}},
    });
    EXPECT_EQ(top.body["entries"], expected);
    EXPECT_EQ(top.body["me"],
              (json{{"player", c["player"]}, {"name", "Cid"}, {"rank", 3}, {"score", 41250}}));
    // The page starts in the middle of the tie at 41250: Ann is left on the page before, and Cid
    // must still show rank 3. Dee has four better laps (1, 39900 and 41250 twice), hence rank 5.
    const Reply page = api_.get("/v1/boards/" + lap + "?limit=2&offset=3", d["token"]);
    EXPECT_EQ(page.body["entries"], json::array({expected[3], expected[4]}));
    EXPECT_EQ(page.body["me"]["rank"], 5);

    // The other lap boards and the five stay apart.
    EXPECT_EQ(api_.get("/v1/boards/" + defaultLapBoards()[0]).body["total"], 0);
    EXPECT_EQ(api_.get("/v1/boards/" + beach).body["total"], 0);

    // The board list keeps its five for older clients and names every board's kind.
    const json boards = api_.get("/v1/boards").body;
    EXPECT_EQ(boards["boards"], json(defaultBoards()));
    // Checked before the loop because a short or empty list would let the loop pass without having
    // looked at the missing boards.
    ASSERT_EQ(boards["kinds"].size(), allDefaultBoards().size());
    for (const json& kind : boards["kinds"]) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It is looser than boardKind, which also wants digits and nothing else after the
        // prefix; for identifiers like lapTrack0 both agree.
        const bool isLap = kind["id"].get<std::string>().rfind("lapTrack", 0) == 0;
        EXPECT_EQ(kind["kind"], isLap ? "lap" : "score") << kind.dump();
        EXPECT_EQ(kind["order"], isLap ? "lower" : "higher") << kind.dump();
    }
}

// A ghost belongs to a kept lap. The lap is submitted first, then the ghost for exactly that time
// is put on its own route, and the leader route serves the ghost of whoever is first at that
// moment. The test walks through no leader, a leader with a ghost, a new leader without one,
// refused uploads and finally an accepted one.
TEST_P(ApiTest, ABestLapsGhostIsReadBackByAnotherPlayerAsTheLeadersGhost)
{
    const std::string lap = defaultLapBoards()[0];
    const std::string ghostPath = "/v1/boards/" + lap + "/ghost";
    const std::string leaderPath = "/v1/boards/" + lap + "/leader/ghost";
    const json ann = api_.signIn("Ann");
    const json bob = api_.signIn("Bob");
    EXPECT_EQ(api_.get(leaderPath).status, 404);

    // Ann's lap and its ghost, past the other routes' 4 KiB: the ghost route has its own limit.
    ASSERT_EQ(api_.post(scoresPath(lap), scoreBody(41250), ann["token"]).status, 200);
    // 1000 poses make 12018 characters and, inside the JSON body, 12030 bytes: above 4096 and
    // below the 16384 of maxGhostBodyBytes. The next check guards the first half, so that a
    // smaller ghost cannot make the test pass without reaching past the common limit.
    const std::string annGhost = ghostText(41250, 1000);
    ASSERT_GT(ghostBody(annGhost).size(), 4096u);
    const Reply sent = api_.put(ghostPath, ghostBody(annGhost), ann["token"]);
    ASSERT_EQ(sent.status, 200) << sent.body.dump();
    EXPECT_EQ(sent.body, (json{{"board", lap}, {"score", 41250}}));
    const Reply read = api_.get(leaderPath, bob["token"]);
    ASSERT_EQ(read.status, 200) << read.body.dump();
    EXPECT_EQ(read.body, (json{{"board", lap},
                               {"player", ann["player"]},
                               {"name", "Ann"},
                               {"score", 41250},
                               {"ghost", annGhost}}));
    EXPECT_EQ(api_.get(leaderPath).body["ghost"], annGhost); // no token needed

    // Bob takes the lead without a ghost: the leader has none until he sends his, and nothing
    // he sends that is refused is kept.
    ASSERT_EQ(api_.post(scoresPath(lap), scoreBody(39900), bob["token"]).status, 200);
    // Ann's ghost is still a good one for her own lap, but it must not be served once Bob leads.
    // Answering it here would pair his name or time with her run.
    EXPECT_EQ(api_.get(leaderPath).status, 404);
    std::string badHex = ghostText(39900, 3);
    // Replaces one digit in the middle of the last pose, so length and pose count stay right and
    // only the digit check can refuse the text. The upper-case variant below does the same with
    // its last character, since only a to f in lower case are taken.
    badHex[badHex.size() - 5] = 'G';
    std::string upper = ghostText(39900, 3);
    upper.back() = 'A';
    // The rows differ from a good upload in one respect, so the status tells which check refused
    // it. 1400 poses give 16818 characters, over 16 KiB, hence 413. A ghost of 39901 ms is well
    // formed but not for Bob's 39900, hence 409, as on a lap board where he has no lap. Cutting
    // three poses to 40 characters leaves 25 digits where 36 are due, hence 400.
    const struct {
        const char* label;
        std::string path;
        std::string body;
        std::string token;
        int status;
    } refused[] = {
        {"over 16 KiB", ghostPath, ghostBody(ghostText(39900, 1400)), bob["token"], 413},
        {"another lap's ghost", ghostPath, ghostBody(ghostText(39901, 3)), bob["token"], 409},
        {"no token", ghostPath, ghostBody(ghostText(39900, 3)), "", 401},
        {"a level board", "/v1/boards/" + beach + "/ghost", ghostBody(ghostText(39900, 3)),
         bob["token"], 404},
        {"another lap board", "/v1/boards/" + defaultLapBoards()[2] + "/ghost",
         ghostBody(ghostText(39900, 3)), bob["token"], 409},
        {"not a ghost's form", ghostPath, ghostBody("ghost2 39900 3 " + std::string(36, '0')),
         bob["token"], 400},
        {"a pose short", ghostPath, ghostBody(ghostText(39900, 3).substr(0, 40)), bob["token"],
         400},
        {"a pose too many", ghostPath, ghostBody(ghostText(39900, 3) + "000000000000"),
         bob["token"], 400},
        {"no poses", ghostPath, ghostBody("ghost1 39900 0 "), bob["token"], 400},
        {"not hex", ghostPath, ghostBody(badHex), bob["token"], 400},
        {"upper-case hex", ghostPath, ghostBody(upper), bob["token"], 400},
        {"a lap of 0 ms", ghostPath, ghostBody("ghost1 0 1 000000000000"), bob["token"], 400},
        {"leading zeros", ghostPath, ghostBody("ghost1 039900 1 000000000000"), bob["token"], 400},
        {"not a string", ghostPath, R"({"ghost":12})", bob["token"], 400},
        {"no ghost", ghostPath, R"({"score":39900})", bob["token"], 400},
        {"not JSON", ghostPath, ghostText(39900, 3), bob["token"], 400},
    };
    for (const auto& bad : refused) {
        SCOPED_TRACE(bad.label);
        const Reply reply = api_.put(bad.path, bad.body, bad.token);
        EXPECT_EQ(reply.status, bad.status) << reply.body.dump();
        // Asked after each upload rather than once at the end, so the trace label names the row
        // whose ghost was kept by mistake.
        EXPECT_EQ(api_.get(leaderPath).status, 404);
    }
    EXPECT_EQ(api_.get("/v1/boards/" + defaultLapBoards()[2] + "/leader/ghost").status, 404);
    EXPECT_EQ(api_.get("/v1/boards/" + beach + "/leader/ghost").status, 404);

    // The same player, path and lap now succeed with a well-formed ghost, which shows that the
    // refusals above came from what was sent and not from Bob's state.
    const std::string bobGhost = ghostText(39900, 2);
    ASSERT_EQ(api_.put(ghostPath, ghostBody(bobGhost), bob["token"]).status, 200);
    EXPECT_EQ(api_.get(leaderPath, ann["token"]).body["ghost"], bobGhost);
    EXPECT_EQ(api_.get(leaderPath).body["player"], bob["player"]);
}

TEST_P(ApiTest, NamesThatLookLikeSqlAreStoredExactlyAndChangeNothingElse)
{
    const json keeper = api_.signIn("Keeper");
    api_.post(scoresPath(beach), scoreBody(40), keeper["token"]);
    // Quotes, comment marks, format codes and bind placeholders stand for text that would alter a
    // statement if it were pasted into one. The last name has 24 characters, exactly maxNameChars,
    // and the one before it mixes scripts, where bytes and characters differ in number.
    const std::vector<std::string> names = {"'; DROP TABLE scores;--", "\" OR 1=1 --",
                                            "Robert'); DELETE x;--",   "%s%n $1 ?1 :name",
                                            "ñandú 🍌 банан",           std::string(24, 'z')};
    for (const std::string& name : names) {
        const json player = api_.signIn(name);
        EXPECT_EQ(player["name"], name);
        // The players all submit 10, so they tie and are listed in the order they reached it,
        // which is the order of this loop. That is why entry i + 1 must be names[i], with Keeper's
        // 40 at index 0.
        api_.post(scoresPath(beach), scoreBody(10), player["token"]);
    }
    const Reply board = api_.get("/v1/boards/" + beach + "?limit=100", keeper["token"]);
    ASSERT_EQ(board.body["entries"].size(), names.size() + 1);
    EXPECT_EQ(board.body["entries"][0]["name"], "Keeper");
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(board.body["entries"][i + 1]["name"], names[i]);
    }
    EXPECT_EQ(board.body["me"]["score"], 40);
}

struct BadName {
    const char* label;
    std::string body; ///< the whole request body, raw bytes
};

std::string nameBody(const std::string& name)
{
    return "{\"name\":\"" + name + "\"}";
}

TEST_P(ApiTest, BadNamesAreRefusedAtSignInAndRename)
{
    // Some rows traced through nameProblem: 0xc0 0xaf decodes to 0x2f, below the 0x80 a two-byte
    // sequence must reach, so it is overlong. 0xe2 0x80 0xae is U+202E, counted as a control
    // character. The runes start at U+16A0 and the emoji is U+1FA70, just past the range ending at
    // U+1F9FF; neither is in the accepted table. Length is counted in code points, so an é counts
    // once although it takes two bytes.
    const std::vector<BadName> cases = {
        {"empty", nameBody("")},
        {"too long", nameBody(std::string(25, 'a'))},
        {"too many wide characters", nameBody("ééééééééééééééééééééééééé")},
        {"blank", nameBody("   ")},
        {"control character", nameBody("Ban\\u0001ana")},
        {"line break", nameBody("Ban\\nana")},
        {"delete character", nameBody("Ban\x7f")},
        {"markup", nameBody("<b>Banana</b>")},
        {"entity", nameBody("Ban&amp;ana")},
        {"invalid UTF-8", nameBody("Ban\xff")},
        {"cut UTF-8", nameBody("Ban\xc3")},
        {"overlong UTF-8", nameBody("Ban\xc0\xaf")},
        {"right-to-left override", nameBody("Ban\xe2\x80\xae")},
        {"runes, a script outside the accepted ones", nameBody("\xe1\x9a\xa0\xe1\x9a\xa2")},
        {"a colour-only emoji", nameBody("Ban\xf0\x9f\xa9\xb0")},
        {"number", R"({"name":12})"},
        {"list", R"({"name":["a"]})"},
    };
    const json player = api_.signIn("Fine Name");
    const json before = everything();
    for (const BadName& bad : cases) {
        SCOPED_TRACE(bad.label);
        const Reply signIn = api_.post("/v1/players", bad.body);
        EXPECT_EQ(signIn.status, 400) << signIn.body.dump();
        EXPECT_TRUE(signIn.body["error"].is_string());
        const Reply rename = api_.put("/v1/players/me", bad.body, player["token"]);
        EXPECT_EQ(rename.status, 400);
    }
    EXPECT_EQ(everything(), before);
    // This player has no score and so stands on no board; the comparison above could not notice a
    // rename, and the store has to be asked.
    EXPECT_EQ(server_.store().findPlayer(player["player"])->name, "Fine Name");
    // The next player gets the very next id: no refused sign-in stored anyone.
    EXPECT_EQ(api_.signIn()["player"], player["player"].get<std::int64_t>() + 1);
}

TEST_P(ApiTest, EveryAcceptedScriptSignsInAndNamesStoredBeforeTheTableStay)
{
    // One name or more for each group of scripts in the accepted table that players would write
    // in. The last mixes Latin with U+1F34C and U+2602, which fall into two different symbol
    // ranges.
    for (const char* name : {"Peel Driver", "Ελένη", "Бананов", "سباق موز", "בננה", "केला", "กล้วย",
                             "香蕉赛车", "ばなな カタカナ", "바나나", "Banana 🍌☂"}) {
        const Reply signIn = api_.post("/v1/players", nameBody(name));
        EXPECT_EQ(signIn.status, 201) << name << ": " << signIn.body.dump();
        EXPECT_EQ(signIn.body["name"], name);
    }
    // A name kept from before the scripts were fixed is still shown and still the player's.
    const std::string old = "\xe1\x9a\xa0 Old Rune";
    // Writing through the store goes around the name check, which the sign-in route applies, and
    // so leaves a player as an older table might have. The hash "0" is one character long and
    // cannot equal a 64-digit SHA-256, so no token opens this player.
    const std::int64_t id = server_.store().createPlayer(old, "0", 0);
    EXPECT_EQ(server_.store().findPlayer(id)->name, old);
    const json player = api_.signIn("Keeper");
    api_.post(scoresPath(beach), scoreBody(3), player["token"]);
    EXPECT_EQ(api_.put("/v1/players/me", nameBody(old), player["token"]).status, 400)
        << "but no one takes it anew";
}

TEST_P(ApiTest, RenameChangesTheNameOnEveryBoard)
{
    const json player = api_.signIn("Old Name");
    api_.post(scoresPath(beach), scoreBody(3), player["token"]);
    const Reply renamed = api_.put("/v1/players/me", R"({"name":"New Name"})", player["token"]);
    EXPECT_EQ(renamed.status, 200);
    EXPECT_EQ(api_.get("/v1/players/me", player["token"]).body,
              (json{{"player", player["player"]}, {"name", "New Name"}}));
    EXPECT_EQ(api_.get("/v1/players/me").status, 401);
    // The score was sent under the old name. A store that copied the name next to the score at
    // submission would still show "Old Name" here.
    EXPECT_EQ(api_.get("/v1/boards/" + beach).body["entries"][0]["name"], "New Name");
}

struct BadToken {
    const char* label;
    std::string header; ///< the whole Authorization header; empty sends none
};

TEST_P(ApiTest, WrongOrMissingTokensAreRefusedAndChangeNothing)
{
    const json owner = api_.signIn("Owner");
    const json other = api_.signIn("Other");
    api_.post(scoresPath(beach), scoreBody(20), owner["token"]);
    const auto ownerToken = *parseToken(owner["token"].get<std::string>());
    const auto otherToken = *parseToken(other["token"].get<std::string>());
    std::string flipped = ownerToken.secret;
    // Exchanges one hex digit for a different one, so the secret keeps its length and alphabet. It
    // gets past parsing and has to be refused by comparison with the stored hash.
    flipped[10] = flipped[10] == 'a' ? 'b' : 'a';
    // Two groups of refusals: texts that do not have the form "Bearer <id>.<64 lowercase hex
    // digits>", and well-formed tokens that match no stored hash (one digit wrong, another
    // player's secret, an unknown player). Both must end in the same 401.
    const std::vector<BadToken> cases = {
        {"missing", ""},
        {"empty bearer", "Bearer "},
        {"other scheme", "Basic " + owner["token"].get<std::string>()},
        {"no id", "Bearer " + ownerToken.secret},
        {"short secret", "Bearer " + std::to_string(ownerToken.player) + ".abc"},
        {"one digit wrong", "Bearer " + std::to_string(ownerToken.player) + "." + flipped},
        {"upper case", "Bearer " + std::to_string(ownerToken.player) + "." + std::string(64, 'A')},
        {"secret of another player",
         "Bearer " + std::to_string(ownerToken.player) + "." + otherToken.secret},
        {"unknown player", "Bearer 987654." + ownerToken.secret},
        {"negative id", "Bearer -" + owner["token"].get<std::string>()},
        {"sql in the id", "Bearer 1 OR 1=1." + ownerToken.secret},
    };
    const json before = everything();
    for (const BadToken& bad : cases) {
        SCOPED_TRACE(bad.label);
        httplib::Headers headers;
        if (!bad.header.empty()) {
            headers.emplace("Authorization", bad.header);
        }
        const Reply submit = api_.post(scoresPath(beach), scoreBody(999), {}, headers);
        EXPECT_EQ(submit.status, 401) << submit.body.dump();
        EXPECT_EQ(submit.headers.count("WWW-Authenticate"), 1u);
        const Reply rename = api_.put("/v1/players/me", R"({"name":"Hacked"})");
        EXPECT_EQ(rename.status, 401);
        // Boards can be read without a token, so the missing header is left out here. A token that
        // is sent but wrong is refused and not treated as if none had been sent.
        if (!bad.header.empty()) {
            EXPECT_EQ(api_.get("/v1/boards/" + beach, {}, headers).status, 401);
        }
    }
    EXPECT_EQ(everything(), before);
}

constexpr auto day = std::chrono::hours(24);

/// What every refused token answers: nothing tells an expired or revoked token from a made-up one.
void expectRefusedToken(const Reply& reply)
{
    EXPECT_EQ(reply.status, 401) << reply.body.dump();
    EXPECT_EQ(reply.body, (json{{"error", "unknown token"}}));
    EXPECT_EQ(reply.headers.count("WWW-Authenticate"), 1u);
}

// The timeline in days: both sign in at 0 and Away submits; Regular is used at 60. At 91 Away has
// been idle for 91 days and is refused, while Regular has been idle for 31 and reads a board. At
// 180 Regular submits, and a little over 90 days later it is refused as well.
TEST_P(ApiTest, TokensExpireAfterTheirLifetimeOfDisuseAndEveryUseRenewsThem)
{
    // The server takes its time from this clock, so months pass only through advance() and the
    // test does not wait. The second server below shares the clock and continues from the time
    // reached.
    HandClock clock;
    ServerConfig config = testConfig(database_);
    EXPECT_EQ(config.tokenLifetime, 90 * day);
    RunningServer server(config, clock.function());
    ApiClient api(server.port());
    const json regular = api.signIn("Regular");
    const json away = api.signIn("Away");
    EXPECT_EQ(api.post(scoresPath(beach), scoreBody(7), away["token"]).status, 200);

    clock.advance(60 * day);
    EXPECT_EQ(api.get("/v1/players/me", regular["token"]).status, 200);
    clock.advance(31 * day);
    // 91 days unused: refused everywhere, and nothing it sends is stored.
    const json before = everything();
    expectRefusedToken(api.get("/v1/players/me", away["token"]));
    expectRefusedToken(api.post(scoresPath(beach), scoreBody(99), away["token"]));
    expectRefusedToken(api.put("/v1/players/me", R"({"name":"Back"})", away["token"]));
    expectRefusedToken(api.get("/v1/boards/" + beach, away["token"]));
    expectRefusedToken(api.del("/v1/players/me/token", away["token"]));
    EXPECT_EQ(everything(), before);
    // Its scores stay on the board under its name.
    EXPECT_EQ(api.get("/v1/boards/" + beach).body["entries"][0]["name"], "Away");
    // 31 days since its last use: still good, and a board read renews it as well.
    EXPECT_EQ(api.get("/v1/boards/" + beach, regular["token"]).status, 200);
    // Now 89 days after the board read but 120 after the last call to /v1/players/me. The
    // submission can only succeed if reading a board with the token renewed it.
    clock.advance(89 * day);
    EXPECT_EQ(api.post(scoresPath(beach), scoreBody(3), regular["token"]).status, 200);
    clock.advance(90 * day + std::chrono::minutes(2));
    expectRefusedToken(api.get("/v1/players/me", regular["token"]));

    // The lifetime is the server's setting.
    server.stop();
    // The first use comes one minute before the day is over and renews the token. The next comes a
    // day and two minutes after that use, so the refusal is measured from the last use and not
    // from the sign-in.
    config.tokenLifetime = day;
    RunningServer shortLived(config, clock.function());
    ApiClient shortApi(shortLived.port());
    const json brief = shortApi.signIn("Brief");
    clock.advance(day - std::chrono::minutes(1));
    EXPECT_EQ(shortApi.get("/v1/players/me", brief["token"]).status, 200);
    clock.advance(day + std::chrono::minutes(2));
    expectRefusedToken(shortApi.get("/v1/players/me", brief["token"]));
}

TEST_P(ApiTest, RevokingATokenAnswers204AndTheTokenStopsAtOnce)
{
    const json leaving = api_.signIn("Leaving");
    const json staying = api_.signIn("Staying");
    const std::string token = leaving["token"];
    EXPECT_EQ(api_.post(scoresPath(beach), scoreBody(10), token).status, 200);
    EXPECT_EQ(api_.post(scoresPath(beach), scoreBody(4), staying["token"]).status, 200);

    // Without a token there is nobody to revoke, so the call is refused and Leaving's token must
    // still work for the real call that follows.
    EXPECT_EQ(api_.del("/v1/players/me/token").status, 401);
    const Reply revoked = api_.del("/v1/players/me/token", token);
    EXPECT_EQ(revoked.status, 204);
    EXPECT_TRUE(revoked.body.is_null());
    // Taken after the revocation, so it already holds Leaving's score of 10. The five refused
    // calls must leave that as it is, and revoking a second time answers 401, not another 204.
    const json before = everything();
    expectRefusedToken(api_.get("/v1/players/me", token));
    expectRefusedToken(api_.post(scoresPath(beach), scoreBody(500), token));
    expectRefusedToken(api_.put("/v1/players/me", R"({"name":"Ghost"})", token));
    expectRefusedToken(api_.get("/v1/boards/" + beach, token));
    expectRefusedToken(api_.del("/v1/players/me/token", token));
    EXPECT_EQ(everything(), before);
    // The scores stay with the old player, and other players' tokens are untouched.
    const Reply board = api_.get("/v1/boards/" + beach, staying["token"]);
    EXPECT_EQ(board.body["entries"][0]["name"], "Leaving");
    EXPECT_EQ(board.body["entries"][0]["score"], 10);
    // Leaving's 10 still counts when ranks are worked out, so Staying with 4 is second and does
    // not move up.
    EXPECT_EQ(board.body["me"]["rank"], 2);
    // Nothing of the old secret is kept that would still match it.
    EXPECT_NE(server_.store().findPlayer(leaving["player"])->tokenHash,
              sha256Hex(parseToken(token)->secret));
}

TEST_P(ApiTest, APlayerCannotWriteAnotherPlayersEntry)
{
    const json owner = api_.signIn("Owner");
    const json thief = api_.signIn("Thief");
    api_.post(scoresPath(beach), scoreBody(20), owner["token"]);
    const json before = everything();
    // The owner's id as a number, the same id as a JSON string and an id of 0. The string must not
    // slip past a check that compares numbers only, nor may 0 be read as "no player named"; all
    // three differ from the token's player and answer 403.
    for (const json& claimed : {owner["player"], json(owner["player"].dump()), json(0)}) {
        const Reply reply = api_.post(
            scoresPath(beach), json{{"player", claimed}, {"score", 999}}.dump(), thief["token"]);
        EXPECT_EQ(reply.status, 403) << claimed.dump();
    }
    EXPECT_EQ(everything(), before);
    // Naming oneself is fine.
    EXPECT_EQ(api_.post(scoresPath(beach), json{{"player", thief["player"]}, {"score", 5}}.dump(),
                        thief["token"])
                  .status,
              200);
}

struct BadBody {
    const char* label;
    std::string body;
    int status;
};

TEST_P(ApiTest, OutOfRangeScoresAndBrokenBodiesAnswer400WithAReason)
{
    const json player = api_.signIn("Player");
    api_.post(scoresPath(beach), scoreBody(50), player["token"]);
    // The number rows sit on the edges of types: 18446744073709551615 fits an unsigned 64-bit
    // integer but turns into -1 when cast to a signed one, and 9223372036854775808 is one more
    // than the signed maximum. The nesting row is 4000 bytes, under the 4 KiB body limit, so it
    // reaches the JSON parser and must answer 400 and not 413.
    const std::vector<BadBody> cases = {
        {"zero", R"({"score":0})", 400},
        {"negative", R"({"score":-5})", 400},
        {"one above the top", R"({"score":1000001})", 400},
        {"past 64 bits", R"({"score":18446744073709551615})", 400},
        {"past signed 64 bits", R"({"score":9223372036854775808})", 400},
        {"huge float", R"({"score":1e300})", 400},
        {"fraction", R"({"score":12.5})", 400},
        {"text", R"({"score":"12"})", 400},
        {"bool", R"({"score":true})", 400},
        {"null", R"({"score":null})", 400},
        {"missing", R"({"points":12})", 400},
        {"empty body", "", 400},
        {"cut JSON", R"({"score":)", 400},
        {"trailing garbage", R"({"score":12}x)", 400},
        {"array", "[12]", 400},
        {"bare number", "12", 400},
        {"not UTF-8", "\xff\xfe", 400},
        {"nesting", std::string(2000, '[') + std::string(2000, ']'), 400},
    };
    const json before = everything();
    for (const BadBody& bad : cases) {
        SCOPED_TRACE(bad.label);
        const Reply reply = api_.post(scoresPath(beach), bad.body, player["token"]);
        EXPECT_EQ(reply.status, bad.status);
        ASSERT_TRUE(reply.body.is_object());
        // Keeps the reason a short sentence. A message that repeated a long body, such as the 4000
        // brackets, would break the limit.
        EXPECT_LT(reply.body["error"].get<std::string>().size(), 60u);
    }
    EXPECT_EQ(api_.post("/v1/players", R"({"name":)").status, 400);
    EXPECT_EQ(everything(), before);
    // Both ends of the range are fine.
    EXPECT_EQ(api_.post(scoresPath(cave), scoreBody(1), player["token"]).status, 200);
    // The score of 1 just sent is replaced, as 1000000 is higher. These two calls write to a
    // board, so they have to stay below the comparison with the earlier snapshot.
    EXPECT_EQ(api_.post(scoresPath(cave), scoreBody(1000000), player["token"]).body["score"],
              1000000);
}

struct OutsideNumber {
    const char* label;
    std::string method; ///< POST /v1/players, PUT /v1/players/me or POST …/scores
    std::string body;
    std::string field; ///< the field the refusal must name
};

TEST_P(ApiTest, NumbersPast64BitsAnswer400NamingTheField)
{
    const json player = api_.signIn("Keeper");
    api_.post(scoresPath(beach), scoreBody(50), player["token"]);
    // 1e400 is valid JSON but exceeds the largest double, about 1.8e308, so it fails while the
    // number is being read, unlike the 1e300 of the test above. The field still has to be named,
    // also when it is not the first one, and when the score beside it is fine.
    const std::vector<OutsideNumber> cases = {
        {"name at sign-in", "signin", R"({"name":1e400})", "name"},
        {"negative name at sign-in", "signin", R"({"name":-1e400})", "name"},
        {"name at rename", "rename", R"({"name":1e400})", "name"},
        {"score", "submit", R"({"score":1e400})", "score"},
        {"negative score", "submit", R"({"score":-1e400})", "score"},
        {"score with a long exponent", "submit", R"({"score":1e4000000})", "score"},
        {"claimed player", "submit", R"({"player":1e400,"score":5})", "player"},
        {"score after another field", "submit", R"({"note":"x","score":2E+999})", "score"},
    };
    const json before = everything();
    for (const OutsideNumber& bad : cases) {
        SCOPED_TRACE(bad.label);
        // "signin" and "rename" pick their routes and any other word submits a score, so a
        // misspelt method in a new row would silently test the submit route.
        const Reply reply = bad.method == "signin" ? api_.post("/v1/players", bad.body)
                            : bad.method == "rename"
                                ? api_.put("/v1/players/me", bad.body, player["token"])
                                : api_.post(scoresPath(beach), bad.body, player["token"]);
        EXPECT_EQ(reply.status, 400) << reply.body.dump();
        ASSERT_TRUE(reply.body.is_object());
        EXPECT_THAT(reply.body["error"].get<std::string>(), testing::HasSubstr(bad.field));
    }
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(server_.store().findPlayer(player["player"])->name, "Keeper");
}

TEST_P(ApiTest, HugeBodiesAreRefusedUnread)
{
    const json player = api_.signIn("Player");
    const json before = everything();
    // Complete JSON with a valid score, 5021 bytes in all. Only its size can be the reason for
    // refusal, so accepting it would show up as a 200 and a new entry on the board.
    const std::string padded = R"({"score":12,"pad":")" + std::string(5000, 'x') + "\"}";
    EXPECT_EQ(api_.post(scoresPath(beach), padded, player["token"]).status, 413);
    EXPECT_EQ(api_.post("/v1/players", std::string(8 << 20, ' ')).status, 413);
    EXPECT_EQ(everything(), before);
}

TEST_P(ApiTest, UnknownBoardsAndPathsAnswer404AndBadPagesAnswer400)
{
    const json player = api_.signIn("Player");
    EXPECT_EQ(api_.post(scoresPath("nope"), scoreBody(3), player["token"]).status, 404);
    EXPECT_EQ(api_.post(scoresPath("' OR 1=1 --"), scoreBody(3), player["token"]).status, 404);
    EXPECT_EQ(api_.get("/v1/boards/nope").status, 404);
    EXPECT_EQ(api_.get("/v2/boards/" + beach).status, 404);
    EXPECT_EQ(api_.get("/v1/boards/" + beach + "/extra").status, 404);
    EXPECT_EQ(api_.get("/").body["error"], "not found");
    // Just outside the ranges 1 to 100 for limit and 0 to 100000 for offset, then texts that are
    // no plain number. "1e3" and "1x" begin with a digit, so a reader that stopped at the first
    // other character would take them for 1.
    for (const char* query : {"limit=0", "limit=101", "limit=-1", "limit=abc",
                              "limit=", "limit=1e3", "offset=-1", "offset=100001", "offset=1x"}) {
        SCOPED_TRACE(query);
        const Reply reply = api_.get("/v1/boards/" + beach + "?" + query);
        EXPECT_EQ(reply.status, 400);
        EXPECT_TRUE(reply.body["error"].is_string());
    }
    // Both upper ends are allowed. An offset beyond the last entry is a valid question and answers
    // 200, not 404.
    EXPECT_EQ(api_.get("/v1/boards/" + beach + "?limit=100&offset=100000").status, 200);
}

TEST_P(ApiTest, HealthAnswersOk)
{
    const Reply reply = api_.get("/v1/health");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, (json{{"status", "ok"}}));
}

TEST_P(ApiTest, FloodsFromOneAddressOrOnePlayerAnswer429)
{
    ServerConfig config = testConfig(database_);
    // The second value is how many requests pass before the limit bites: 8 for an address, 3 for a
    // token, 2 for sign-ins. The calls below are counted against these numbers, so an added
    // request can move the point where 429 begins.
    config.addressLimit = {0.01, 8};
    config.tokenLimit = {0.01, 3};
    config.signInLimit = {0.01, 2};
    RunningServer limited(config);
    ApiClient api(limited.port());
    const json player = api.signIn("Flooder");
    api.signIn("Second");
    const Reply thirdSignIn = api.post("/v1/players", "{}");
    EXPECT_EQ(thirdSignIn.status, 429);
    EXPECT_EQ(thirdSignIn.body["error"], "too many new players from this address");

    // Submits 10, 11 and 12, which uses up the token's three. The fourth submission, 500, must be
    // refused and must also leave no trace, as the last check of the test confirms.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(api.post(scoresPath(beach), scoreBody(10 + i), player["token"]).status, 200);
    }
    const Reply refused = api.post(scoresPath(beach), scoreBody(500), player["token"]);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.headers.count("Retry-After"), 1u);
    // The address bucket (8) is spent by now as well; the health check stays open for the
    // load balancer.
    for (int i = 0; i < 3; ++i) {
        api.get("/v1/boards/" + beach);
    }
    // Three sign-ins, four submissions and three reads make ten requests from this address against
    // the 8 it may send, so this read is refused whichever of the earlier ones were charged.
    EXPECT_EQ(api.get("/v1/boards/" + beach).status, 429);
    EXPECT_EQ(api.get("/v1/health").status, 200);
    limited.stop();
    // Read from the store because the address has no requests left over HTTP. 12 is the highest of
    // the three accepted scores; 500 would mean the refused one had been kept.
    EXPECT_EQ(limited.store().readBoard(beach, 10, 0, player["player"]).own->score, 12);
}

TEST_P(ApiTest, ForwardedAddressesCountOnlyFromTheTrustedProxy)
{
    const auto flood = [&](const std::vector<std::string>& proxies) {
        ServerConfig config = testConfig(database_);
        config.addressLimit = {0.01, 2};
        config.trustedProxies = proxies;
        RunningServer server(config);
        ApiClient api(server.port());
        int refused = 0;
        for (int i = 0; i < 6; ++i) {
            const httplib::Headers forwarded = {
                {"X-Forwarded-For", "203.0.113." + std::to_string(i) + ", 127.0.0.1"}};
            refused += api.get("/v1/boards/" + beach, {}, forwarded).status == 429 ? 1 : 0;
        }
        server.stop();
        return std::pair(refused, server.log());
    };
    const auto [untrustedRefused, untrustedLog] = flood({});
    EXPECT_EQ(untrustedRefused, 4);
    EXPECT_THAT(untrustedLog, testing::Not(testing::HasSubstr("203.0.113.")));
    const auto [trustedRefused, trustedLog] = flood({"127.0.0.1"});
    EXPECT_EQ(trustedRefused, 0);
    EXPECT_THAT(trustedLog, testing::HasSubstr(
                                R"("address":"203.0.113.5","method":"GET","path":"/v1/boards/)"));
}

/// The request log's lines, each parsed as the JSON object it must be.
std::vector<json> logLines(const std::string& log)
{
    std::vector<json> lines;
    std::stringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // parse() throws on a line that is not JSON, which fails the test. A path whose line break
        // was written unescaped would split its record in two and be caught here.
        lines.push_back(json::parse(line));
    }
    return lines;
}

bool logged(const std::vector<json>& lines, const std::string& address, const std::string& method,
            const std::string& path, int status)
{
    // One line has to match all four values at once. The fallbacks make a line without one of the
    // keys a mismatch instead of an exception.
    return std::any_of(lines.begin(), lines.end(), [&](const json& line) {
        return line.value("address", "") == address && line.value("method", "") == method &&
               line.value("path", "") == path && line.value("status", 0) == status;
    });
}

TEST_P(ApiTest, TheRequestLogNamesPathsButNeverTokens)
{
    const json player = api_.signIn("Logged");
    const std::string token = player["token"];
    api_.post(scoresPath(beach), scoreBody(8), token);
    api_.get("/v1/boards/" + beach, token);
    // Changes the last digit to a different one, so the token stays well formed and is refused
    // with 401 by its hash. It still shares its first 16 secret digits with the real one, so the
    // search at the end covers both tokens.
    const std::string wrong = token.substr(0, token.size() - 1) + (token.back() == '0' ? "1" : "0");
    api_.post(scoresPath(beach), scoreBody(9), wrong);
    api_.get("/v1/boards/%0a{\"forged\":1}");
    server_.stop();
    const std::string log = server_.log();
    const std::vector<json> lines = logLines(log);
    EXPECT_TRUE(logged(lines, "127.0.0.1", "POST", "/v1/players", 201)) << log;
    EXPECT_TRUE(logged(lines, "127.0.0.1", "POST", "/v1/boards/" + beach + "/scores", 200));
    EXPECT_TRUE(logged(lines, "127.0.0.1", "POST", "/v1/boards/" + beach + "/scores", 401));
    // A line break in a path stays inside its own line.
    EXPECT_TRUE(logged(lines, "127.0.0.1", "GET", "/v1/boards/\n{\"forged\":1}", 404));
    for (const json& line : lines) {
        EXPECT_TRUE(line["time"].is_string());
        EXPECT_TRUE(line["ms"].is_number());
    }
    // Looks for the first 16 digits rather than the whole secret, so that a shortened token in the
    // log is found as well.
    EXPECT_THAT(log, testing::Not(testing::HasSubstr(parseToken(token)->secret.substr(0, 16))));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Bearer")));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Logged")));
}

TEST_P(ApiTest, BrowsersReadAnswersOnlyForTheOriginsTheSettingsName)
{
    const std::string page = "https://racer.example.org";
    ServerConfig config = testConfig(database_.db());
    config.allowedOrigins = {page};
    RunningServer server(config);
    httplib::Client client("127.0.0.1", server.port());
    const std::string board = "/v1/boards/" + beach;
    // One request as a browser would send it. Status and readability are separate: a page that is
    // not named still gets its 200, but without the header that would let the browser show it the
    // answer, and a preflight can be refused with 403 while its answer stays readable.
    struct Case {
        const char* what;
        std::string method;
        std::string origin;
        /// For a preflight: the method and headers the page asks to send.
        std::string askedMethod;
        std::string askedHeaders;
        int status;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"a read from the named page", "GET", page, "", "", 200, true},
        {"a read from another page", "GET", "https://evil.example", "", "", 200, false},
        {"a read from a page on another port", "GET", page + ":8443", "", "", 200, false},
        {"a sign-in from the named page", "POST", page, "", "", 201, true},
        {"a submission's preflight", "OPTIONS", page, "POST", "authorization, content-type", 204,
         true},
        {"a rename's preflight", "OPTIONS", page, "PUT", "Content-Type,Authorization", 204, true},
        {"another page's preflight", "OPTIONS", "https://evil.example", "POST", "content-type", 403,
         false},
        {"a sign-out's preflight", "OPTIONS", page, "DELETE", "authorization", 204, true},
        {"a preflight for a method the API lacks", "OPTIONS", page, "PATCH", "", 403, true},
        {"a preflight for a header the API does not read", "OPTIONS", page, "POST", "x-admin", 403,
         true},
    };
    for (const Case& c : cases) {
        httplib::Headers headers = {{"Origin", c.origin}};
        // Only preflight rows name a method. Without these two headers the request is an ordinary
        // one that merely carries an Origin.
        if (!c.askedMethod.empty()) {
            headers.emplace("Access-Control-Request-Method", c.askedMethod);
            headers.emplace("Access-Control-Request-Headers", c.askedHeaders);
        }
        httplib::Result result = c.method == "GET" ? client.Get(board.c_str(), headers)
                                 : c.method == "POST"
                                     ? client.Post("/v1/players", headers, "{}", "application/json")
                                     : client.Options(scoresPath(beach).c_str(), headers);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what;
        EXPECT_EQ(result->get_header_value("Access-Control-Allow-Origin"),
                  c.readable ? c.origin : "")
            << c.what;
        // Expected on refused origins too. The answer depends on the Origin header, and a shared
        // cache not told so could hand one page the answer made for another.
        EXPECT_EQ(result->get_header_value("Vary"), "Origin") << c.what;
        EXPECT_EQ(result->has_header("Access-Control-Allow-Credentials"), false) << c.what;
        if (c.status == 204) {
            EXPECT_EQ(result->get_header_value("Access-Control-Allow-Methods"),
                      "GET, POST, PUT, DELETE");
            EXPECT_EQ(result->get_header_value("Access-Control-Allow-Headers"),
                      "Authorization, Content-Type");
        }
    }
    server.stop();

    // Without --allow-origin (the default) no page may read an answer, and preflights fail.
    const Reply read = api_.get(board, {}, {{"Origin", page}});
    EXPECT_EQ(read.status, 200);
    EXPECT_FALSE(read.headers.count("Access-Control-Allow-Origin"));
    // With no origin configured the answer is the same for any page, so there is nothing for a
    // cache to tell apart.
    EXPECT_FALSE(read.headers.count("Vary"));
    httplib::Client plain("127.0.0.1", server_.port());
    const httplib::Result asked = plain.Options(
        scoresPath(beach).c_str(),
        httplib::Headers{{"Origin", page}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->status, 403);
    EXPECT_FALSE(asked->has_header("Access-Control-Allow-Origin"));
}

// The metrics checked at the end are exact totals of the requests made at the start, so an added
// call to a counted route changes the expected numbers. Requests are grouped by route name, which
// keeps the set of labels fixed however many different paths are asked for.
TEST_P(ApiTest, LiveAnswersWithoutStorageAndMetricsCountRoutesOnTheirOwnListener)
{
    EXPECT_EQ(api_.get("/v1/health/live").body, (json{{"status", "live"}}));
    const json player = api_.signIn("Counted");
    for (int i = 1; i <= 3; ++i) {
        api_.post(scoresPath(beach), scoreBody(i), player["token"]);
    }
    api_.get("/v1/boards/" + beach);
    api_.get("/v1/boards/nope");
    api_.get("/no/such/path");
    // /metrics is not on the players' port.
    EXPECT_EQ(api_.get("/metrics").status, 404);
    ASSERT_NE(server_.metricsPort(), 0);
    EXPECT_NE(server_.metricsPort(), server_.port());
    // The metrics port has its own client; the API client stays on the players' port, where the
    // same path has just answered 404.
    httplib::Client scrape("127.0.0.1", server_.metricsPort());
    const auto metrics = scrape.Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    const std::string& text = metrics->body;
    EXPECT_THAT(text, testing::HasSubstr("banana_scores_requests_total{route=\"submit\","
                                         "status=\"200\"} 3\n"));
    EXPECT_THAT(text, testing::HasSubstr("banana_scores_requests_total{route=\"sign_in\","
                                         "status=\"201\"} 1\n"));
    EXPECT_THAT(text, testing::HasSubstr("banana_scores_requests_total{route=\"board\","
                                         "status=\"404\"} 1\n"));
    // The made-up path and /metrics asked of the players' port.
    EXPECT_THAT(text, testing::HasSubstr("banana_scores_requests_total{route=\"other\","
                                         "status=\"404\"} 2\n"));
    EXPECT_THAT(text, testing::HasSubstr("banana_scores_requests_total{route=\"live\","
                                         "status=\"200\"} 1\n"));
    // Histogram buckets are cumulative, so the one for +Inf holds all three submissions and agrees
    // with the count below it.
    EXPECT_THAT(text,
                testing::HasSubstr(
                    "banana_scores_request_seconds_bucket{route=\"submit\",le=\"+Inf\"} 3\n"));
    EXPECT_THAT(text,
                testing::HasSubstr("banana_scores_request_seconds_count{route=\"submit\"} 3"));
    EXPECT_THAT(text, testing::HasSubstr("# TYPE banana_scores_connections_open gauge"));
    EXPECT_THAT(text, testing::HasSubstr("banana_scores_requests_queued "));
    // No board id or made-up path becomes a label.
    EXPECT_THAT(text, testing::Not(testing::HasSubstr(beach)));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("nope")));
}

// Runs the whole suite once per listed backend; GetParam() in the fixture's constructor receives
// the value, and backendName supplies the suffix of the test's name. A new backend added to this
// list gets all of the tests above.
INSTANTIATE_TEST_SUITE_P(Backends, ApiTest,
                         testing::Values(Backend::Sqlite, Backend::Postgres,
                                         Backend::PostgresRedis),
                         backendName);

} // namespace
} // namespace scores::test
