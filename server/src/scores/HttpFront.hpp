#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace scores {

/// How the front treats connections: where it listens, its deadlines and its caps.
struct FrontSettings {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string cert; ///< PEM certificate chain: HTTPS when set, with `key`
    std::string key;
    int workers = 16;
    /// Threads waiting on connections, each on its own share of them (0: one per four cores,
    /// at most four): a single one, competing with every other thread of a busy machine,
    /// became the limit of reads.
    int loops = 0;
    std::size_t maxBodyBytes = 4096;
    /// A PUT whose path ends with `largeBodySuffix` may carry up to `largeBodyBytes` instead
    /// (a lap's ghost); every other request keeps `maxBodyBytes`.
    std::string largeBodySuffix;
    std::size_t largeBodyBytes = 0;
    std::size_t maxHeadBytes = 16384;
    std::chrono::milliseconds headerTimeout{5000};
    std::chrono::milliseconds bodyTimeout{10000};
    std::chrono::milliseconds idleTimeout{30000};
    std::chrono::milliseconds writeTimeout{10000};
    /// How long a worker that has just answered waits for the connection's next request
    /// before handing it back to its loop (0: never).
    std::chrono::milliseconds linger{1};
    int connectionsPerAddress = 64;
    int maxConnections = 20000;
    /// Peers whose connections are not capped per address (a reverse proxy carries everyone).
    std::vector<std::string> uncappedPeers;
};

/// The score server's HTTP/1.1 front. One thread waits on every connection at once (epoll) and
/// reads each request whole, under a deadline counted from its first byte, before a worker
/// sees it; workers only ever run complete requests. A slow or idle client therefore costs a
/// socket and a few bytes, never a worker, and one address may hold only so many connections.
/// Routes and hooks are set as on cpp-httplib's server, whose request and response types the
/// handlers use.
class HttpFront {
  public:
    using Handler = httplib::Server::Handler;
    using HandlerWithResponse = httplib::Server::HandlerWithResponse;
    using HandlerResponse = httplib::Server::HandlerResponse;
    using ExceptionHandler = httplib::Server::ExceptionHandler;

    /// Throws std::runtime_error when the TLS files cannot be loaded.
    explicit HttpFront(FrontSettings settings);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    HttpFront& Get(const std::string& pattern, Handler handler);
    HttpFront& Post(const std::string& pattern, Handler handler);
    HttpFront& Put(const std::string& pattern, Handler handler);
    HttpFront& Delete(const std::string& pattern, Handler handler);
    HttpFront& Options(const std::string& pattern, Handler handler);
    HttpFront& Patch(const std::string& pattern, Handler handler);
    /// Runs before routing; answering Handled skips the route.
    void set_pre_routing_handler(HandlerWithResponse handler);
    /// Runs after the route (or the refusal) on every answer.
    void set_post_routing_handler(Handler handler);
    /// Runs for every answer of status 400 and up.
    void set_error_handler(Handler handler);
    /// Runs when a route throws; the answer is what it leaves.
    void set_exception_handler(ExceptionHandler handler);
    /// Sees every answered request.
    void set_logger(httplib::Logger logger);

    /// Binds and listens; returns the port (the chosen one for port 0). Throws
    /// std::runtime_error when the address cannot be bound.
    int bind();
    /// Serves until stop(); returns once every request in flight has been answered.
    void run();
    /// Stops accepting; safe from any thread, also before run().
    void stop();
    /// Connections open at this moment.
    std::size_t openConnections() const { return open_.load(); }
    /// Requests read whole and waiting for a worker at this moment.
    std::size_t queuedRequests() const { return queued_.load(); }
    /// On a worker thread, within a handler or a hook: when the request it answers had been
    /// read whole (its time in the queue counts towards its latency).
    static std::chrono::steady_clock::time_point requestReadAt();

  private:
    struct Connection;
    struct Loop;
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };
    /// A whole request handed to a worker, or a refusal the front decided (413, 400…).
    struct Job {
        Connection* connection = nullptr;
        std::unique_ptr<httplib::Request> request;
        int refusal = 0;
        std::chrono::steady_clock::time_point readAt;
    };

    HttpFront& route(const char* method, const std::string& pattern, Handler handler);
    void loop(Loop& loop);
    void work();
    void accept(Loop& loop);
    void readable(Connection& connection);
    void writable(Connection& connection);
    void parse(Connection& connection);
    void dispatch(Connection& connection, std::unique_ptr<httplib::Request> request, int refusal);
    void answer(Job& job);
    void respond(Job& job);
    /// After an answer, on the worker: waits a moment for the connection's next request and
    /// takes it whole into `job`; false (the connection goes back to its loop) otherwise.
    bool linger(Job& job);
    /// Set on a worker while it lingers: a whole request parsed then comes here instead of the
    /// queue.
    static thread_local Job* takeover_;
    void returned(Connection& connection);
    void expire(Loop& loop);
    void watch(Connection& connection, std::uint32_t events);
    void closeConnection(Connection& connection);
    void wake(Loop& loop);

    FrontSettings settings_;
    std::vector<Route> routes_;
    HandlerWithResponse preRouting_;
    Handler postRouting_;
    Handler errorHandler_;
    ExceptionHandler exceptionHandler_;
    httplib::Logger logger_;

    void* tls_ = nullptr; ///< the SSL_CTX when serving HTTPS
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> open_{0};
    std::atomic<std::size_t> queued_{0};

    std::vector<std::unique_ptr<Loop>> loops_;
    std::mutex perAddressMutex_;
    std::unordered_map<std::string, int> perAddress_;

    std::mutex jobsMutex_;
    std::condition_variable jobReady_;
    std::deque<Job> jobs_;
    bool workersDone_ = false;
    std::vector<std::thread> workers_;
};

} // namespace scores
