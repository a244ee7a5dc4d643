#pragma once

#include "engine/services/GameServices.hpp"
#include "online/HttpTransport.hpp"
#include "online/ServerAddress.hpp"
#include "online/TokenKeyring.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class ServicesStore;

/// The online provider: the boards live on a banana-racer-scores server, reached through an
/// `HttpTransport`. Requests run side by side (a press's five scores travel together), each with
/// one deadline for all it takes, signing in again included; the answers come back on the main
/// thread at a later `pump`, where everything the provider knows of the player lives. A server
/// that is down, slow, dribbling or answering nonsense gives failed results, never a stalled
/// frame or an exception: every answer is read through `serveranswers`.
///
/// The player's secret token is kept in the desktop's keyring when one answers (its calls may
/// wait on D-Bus, so they run on a thread of their own), else in services.sqlite3 (its owner's
/// alone); it is never logged or shown. A token the server no longer knows (a replaced database,
/// a token expired after long disuse, or revoked) answers 401: the provider signs in afresh, as
/// a new player, once per request. Signing out revokes the token on the server and forgets it
/// here.
class OnlineGameServices final : public GameServices {
  public:
    /// Seconds a request may take, from the call to its result, connecting and signing in again
    /// included.
    static constexpr int requestSeconds = 5;

    /// `store` must outlive the provider; `url` is the server's address (https, or http on this
    /// machine: anything else makes every call fail, with one log line). Without a transport the
    /// build's own is made.
    OnlineGameServices(ServicesStore& store, const std::string& url,
                       std::unique_ptr<TokenKeyring> keyring = makeDesktopKeyring(),
                       std::unique_ptr<HttpTransport> transport = nullptr);
    ~OnlineGameServices() override;
    OnlineGameServices(const OnlineGameServices&) = delete;
    OnlineGameServices& operator=(const OnlineGameServices&) = delete;

    void setUp() override;
    bool isSignedIn() const override;
    void signIn(ResultCallback done) override;
    void reportScore(std::int64_t score, const std::string& boardId, ResultCallback done) override;
    void readBoard(const std::string& boardId, int count, PageCallback done) override;
    void sendLapGhost(const std::string& boardId, const std::string& ghost,
                      ResultCallback done) override;
    std::string displayName() const override;
    void setDisplayName(const std::string& name, ResultCallback done) override;
    bool canSignOut() const override;
    void signOut(ResultCallback done) override;

  private:
    using Clock = std::chrono::steady_clock;
    using Answer = std::function<void(const HttpResponse&)>;

    /// Runs `then` once the token kept in the keyring (if any) is known.
    void whenTokenKnown(std::function<void()> then);
    /// Sends one request; `then` gets its answer on the main thread.
    void send(const std::string& method, const std::string& route, const std::string& body,
              const std::string& token, Clock::time_point deadline, Answer then);
    /// Makes a new player on the server and keeps its token; one at a time, later callers wait
    /// for the same answer.
    void createPlayer(Clock::time_point deadline, std::function<void(bool)> then);
    /// Sends a request with the token; on 401 signs in afresh once and sends it again.
    void authenticated(const std::string& method, const std::string& route, const std::string& body,
                       Clock::time_point deadline, Answer then);
    /// Keeps a newly issued token: in the keyring when there is one, else in the file.
    void keepToken();
    /// Forgets the player here: token, name, signed-in state.
    void forgetPlayer();
    /// Runs `job` on the keyring's thread.
    void onKeyringThread(std::function<void()> job);
    void keyringLoop();
    std::string tokenKey() const;
    Clock::time_point deadline() const;

    ServicesStore& store_;
    std::string url_;
    std::optional<ServerAddress> address_;
    std::unique_ptr<TokenKeyring> keyring_;
    std::unique_ptr<HttpTransport> transport_;

    // Main thread only.
    bool signedIn_ = false;
    std::string displayName_;
    std::string token_;
    bool keyringChecked_ = false;
    bool keyringChecking_ = false;
    bool keyringAvailable_ = false;
    std::vector<std::function<void()>> afterKeyring_;
    bool creating_ = false;
    std::vector<std::function<void(bool)>> afterCreate_;

    // The keyring's thread and its jobs.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> keyringJobs_;
    bool stopping_ = false;
    std::thread keyringThread_;
};

} // namespace platform
