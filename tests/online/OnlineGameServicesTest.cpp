// The online provider against a score server on this machine that answers as the test says:
// hostile answers are failed requests (never an exception), requests run side by side under one
// deadline each, and a stalled server times out.
#include "FakeScoreServer.hpp"

#include "devices/sqlite/ServicesStore.hpp"
#include "online/OnlineGameServices.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

namespace {

using onlinetest::FakeScoreServer;
using platform::BoardPage;
using platform::OnlineGameServices;
using platform::ServicesStore;
using Clock = std::chrono::steady_clock;

// Some of the JSON bodies below spell this id out again, so the two must change together.
constexpr const char* beach = "CgkIbananaBeach1";

/// No keyring in tests: the token is kept in the file.
class NoKeyring final : public platform::TokenKeyring {
  public:
    bool available() override { return false; }
    std::optional<std::string> load(const std::string&) override { return std::nullopt; }
    bool save(const std::string&, const std::string&) override { return false; }
    bool erase(const std::string&) override { return true; }
};

/// A provider on a fresh store in memory, talking to `url`.
struct Client {
    // A kept token makes the client a returning player; without one it starts as nobody.
    explicit Client(const std::string& url, const std::string& keptToken = "")
        : store(ServicesStore::inMemory())
    {
        if (!keptToken.empty()) {
            // Both settings go in before the provider is built, so it finds them from its start.
            // The key includes the server's address, and the tests below read the token back under
            // the same key.
            store->setSetting("onlineToken " + url, keptToken);
            store->setSetting(ServicesStore::displayNameKey, "Banana 0007");
        }
        services = std::make_unique<OnlineGameServices>(*store, url, std::make_unique<NoKeyring>());
    }
    /// The result of one call that answers with a bool.
    std::optional<bool>
    result(const std::function<void(platform::GameServices::ResultCallback)>& call)
    {
        // Stays empty until the callback runs. A call that never answers therefore returns no
        // value, which equals neither true nor false and fails either expectation.
        std::optional<bool> got;
        call([&got](bool ok) { got = ok; });
        onlinetest::pumpUntil(*services, [&] { return got.has_value(); });
        return got;
    }
    std::optional<bool> signIn()
    {
        return result([this](auto done) { services->signIn(std::move(done)); });
    }
    std::optional<bool> report(std::int64_t score)
    {
        return result([this, score](auto done) { services->reportScore(score, beach, done); });
    }
    std::optional<bool> rename(const std::string& name)
    {
        return result([this, name](auto done) { services->setDisplayName(name, done); });
    }
    std::optional<bool> read()
    {
        // Written out here because this callback also brings a page; only its success flag is
        // kept.
        std::optional<bool> got;
        services->readBoard(beach, 3, [&got](bool ok, BoardPage) { got = ok; });
        onlinetest::pumpUntil(*services, [&] { return got.has_value(); });
        return got;
    }

