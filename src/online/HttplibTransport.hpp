#pragma once

#include "online/HttpTransport.hpp"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

/// The desktop's transport: each request runs on a thread of its own with a connection of its
/// own, so the five scores of one press travel side by side. A watchdog thread cuts every
/// request short at its deadline, however the server dawdles (no answer, or a byte now and
/// then, which resets a socket's own read timeout). At most `maxInFlight` requests run at once;
/// more fail at once.
class HttplibTransport final : public HttpTransport {
  public:
    /// Requests running at once, at most.
    static constexpr std::size_t maxInFlight = 16;

    explicit HttplibTransport(ServerAddress address);
    ~HttplibTransport() override;
    HttplibTransport(const HttplibTransport&) = delete;
    HttplibTransport& operator=(const HttplibTransport&) = delete;

    void send(HttpRequest request, Done done) override;

  private:
    struct Call;

    /// Runs one request on its thread and hands its outcome to `done`.
    void run(const std::shared_ptr<Call>& call, const HttpRequest& request, const Done& done);
    /// The watchdog: cuts overdue requests short and joins the threads of finished ones.
    void watch();

    ServerAddress address_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<std::shared_ptr<Call>> calls_;
    bool stopping_ = false;
    std::thread watchdog_;
};

} // namespace platform
