#pragma once

#include "scores/HttpFront.hpp"
#include "scores/Metrics.hpp"
#include "scores/RateLimiter.hpp"
#include "scores/ScoreStore.hpp"
#include "scores/ServerConfig.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>

namespace scores {

/// The HTTP side of the score server: the /v1 routes, the limits, the request log. It owns no
/// data; everything lasting lives in the store.
class ScoreServer {
  public:
    /// The wall clock token lifetimes are measured on; tests move their own.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// `store` and `log` must outlive the server. Throws std::runtime_error when TLS files
    /// cannot be loaded.
    ScoreServer(
        const ServerConfig& config, ScoreStore& store, std::ostream& log,
        Clock clock = [] { return std::chrono::system_clock::now(); });
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    /// Binds the listening sockets; returns the API's port (the chosen one for port 0). Throws
    /// std::runtime_error when an address cannot be bound.
    int bind();
    /// The port `/metrics` answers on once bound (0 while it is switched off).
    int metricsPort() const { return metricsPort_; }
    /// Serves until stop(); returns once every request in flight has been answered.
    void run();
    /// Stops accepting; safe from any thread (also a signal-waiting one), also before run().
    void stop();
    /// Connections open at this moment.
    std::size_t openConnections() const;

  private:
    struct Caller;
    void routes();
    std::string clientAddress(const httplib::Request& request) const;
    /// Lets the asking web page read the answer when its origin is one `--allow-origin` named;
    /// true then.
    bool allowPage(const httplib::Request& request, httplib::Response& response) const;
    /// Answers a browser's CORS preflight (OPTIONS): 204 for the API's methods and headers from
    /// an allowed page, 403 otherwise.
    void preflight(const httplib::Request& request, httplib::Response& response,
                   bool pageAllowed) const;
    bool allow(RateLimiter& local, const RateLimit& limit, const char* kind,
               const std::string& key);
    /// The signed-in player of the request, or nothing after answering 401 or 429.
    std::optional<StoredPlayer> authenticate(const httplib::Request& request,
                                             httplib::Response& response);
    void signIn(const httplib::Request& request, httplib::Response& response);
    void whoAmI(const httplib::Request& request, httplib::Response& response);
    void rename(const httplib::Request& request, httplib::Response& response);
    void revoke(const httplib::Request& request, httplib::Response& response);
    void submit(const httplib::Request& request, httplib::Response& response);
    void readBoard(const httplib::Request& request, httplib::Response& response);
    void sendGhost(const httplib::Request& request, httplib::Response& response);
    void leaderGhost(const httplib::Request& request, httplib::Response& response);
    void answered(const httplib::Request& request, const httplib::Response& response);
    void logEvent(const std::string& event, const std::string& detail);

    ServerConfig config_;
    ScoreStore& store_;
    Clock clock_;
    std::ostream& log_;
    std::mutex logMutex_;
    std::set<std::string> boards_;
    RateLimiter addressLimiter_;
    RateLimiter tokenLimiter_;
    RateLimiter signInLimiter_;
    std::unique_ptr<HttpFront> http_;
    Metrics metrics_;
    std::unique_ptr<HttpFront> metricsFront_;
    std::thread metricsThread_;
    int metricsPort_ = 0;
};

} // namespace scores