    // Declared before the provider, which works on a reference to it: members are destroyed in
    // reverse order, so the store outlives its user.
    std::unique_ptr<ServicesStore> store;
    std::unique_ptr<OnlineGameServices> services;
};

/// What the game asks of the server in one case.
enum class Ask { SignIn, CheckToken, Report, ReadBoard, Rename };

std::string askName(Ask ask)
{
    switch (ask) {
    case Ask::SignIn:
        return "SignIn";
    case Ask::CheckToken:
        return "CheckToken";
    case Ask::Report:
        return "Report";
    case Ask::ReadBoard:
        return "ReadBoard";
    case Ask::Rename:
        // Leaves the switch for the return below it. Without a default label the compiler can
        // still warn when a new value is not handled.
        break;
    }
    return "Rename";
}

// Gives the key under which the fake server looks up a set answer, so a hostile answer reaches
// just the request under test.
const char* routeOf(Ask ask)
{
    switch (ask) {
    case Ask::SignIn:
        return FakeScoreServer::signIn;
    case Ask::CheckToken:
        return FakeScoreServer::me;
    case Ask::Report:
        return FakeScoreServer::submit;
    case Ask::ReadBoard:
        return FakeScoreServer::board;
    case Ask::Rename:
        break;
    }
    return FakeScoreServer::rename;
}

// A depth of 3 gives "[[[]]]": valid JSON whose only oddity is how deep it goes.
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Builds a page that is well formed throughout, with ranks counting from 1 and a total that
// matches. When it is refused as a board page, the number of entries is the reason.
std::string manyEntries(int count, const std::string& name = "Rival")
{
    std::string entries;
    for (int i = 0; i < count; ++i) {
        entries += (i > 0 ? "," : "") + std::string("{\"name\":\"") + name +
                   "\",\"player\":1,\"rank\":" + std::to_string(i + 1) + ",\"score\":30}";
    }
    return "{\"board\":\"" + std::string(beach) + "\",\"entries\":[" + entries +
           "],\"me\":null,\"total\":" + std::to_string(count) + "}";
}

struct Hostile {
    const char* name;
    int status;
    std::string body;
};

/// Answers no route should be taken for: each is the answer's status (the one that route gives
/// on success) and a body that is not what it promises.
std::vector<Hostile> hostileAnswers(Ask ask)
{
    // The status is that of a success, so the client has to find the fault in the body.
    const int ok = ask == Ask::SignIn ? 201 : 200;
    const std::string token = FakeScoreServer::token();
    // These ten go to every route. The deep nesting is meant for a parser that would recurse once
    // per bracket, and 18446744073709551616 is one more than the largest unsigned 64-bit number,
    // while 1e400 is beyond the range of a double.
    std::vector<Hostile> cases{
        {"EmptyBody", ok, ""},
        {"NotJson", ok, "<html>you must log in to this network</html>"},
        {"EmptyObject", ok, "{}"},
        {"AnArray", ok, "[]"},
        {"Null", ok, "null"},
        {"WrongTypes", ok,
         R"({"token":7,"name":["x"],"player":"7","board":1,"score":"12","entries":"many",)"
         R"("me":5,"total":"x"})"},
        {"DeepNesting", ok, "{\"entries\":" + nested(100000) + ",\"name\":" + nested(50) + "}"},
        {"LongStrings", ok,
         "{\"name\":\"" + std::string(100000, 'x') + "\",\"token\":\"7." +
             std::string(100000, 'a') + "\",\"board\":\"" + std::string(100000, 'b') + "\"}"},
        {"HugeBody", ok, manyEntries(4000)},
        {"NumbersPast64Bits", ok,
         R"({"board":"CgkIbananaBeach1","score":1e400,"player":18446744073709551616,)"
         R"("entries":[{"name":"A","rank":18446744073709551616,"score":1}],"total":1e400})"},
    };
    // The cases added here are closer to a good answer: mostly a single field is missing or wrong,
    // so a general check of the shape would not be enough.
    switch (ask) {
    case Ask::SignIn:
        cases.push_back({"SignInWithoutName", ok, R"({"player":7,"token":")" + token + "\"}"});
        cases.push_back({"SignInWithoutToken", ok, R"({"name":"Banana 0007","player":7})"});
        // In the raw string these are JSON escapes, which parsing turns into a real line break.
        // The token is later sent inside a request header, where the break would begin a second
        // header.
        cases.push_back({"TokenCarryingAHeader", ok,
                         R"({"name":"Banana 0007","token":"7.aa\r\nX-Player: 1"})"});
        // The token is well formed here, so the name alone must be enough to refuse the whole
        // sign-in.
        cases.push_back(
            {"NameNoPlayerCouldHave", ok, R"({"name":"<script>","token":")" + token + "\"}"});
        break;
    case Ask::CheckToken:
    case Ask::Rename:
        cases.push_back({"PlayerWithoutName", ok, R"({"player":7})"});
        cases.push_back({"NameTooLong", ok, "{\"name\":\"" + std::string(25, 'n') + "\"}"});
        break;
    case Ask::Report:
        cases.push_back({"SubmitWithoutScore", ok, R"({"board":"CgkIbananaBeach1"})"});
        // The score is the one that was sent, but the answer names another board, so it doesn't
        // confirm this report.
        cases.push_back({"SubmitToAnotherBoard", ok, R"({"board":"CgkIother","score":12})"});
        cases.push_back({"FractionalScore", ok, R"({"board":"CgkIbananaBeach1","score":12.5})"});
        break;
    case Ask::ReadBoard:
        // The page is sound, but the client asks for 3 entries and gets 200.
        cases.push_back({"MoreEntriesThanAsked", ok, manyEntries(200)});
        cases.push_back({"EntryWithoutScore", ok,
                         R"({"entries":[{"name":"A","player":1,"rank":1}],"total":1})"});
        cases.push_back({"RankZero", ok,
                         R"({"entries":[{"name":"A","player":1,"rank":0,"score":3}],"total":1})"});
        cases.push_back({"OwnEntryNotAnEntry", ok, R"({"entries":[],"me":"first","total":0})"});
        cases.push_back({"NegativeTotal", ok, R"({"entries":[],"me":null,"total":-1})"});
        // The doubled backslash leaves a JSON escape in the body, so the control character only
        // appears once the name has been parsed.
        cases.push_back({"EntryNamedWithAControlCharacter", ok,
                         "{\"entries\":[{\"name\":\"A\\u0007\",\"rank\":1,\"score\":3}]}"});
        break;
    }
    return cases;
}

