/*
 * Checks the small pure pieces that the score server's requests rest on: token text, name and
 * score rules, the rate limiter's arithmetic and command-line parsing. The tests call these
 * functions directly, with no server, socket or database, and share no state, so they can run in
 * any order. Expected values are written out as literals, so a changed default, limit or text
 * format shows up here and has to be changed on purpose. Time is passed in rather than waited for.
 */
#include "scores/RateLimiter.hpp"
#include "scores/ScoreStore.hpp"
#include "scores/ServerConfig.hpp"
#include "scores/Token.hpp"
#include "scores/Validation.hpp"

#include <gtest/gtest.h>

#include <set>

namespace scores {
namespace {

TEST(Token, SecretsAre256RandomBitsAndHashToSha256)
{
    // The set exposes repeats: insert() reports false in its second member when the secret was
    // already drawn. 64 hex digits at 4 bits each make the 256 bits.
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string secret = randomSecret();
        EXPECT_EQ(secret.size(), 64u);
        EXPECT_TRUE(seen.insert(secret).second);
    }
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(constantTimeEquals("abcd", "abcd"));
    EXPECT_FALSE(constantTimeEquals("abcd", "abce"));
    // Inputs of different length must compare unequal, even when one is a prefix of the other.
    EXPECT_FALSE(constantTimeEquals("abcd", "abc"));
}

TEST(Token, OnlyTheExactFormIsRead)
{
    const std::string secret(64, 'f');
    const auto token = parseBearer("Bearer 42." + secret);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->player, 42);
    EXPECT_EQ(formatToken(*token), "42." + secret);
    // Each entry breaks one rule: 65 digits, 63 digits, a lower-case scheme, player 0, a player
    // that is no number, no player, no dot, a digit that is not hexadecimal, and a 20-digit player
    // too large for 64 bits.
    for (const std::string& bad :
         {"Bearer 42." + secret + "0", "Bearer 42." + secret.substr(1), "bearer 42." + secret,
          "Bearer 0." + secret, "Bearer x." + secret, "Bearer ." + secret, "Bearer 42" + secret,
          "Bearer 42." + std::string(64, 'g'), "Bearer 99999999999999999999." + secret}) {
        EXPECT_FALSE(parseBearer(bad)) << bad;
    }
}

TEST(Validation, NamesAreOneTo24PrintableCharacters)
{
    // nameProblem() gives a reason when it refuses a name and nothing when it accepts, so
    // EXPECT_FALSE here means the name is allowed.
    EXPECT_FALSE(nameProblem("B"));
    EXPECT_FALSE(nameProblem(std::string(24, 'x')));
    // Length is counted in characters, not bytes: in UTF-8 each ñ takes two bytes and the banana
    // four, so this accepted name is well over 24 bytes long.
    EXPECT_FALSE(nameProblem("ñññññññññññññññññññññññ🍌"));
    EXPECT_FALSE(nameProblem("'; DROP TABLE players;--"));
    EXPECT_TRUE(nameProblem(""));
    EXPECT_TRUE(nameProblem(std::string(25, 'x')));
    EXPECT_TRUE(nameProblem("a\tb"));
    EXPECT_TRUE(nameProblem("a\xed\xa0\x80"));     // a surrogate half
    EXPECT_TRUE(nameProblem("a\xf4\x90\x80\x80")); // past U+10FFFF
    EXPECT_TRUE(nameProblem("\xc2\x85"));          // next line, a C1 control
    EXPECT_TRUE(nameProblem("a>b"));
    EXPECT_EQ(nameProblem("\xf0\x93\x80\x80"), // an Egyptian hieroglyph
              "name has a character outside the accepted scripts");
    // The number shown is the index plus 1000, so indices 0 to 8999 give exactly the four-digit
    // names 1000 to 9999.
    EXPECT_EQ(defaultName(0), "Banana 1000");
    EXPECT_EQ(defaultName(8999), "Banana 9999");
    EXPECT_TRUE(scoreInRange(1));
    EXPECT_TRUE(scoreInRange(1'000'000));
    EXPECT_FALSE(scoreInRange(0));
    EXPECT_FALSE(scoreInRange(1'000'001));
}

TEST(Validation, LapBoardsAreToldByTheirIdAndKeepShorterLapsHigher)
{
    // A lap board is "lapTrack" followed by one or more digits and nothing else; a near miss falls
    // back to an ordinary score board, where higher is better.
    const struct {
        const char* board;
        BoardKind kind;
    } cases[] = {{"lapTrack0", BoardKind::lap},    {"lapTrack2", BoardKind::lap},
                 {"lapTrack12", BoardKind::lap},   {"lapTrack", BoardKind::score},
                 {"lapTrackX", BoardKind::score},  {"lapTrack1a", BoardKind::score},
                 {"xlapTrack1", BoardKind::score}, {"CgkIbananaBeach1", BoardKind::score}};
    for (const auto& c : cases) {
        EXPECT_EQ(boardKind(c.board), c.kind) << c.board;
    }
    // Within the range a shorter lap is kept higher and every value maps back to itself.
    for (const std::int64_t ms : {minScore, std::int64_t{41250}, maxScore}) {
        // The stored form must itself pass the range check, so both ends of the range are tried
        // along with a typical lap of 41.25 seconds.
        EXPECT_TRUE(scoreInRange(storedScore("lapTrack0", ms))) << ms;
        EXPECT_EQ(shownScore("lapTrack0", storedScore("lapTrack0", ms)), ms);
        EXPECT_EQ(storedScore("CgkIbananaBeach1", ms), ms);
    }
    EXPECT_GT(storedScore("lapTrack0", 41249), storedScore("lapTrack0", 41250));
}

