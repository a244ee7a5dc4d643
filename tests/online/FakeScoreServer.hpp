#pragma once

#include "engine/services/GameServices.hpp"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace onlinetest {

/// A score server on 127.0.0.1 that answers each route as the test says: by default as
/// banana-racer-scores does (docs/scores-api.md), or with any status and body, or not at all
/// (held until the test ends).
class FakeScoreServer {
  public:
    /// The routes the game uses.
    static constexpr const char* signIn = "POST /v1/players";
    static constexpr const char* me = "GET /v1/players/me";
    static constexpr const char* rename = "PUT /v1/players/me";
    static constexpr const char* submit = "POST /v1/boards/*/scores";
    static constexpr const char* board = "GET /v1/boards/*";
    static constexpr const char* ghost = "PUT /v1/boards/*/ghost";
    static constexpr const char* revoke = "DELETE /v1/players/me/token";

    /// The token the default sign-in issues to `player` (players are numbered from 7).
    static std::string token(int player = 7);

    struct Answer {
        int status = 200;
        std::string body;
        /// Held until the server stops: the request gets no answer at all.
        bool hold = false;
    };

    FakeScoreServer();
    ~FakeScoreServer();
    FakeScoreServer(const FakeScoreServer&) = delete;
    FakeScoreServer& operator=(const FakeScoreServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// Answers `route` so from now on.
    void answer(const std::string& route, Answer how);
    /// Answers every route as the real server does again.
    void answerNormally();
    /// "ROUTE token" for every request seen, in arrival order ("-" for no token).
    std::vector<std::string> seen();
    /// The body of the last request to `route` (empty before any).
    std::string lastBody(const std::string& route);
    /// From now on `token` answers 401, as an expired or revoked one does (the revoke route
    /// does this too).
    void expire(const std::string& token);

  private:
    void handle(const std::string& route, const httplib::Request& request,
                httplib::Response& response);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> seen_;
    std::map<std::string, std::string> lastBodies_;
    std::set<std::string> expired_;
    int nextPlayer_ = 7;
};

/// Pumps `services` until `done()` holds or `limit` passes; false when it never held. Waits on the
/// provider's result signal between pumps, never on a fixed sleep.
bool pumpUntil(platform::GameServices& services, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace onlinetest
