#pragma once

#include "scores/RateLimiter.hpp"
#include "scores/ScoreStore.hpp"
#include "scores/ServerConfig.hpp"

#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace scores {

/// The HTTP side of the score server: the /v1 routes, the limits, the request log. It owns no
/// data; everything lasting lives in the store.
class ScoreServer {
  public:
    /// `store` and `log` must outlive the server. Throws std::runtime_error when TLS files
    /// cannot be loaded.
    ScoreServer(const ServerConfig& config, ScoreStore& store, std::ostream& log);
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    /// Binds the listening socket; returns the port (the chosen one for port 0). Throws
    /// std::runtime_error when the address cannot be bound.
    int bind();
    /// Serves until stop(); returns once every request in flight has been answered.
    void run();
    /// Stops accepting; safe from any thread (also a signal-waiting one).
    void stop();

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
    /// The signed-in player of the request, or nothing after answering 401 or 429.
    std::optional<StoredPlayer> authenticate(const httplib::Request& request,
                                             httplib::Response& response);
    void signIn(const httplib::Request& request, httplib::Response& response);
    void whoAmI(const httplib::Request& request, httplib::Response& response);
    void rename(const httplib::Request& request, httplib::Response& response);
    void submit(const httplib::Request& request, httplib::Response& response);
    void readBoard(const httplib::Request& request, httplib::Response& response);
    void writeLog(const httplib::Request& request, const httplib::Response& response);

    ServerConfig config_;
    ScoreStore& store_;
    std::ostream& log_;
    std::mutex logMutex_;
    std::set<std::string> boards_;
    RateLimiter addressLimiter_;
    RateLimiter tokenLimiter_;
    RateLimiter signInLimiter_;
    std::unique_ptr<httplib::Server> http_;
    int listeningSocket_ = -1;
};

} // namespace scores