struct HostileCase {
    Ask ask;
    Hostile answer;
};

// Joins each request with its own list of answers: ten common ones for each of the five, plus 4,
// 2, 3, 6 and 2 of their own, 67 cases in all.
std::vector<HostileCase> everyHostileCase()
{
    std::vector<HostileCase> all;
    for (const Ask ask : {Ask::SignIn, Ask::CheckToken, Ask::Report, Ask::ReadBoard, Ask::Rename}) {
        for (Hostile& hostile : hostileAnswers(ask)) {
            all.push_back({ask, std::move(hostile)});
        }
    }
    return all;
}

class HostileAnswer : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileAnswer, IsAFailedRequestAndTheClientGoesOn)
{
    const HostileCase& c = GetParam();
    FakeScoreServer server;
    // Signing in and checking a token are the same call on the client. What decides the route is
    // whether a token was kept, so only the check starts with one.
    Client client(server.url(), c.ask == Ask::CheckToken ? FakeScoreServer::token() : "");
    // Reports and renames need a player, who must be signed in before the hostile answer is set.
    // Reading a board needs nobody.
    if (c.ask == Ask::Report || c.ask == Ask::Rename) {
        ASSERT_EQ(client.signIn(), true);
    }
    // Asked twice below, first with the hostile answer and then with a normal one, so both rounds
    // make exactly the same call.
    const auto ask = [&] {
        switch (c.ask) {
        case Ask::SignIn:
        case Ask::CheckToken:
            return client.signIn();
        case Ask::Report:
            return client.report(12);
        case Ask::ReadBoard:
            return client.read();
        case Ask::Rename:
            break;
        }
        return client.rename("Peel Driver");
    };
    server.answer(routeOf(c.ask), {c.answer.status, c.answer.body});
    // False means that the request came to an end and failed. A callback that never ran would give
    // no value and fail here too.
    EXPECT_EQ(ask(), false) << "taken as an answer";
    if (c.ask == Ask::SignIn) {
        EXPECT_FALSE(client.services->isSignedIn());
        // An unset key reads as an empty string, so this shows that nothing was written.
        EXPECT_EQ(client.store->setting("onlineToken " + server.url()), "") << "a token kept";
    }
    EXPECT_NE(client.services->displayName(), "<script>");
    // The next sound answer is taken as ever.
    server.answerNormally();
    // Succeeding with the same client shows that the bad answer left nothing behind that blocks
    // later requests.
    EXPECT_EQ(ask(), true);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileAnswer, ::testing::ValuesIn(everyHostileCase()),
                         [](const ::testing::TestParamInfo<HostileCase>& param) {
                             // Gives names such as SignIn_EmptyBody. The request is part of the
                             // name because the common cases repeat for every route, and test
                             // names must be unique.
                             return askName(param.param.ask) + "_" + param.param.answer.name;
                         });

