#pragma once

#include "engine/services/GameServices.hpp"
#include "online/ServerAddress.hpp"
#include "online/TokenKeyring.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Client;
}

namespace platform {

class ServicesStore;

/// The online provider: the boards live on a banana-racer-scores server. Every request runs
/// on one worker thread, one after another, with timeouts of a few seconds; every result comes
/// back through `deliver` and so runs on the main thread at the next `pump`. A server that is
/// down, slow or answering errors gives failed results, never a stalled frame.
///
/// The player's secret token is kept in the desktop's keyring when one answers, else in
/// services.sqlite3 (readable by its owner only); it is never logged or shown. A token the
/// server no longer knows is replaced by signing in again, once per request.
class OnlineGameServices final : public GameServices {
  public:
    /// Seconds a request may take, connecting included, before it counts as failed.
    static constexpr int timeoutSeconds = 4;

    /// `store` must outlive the provider; `url` is the server's address (https, or http on
    /// this machine: anything else makes every call fail, with one log line).
    OnlineGameServices(ServicesStore& store, const std::string& url,
                       std::unique_ptr<TokenKeyring> keyring = makeDesktopKeyring());
    ~OnlineGameServices() override;
    OnlineGameServices(const OnlineGameServices&) = delete;
    OnlineGameServices& operator=(const OnlineGameServices&) = delete;

    void setUp() override;
    bool isSignedIn() const override;
    void signIn(ResultCallback done) override;
    void reportScore(std::int64_t score, const std::string& boardId, ResultCallback done) override;
    void readBoard(const std::string& boardId, int count, PageCallback done) override;
    std::string displayName() const override;
    void setDisplayName(const std::string& name, ResultCallback done) override;

  private:
    /// What the worker knows of the player; only the worker thread reads or writes it.
    struct Session {
        std::string token;
        std::int64_t player = 0;
        bool keyringChecked = false;
        bool keyring = false;
    };
    /// One request, run on the worker with its client and session.
    using Task = std::function<void(httplib::Client&, Session&)>;

    void post(Task task);
    void workerLoop();
    /// Makes a new player on the server; the worker's session then holds its token.
    bool createPlayer(httplib::Client& client, Session& session, const std::string& name);
    /// Runs an authenticated request; on 401 signs in again once and repeats it. Returns the
    /// HTTP status (0 when the server did not answer).
    int authenticated(httplib::Client& client, Session& session,
                      const std::function<int(httplib::Client&, const std::string&)>& request,
                      const std::string& name);
    /// Keeps a newly issued token: in the keyring from the worker, else in the file from the
    /// main thread.
    void keepToken(Session& session);
    std::string tokenKey() const;

    ServicesStore& store_;
    std::string url_;
    std::optional<ServerAddress> address_;
    std::unique_ptr<TokenKeyring> keyring_;
    bool signedIn_ = false;
    std::string displayName_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::atomic<httplib::Client*> activeClient_{nullptr};
    Session session_;
    std::thread worker_;
};

} // namespace platform
