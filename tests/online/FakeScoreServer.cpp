/*
 * Runs a small HTTP server on a thread of its own and sends every route through one handler. The
 * handler records the request, then refuses an expired token, then gives the answer a test has
 * set, and only then falls back to the default one. Pool threads and the test's thread share these
 * records, so a mutex guards them. The pump function at the end is the client's side: it drives
 * the game services until a condition holds or time runs out.
 */
#include "FakeScoreServer.hpp"

#include <nlohmann/json.hpp>

namespace onlinetest {

using nlohmann::json;

// The same number always gives the same token, so tests can work out what to expect.
std::string FakeScoreServer::token(int player)
{
    return std::to_string(player) + "." + std::string(64, 'a');
}

FakeScoreServer::FakeScoreServer()
{
    server_.Post("/v1/players", [this](const auto& q, auto& r) { handle(signIn, q, r); });
    server_.Get("/v1/players/me", [this](const auto& q, auto& r) { handle(me, q, r); });
    server_.Put("/v1/players/me", [this](const auto& q, auto& r) { handle(rename, q, r); });
    server_.Delete("/v1/players/me/token",
                   [this](const auto& q, auto& r) { handle(revoke, q, r); });
    // The pattern captures the board's id for the handler, while the route name passed on is the
    // same for every board. An answer set for this route therefore applies to all boards.
    server_.Post(R"(/v1/boards/([^/]+)/scores)",
                 [this](const auto& q, auto& r) { handle(submit, q, r); });
    server_.Get(R"(/v1/boards/([^/]+))", [this](const auto& q, auto& r) { handle(board, q, r); });
    server_.Put(R"(/v1/boards/([^/]+)/ghost)",
                [this](const auto& q, auto& r) { handle(ghost, q, r); });
    // A held request blocks its worker until the end, so the pool must be larger than the number
    // of requests a test holds at once.
    server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Binding happens before the thread starts, so the port is known when the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) {
        std::this_thread::yield();
    }
}

FakeScoreServer::~FakeScoreServer()
{
    {
        // Set under the lock so that no held handler misses it between its check and its sleep.
        // Waking them comes before the join, which would otherwise wait for them.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
}

void FakeScoreServer::answer(const std::string& route, Answer how)
{
    std::lock_guard lock(mutex_);
    answers_[route] = std::move(how);
}

void FakeScoreServer::answerNormally()
{
    std::lock_guard lock(mutex_);
    // Drops only the set answers; expired tokens stay expired and player numbers go on counting.
    answers_.clear();
}

void FakeScoreServer::expire(const std::string& token)
{
    std::lock_guard lock(mutex_);
    expired_.insert(token);
}

std::vector<std::string> FakeScoreServer::seen()
{
    std::lock_guard lock(mutex_);
    return seen_;
}

std::string FakeScoreServer::lastBody(const std::string& route)
{
    std::lock_guard lock(mutex_);
    const auto found = lastBodies_.find(route);
    return found != lastBodies_.end() ? found->second : std::string();
}

void FakeScoreServer::handle(const std::string& route, const httplib::Request& request,
                             httplib::Response& response)
{
    const std::string auth = request.get_header_value("Authorization");
    const std::string bearer = "Bearer ";
    const std::string token = auth.rfind(bearer, 0) == 0 ? auth.substr(bearer.size()) : "-";
    std::unique_lock lock(mutex_);
    // Recorded before any refusal, so rejected and held requests show up too.
    seen_.push_back(route + " " + token);
    lastBodies_[route] = request.body;
    // Sign-in is exempt because it is the way back for a client whose token has lapsed.
    if (route != signIn && expired_.count(token) > 0) {
        response.status = 401;
        response.set_content(R"({"error":"unknown token"})", "application/json");
        return;
    }
    // With an answer set for this route, such as a 503, the token stays valid.
    if (route == revoke && answers_.count(route) == 0) {
        expired_.insert(token);
    }
    // Only default sign-ins use up a number: the first gives 7, the next 8.
    const int player = route == signIn && answers_.count(route) == 0 ? nextPlayer_++ : 7;
    const auto it = answers_.find(route);
    if (it != answers_.end()) {
        // Copied, because the wait below releases the lock and the map may change meanwhile.
        const Answer how = it->second;
        if (how.hold) {
            released_.wait_for(lock, std::chrono::seconds(60), [this] { return stopping_; });
            return;
        }
        response.status = how.status;
        response.set_content(how.body, "application/json");
        return;
    }
    lock.unlock();
    // As the real server answers.
    const std::string boardId = request.matches.size() > 1 ? request.matches[1].str() : "";
    json body;
    if (route == signIn) {
        response.status = 201;
        body = {{"name", "Banana 000" + std::to_string(player % 10)},
                {"player", player},
                {"token", FakeScoreServer::token(player)}};
    } else if (route == me) {
        body = {{"name", "Banana 0007"}, {"player", 7}};
    } else if (route == rename) {
        body = json::parse(request.body, nullptr, false);
        body["player"] = 7;
    } else if (route == submit) {
        const json sent = json::parse(request.body, nullptr, false);
        // Board and score are echoed from the request, so the client can compare them with what it
        // sent.
        body = {{"board", boardId}, {"improved", true}, {"score", sent.value("score", 0)}};
    } else if (route == board) {
        body = {{"board", boardId},
                {"entries", {{{"name", "Rival"}, {"player", 1}, {"rank", 1}, {"score", 30}}}},
                {"limit", 3},
                {"me", nullptr},
                {"offset", 0},
                {"total", 1}};
    } else if (route == ghost) {
        body = {{"board", boardId}};
    } else if (route == revoke) {
        response.status = 204;
        return;
    }
    response.set_content(body.dump(), "application/json");
}

bool pumpUntil(platform::GameServices& services, const std::function<bool()>& done,
               std::chrono::milliseconds limit)
{
    std::mutex mutex;
    std::condition_variable signal;
    bool signalled = false;
    services.setResultSignal([&] {
        std::lock_guard lock(mutex);
        signalled = true;
        signal.notify_all();
    });
    const auto until = std::chrono::steady_clock::now() + limit;
    bool held = false;
    for (;;) {
        services.pump();
        if (done()) {
            held = true;
            break;
        }
        std::unique_lock lock(mutex);
        // The flag remembers a signal that came between the pump and this wait, so it isn't lost.
        if (!signal.wait_until(lock, until, [&] { return signalled; })) {
            break;
        }
        signalled = false;
    }
    // The callback refers to locals of this function, so it must be removed before they go.
    services.setResultSignal({});
    return held;
}

} // namespace onlinetest