TEST(OnlineRequests, ABestLapGoesToItsTracksLapBoard)
{
    FakeScoreServer server;
    Client client(server.url());
    ASSERT_EQ(client.signIn(), true);
    const std::string board = platform::lapBoardId(1);
    const auto sent = client.result(
        [&](auto done) { client.services->reportScore(13416, board, std::move(done)); });
    // The fake answers with the board of the path and the score of the body, as the server does.
    EXPECT_EQ(sent, true);
    // Compares the whole object, so any further field in the body would fail the test.
    EXPECT_EQ(nlohmann::json::parse(server.lastBody(FakeScoreServer::submit)),
              (nlohmann::json{{"score", 13416}}));

    // Its ghost goes as the game's text in a body of its own; a board of levels takes none.
    const std::string ghost = "ghost1 13416 1 0a1bfff002c4";
    EXPECT_EQ(client.result(
                  [&](auto done) { client.services->sendLapGhost(board, ghost, std::move(done)); }),
              true);
    EXPECT_EQ(nlohmann::json::parse(server.lastBody(FakeScoreServer::ghost)),
              (nlohmann::json{{"ghost", ghost}}));
    // From here on the server refuses the ghost as too large, and the caller must hear of it as a
    // plain failure.
    server.answer(FakeScoreServer::ghost, {413, R"({"error":"body too large"})"});
    EXPECT_EQ(client.result(
                  [&](auto done) { client.services->sendLapGhost(board, ghost, std::move(done)); }),
              false);
    EXPECT_EQ(client.result(
                  [&](auto done) { client.services->sendLapGhost(beach, ghost, std::move(done)); }),
              false);
    const auto seen = server.seen();
    // Entries start with the route, so a prefix finds the score reports whatever their token. Just
    // one means that none of the ghosts went out as a score.
    EXPECT_EQ(std::count_if(
                  seen.begin(), seen.end(),
                  [](const std::string& s) { return s.rfind(FakeScoreServer::submit, 0) == 0; }),
              1);
}

TEST(OnlineRequests, FiveReportsToAServerThatHoldsThemAllFailTogetherWithinSixSeconds)
{
    FakeScoreServer server;
    Client client(server.url());
    ASSERT_EQ(client.signIn(), true);
    // The third value holds the request: the server takes it and never answers, so only the
    // client's own deadline can end it.
    server.answer(FakeScoreServer::submit, {200, "", true});
    server.answer(FakeScoreServer::board, {200, "", true});

    const auto start = Clock::now();
    std::vector<bool> results;
    for (int i = 0; i < 5; ++i) {
        client.services->reportScore(i + 1, beach, [&results](bool ok) { results.push_back(ok); });
    }
    // This limit is far above the six seconds checked below, so requests run one after another are
    // more likely to show up as a measured time than as a pump that gave up.
    ASSERT_TRUE(onlinetest::pumpUntil(
        *client.services, [&] { return results.size() == 5; }, std::chrono::seconds(30)));
    const auto reports = Clock::now() - start;
    EXPECT_EQ(results, std::vector<bool>(5, false));
    EXPECT_LT(reports, std::chrono::seconds(6)) << "one after another";
    // The lower bound shows that the reports really waited for their deadline and weren't refused
    // at once. The 100 ms allow for small differences in timing.
    EXPECT_GE(reports, std::chrono::seconds(OnlineGameServices::requestSeconds) -
                           std::chrono::milliseconds(100));

    // The five boards the display reads: together too.
    const auto readsStart = Clock::now();
    int reads = 0;
    for (int i = 0; i < 5; ++i) {
        // A failure adds 1 and a success 100, so a total of exactly 5 can only mean five failures.
        client.services->readBoard(beach, 3,
                                   [&reads](bool ok, BoardPage) { reads += ok ? 100 : 1; });
    }
    ASSERT_TRUE(onlinetest::pumpUntil(
        *client.services, [&] { return reads >= 5; }, std::chrono::seconds(30)));
    EXPECT_EQ(reads, 5);
    EXPECT_LT(Clock::now() - readsStart, std::chrono::seconds(6));
}