TEST(RateLimiter, AllowsTheBurstThenTheRate)
{
    // Two tokens a second with a burst of three: three calls pass at once and the fourth is
    // refused, while "b" has its own allowance.
    RateLimiter limiter({2, 3});
    const auto start = RateLimiter::Clock::now();
    EXPECT_TRUE(limiter.allow("a", start));
    EXPECT_TRUE(limiter.allow("a", start));
    EXPECT_TRUE(limiter.allow("a", start));
    EXPECT_FALSE(limiter.allow("a", start));
    EXPECT_TRUE(limiter.allow("b", start));
    // After 400 ms only 0.8 of a token is back, so the call is refused; at 600 ms it is 1.2 and
    // passes. That also shows a refused call costs nothing, or the second would fall short.
    EXPECT_FALSE(limiter.allow("a", start + std::chrono::milliseconds(400)));
    EXPECT_TRUE(limiter.allow("a", start + std::chrono::milliseconds(600)));
    // A token takes half a second at this rate, but the wait is given in whole seconds, so it must
    // not come out as 0.
    EXPECT_EQ(limiter.retryAfterSeconds(), 1);
}

TEST(ServerConfig, DefaultsAndOptions)
{
    // std::get throws if the parser returned a HelpRequest instead, which fails the test.
    const auto defaults = std::get<ServerConfig>(parseCommandLine({}));
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_EQ(defaults.port, 8080);
    EXPECT_EQ(defaults.boards, allDefaultBoards());
    EXPECT_EQ(defaults.db, "banana-racer-scores.sqlite3");
    EXPECT_EQ(defaults.tokenLifetime, std::chrono::hours(24 * 90));
    EXPECT_EQ(defaults.headerTimeout, std::chrono::seconds(5));
    EXPECT_EQ(defaults.bodyTimeout, std::chrono::seconds(10));
    EXPECT_EQ(defaults.connectionsPerAddress, 64);

    // The lifetime is given in days and the timeouts in seconds, where a fraction counts: 2.5
    // becomes 2500 ms.
    const auto front = std::get<ServerConfig>(parseCommandLine(
        {"--token-lifetime", "7", "--header-timeout", "2.5", "--body-timeout", "4",
         "--idle-timeout", "60", "--connections-per-address", "16", "--max-connections", "900"}));
    EXPECT_EQ(front.tokenLifetime, std::chrono::hours(24 * 7));
    EXPECT_EQ(front.headerTimeout, std::chrono::milliseconds(2500));
    EXPECT_EQ(front.bodyTimeout, std::chrono::seconds(4));
    EXPECT_EQ(front.idleTimeout, std::chrono::seconds(60));
    EXPECT_EQ(front.connectionsPerAddress, 16);
    EXPECT_EQ(front.maxConnections, 900);

    // The brackets that part an IPv6 address from its port are dropped from the host. --boards
    // replaces the default list, while a repeated --allow-origin adds to its list in the order
    // given.
    const auto set = std::get<ServerConfig>(parseCommandLine(
        {"--db", "postgresql:///x", "--listen", "[::1]:9000", "--trusted-proxy", "10.0.0.1",
         "--address-rate", "500", "--address-burst", "1000", "--boards", "a,b", "--quiet",
         "--allow-origin", "https://racer.example.org", "--allow-origin", "http://[::1]:8000"}));
    EXPECT_EQ(set.db, "postgresql:///x");
    EXPECT_TRUE(isPostgresUrl(set.db));
    EXPECT_EQ(set.host, "::1");
    EXPECT_EQ(set.port, 9000);
    EXPECT_EQ(set.trustedProxies, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(set.addressLimit.perSecond, 500);
    EXPECT_EQ(set.addressLimit.burst, 1000);
    EXPECT_EQ(set.boards, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(set.requestLog);
    EXPECT_TRUE(defaults.allowedOrigins.empty()) << "no page may call the API unless named";
    EXPECT_EQ(set.allowedOrigins,
              (std::vector<std::string>{"https://racer.example.org", "http://[::1]:8000"}));
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseCommandLine({"--help"})));

    // An origin is http or https, a host and perhaps a port, so a wildcard, a missing scheme, a
    // path or even a closing slash is refused. Other entries cover a missing value, an unknown
    // flag, a port above 65535, an empty board name and a certificate given alone.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--listen", "8080"},
                                               {"--listen", "h:99999"},
                                               {"--cert", "c.pem"},
                                               {"--token-rate", "-1"},
                                               {"--token-rate", "fast"},
                                               {"--boards", "a,,b"},
                                               {"--threads"},
                                               {"--token-lifetime", "0"},
                                               {"--header-timeout", "0"},
                                               {"--connections-per-address", "x"},
                                               {"--what"},
                                               {"--allow-origin", "*"},
                                               {"--allow-origin", "racer.example.org"},
                                               {"--allow-origin", "https://racer.example.org/"},
                                               {"--allow-origin", "https://a.example/page"},
                                               {"--allow-origin", "ftp://a.example"},
                                               {"--allow-origin", "https://a.example:"},
                                               {"--allow-origin", "https://[zz]"},
                                               {"--allow-origin", "https://"}}) {
        EXPECT_THROW(parseCommandLine(bad), std::invalid_argument) << bad[0];
    }
}

} // namespace
} // namespace scores