/// A server on 127.0.0.1 that accepts and then sends one byte of an answer every half second,
/// for as long as the other end listens.
class DribblingServer {
  public:
    DribblingServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the system choose a free one;
        // getsockname then reads back which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        // Listening starts before the thread does, so a client can connect as soon as the
        // constructor returns, even if nothing accepts yet.
        listen(listener_, 16);
        socklen_t length = sizeof(address);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~DribblingServer()
    {
        // The flag comes first so that the sending loop sees it. The shutdown then wakes a thread
        // still blocked in accept, on Linux, since the join would otherwise wait for a client that
        // never comes.
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    DribblingServer(const DribblingServer&) = delete;
    DribblingServer& operator=(const DribblingServer&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    // Serves a single connection and then ends, which is enough for the one request of its test.
    void serve()
    {
        const int peer = accept(listener_, nullptr, nullptr);
        // Reached when the listener is shut down before anyone has connected.
        if (peer < 0) {
            return;
        }
        // At two bytes a second the promised 100000 bytes would take more than 13 hours. The
        // answer never stalls and never ends, so a limit on the wait for the next byte would not
        // stop it.
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, ' ');
        std::mutex mutex;
        std::condition_variable never;
        for (std::size_t i = 0; i < answer.size() && !stopping_; ++i) {
            // The flag turns writing to a closed connection into an error. Without it the signal
            // would end the whole test program as soon as the client hangs up.
            if (send(peer, answer.data() + i, 1, MSG_NOSIGNAL) != 1) {
                break;
            }
            std::unique_lock lock(mutex);
            // Nothing notifies this condition, so it serves as a pause of half a second that is
            // skipped once the server is stopping.
            never.wait_for(lock, std::chrono::milliseconds(500),
                           [this] { return stopping_.load(); });
        }
        close(peer);
    }

    int listener_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it on the test's thread while the serving thread reads
    // it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

TEST(OnlineRequests, AServerThatSendsAByteEveryHalfSecondTimesOut)
{
    DribblingServer server;
    Client client(server.url());
    const auto start = Clock::now();
    EXPECT_EQ(client.read(), false);
    // Holds only if the deadline covers the request as a whole and doesn't start again with each
    // byte.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(6));
}

// Counts exact matches, so the line must hold the route and the token, or "-" for a request
// without one.
std::size_t countOf(const std::vector<std::string>& seen, const std::string& line)
{
    return static_cast<std::size_t>(std::count(seen.begin(), seen.end(), line));
}

TEST(OnlineTokens, AnExpiredTokenMakesTheClientSignInAfreshAsANewPlayer)
{
    FakeScoreServer server;
    // Number 3 lies below the 7 at which the fake server starts counting, so the old token can't
    // equal a newly issued one.
    const std::string old = FakeScoreServer::token(3);
    Client client(server.url(), old);
    server.expire(old);
    // Player 3's token has lapsed after long disuse: the server answers 401 as for an unknown one.
    EXPECT_EQ(client.signIn(), true);
    const auto seen = server.seen();
    // One sign-in call leads to three requests: the check with the old token, which gets 401, a
    // sign-in without a token, and a check with the new one.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::string(FakeScoreServer::me) + " " + old);
    EXPECT_EQ(seen[1], std::string(FakeScoreServer::signIn) + " -");
    EXPECT_EQ(seen[2].rfind(std::string(FakeScoreServer::me) + " ", 0), 0u);
    EXPECT_NE(seen[2], seen[0]) << "asked again with the new token";
    // The new token has replaced the old one in the store, so the next start would use it.
    EXPECT_EQ(client.store->setting("onlineToken " + server.url()), FakeScoreServer::token(7));
    EXPECT_EQ(client.report(12), true);

    // Lapsed again between two requests: the report signs in afresh once and is sent again.
    server.expire(client.store->setting("onlineToken " + server.url()));
    // The caller sees one successful report, although it was refused, led to a sign-in and was
    // sent a second time.
    EXPECT_EQ(client.report(13), true);
    // One sign-in for each lapse: a retry that signed in more than once would raise the count.
    EXPECT_EQ(countOf(server.seen(), std::string(FakeScoreServer::signIn) + " -"), 2u);
}

TEST(OnlineSignOut, RevokesTheTokenForgetsItHereAndTheNextSignInIsANewPlayer)
{
    FakeScoreServer server;
    Client client(server.url());
    ASSERT_EQ(client.signIn(), true);
    // Read before signing out, because the store has forgotten it afterwards and the check of the
    // revoke request needs it.
    const std::string token = client.store->setting("onlineToken " + server.url());
    ASSERT_EQ(token, FakeScoreServer::token(7));
    EXPECT_TRUE(client.services->canSignOut());

    EXPECT_EQ(client.result([&](auto done) { client.services->signOut(std::move(done)); }), true);
    // The request must still carry the token, since that is how the server learns which one to
    // end.
    EXPECT_EQ(countOf(server.seen(), std::string(FakeScoreServer::revoke) + " " + token), 1u);
    EXPECT_EQ(client.store->setting("onlineToken " + server.url()), "");
    EXPECT_EQ(client.store->setting(ServicesStore::displayNameKey), "");
    EXPECT_EQ(client.services->displayName(), "");
    EXPECT_FALSE(client.services->isSignedIn());
    EXPECT_EQ(client.report(12), false) << "nobody is signed in";
    EXPECT_EQ(client.read(), true) << "the boards are still there to read, without a token";
    // The last request seen is the board read, and it went out without the old token.
    EXPECT_EQ(server.seen().back(), std::string(FakeScoreServer::board) + " -");

    // The next sign-in is a new player; the old token stays dead on the server.
    EXPECT_EQ(client.signIn(), true);
    // The fake server numbers its players in order, so 8 proves a second sign-in and not a return
    // of player 7.
    EXPECT_EQ(client.store->setting("onlineToken " + server.url()), FakeScoreServer::token(8));
}

TEST(OnlineSignOut, AServerThatCannotBeToldStillLeavesNoTokenHere)
{
    FakeScoreServer server;
    Client client(server.url());
    ASSERT_EQ(client.signIn(), true);
    // With this answer set, the fake server doesn't expire the token either, so it remains valid
    // there.
    server.answer(FakeScoreServer::revoke, {503, R"({"error":"storage unavailable"})"});
    // The caller is told that revoking failed, yet the token is forgotten on this side all the
    // same.
    EXPECT_EQ(client.result([&](auto done) { client.services->signOut(std::move(done)); }), false);
    EXPECT_EQ(client.store->setting("onlineToken " + server.url()), "");
    EXPECT_FALSE(client.services->isSignedIn());
    // Signed out, a report signs nobody in behind the player's back.
    server.answerNormally();
    // The server would accept a report again, so the failure can only come from the client being
    // signed out.
    EXPECT_EQ(client.report(3), false);
    // The single sign-in is the one at the start of the test. Compare the lapsed token above,
    // where a report does sign in again by itself.
    EXPECT_EQ(countOf(server.seen(), std::string(FakeScoreServer::signIn) + " -"), 1u);
}

} // namespace
