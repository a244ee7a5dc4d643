#pragma once

#include "engine/services/GameServices.hpp"

#include <cstdint>
#include <functional>

namespace platform {

class ServicesStore;

/// What a scripted run (`--services`) makes the client answer.
enum class ServicesOutcome {
    Ok,     ///< everything succeeds
    Refuse, ///< every sign-in is refused (so nothing is ever sent)
    Fail,   ///< sign-in works, every score report fails
};

/// The built-in provider that works offline: a local profile, signed in at once, whose five
/// boards live in services.sqlite3 next to any other profiles kept there. Its answers come back
/// on the next `pump`, like a server's would, never inside the call.
class LocalGameServices final : public GameServices {
  public:
    /// `store` must outlive the provider. `drawNumber` gives the four digits of a new display
    /// name (0 to 9999); by default the OS's random device.
    LocalGameServices(ServicesStore& store, ServicesOutcome outcome = ServicesOutcome::Ok,
                      std::function<int()> drawNumber = {});

    void setUp() override;
    bool isSignedIn() const override { return signedIn_; }
    void signIn(ResultCallback done) override;
    void reportScore(std::int64_t score, const std::string& boardId, ResultCallback done) override;
    void readBoard(const std::string& boardId, int count, PageCallback done) override;
    std::string displayName() const override;
    void setDisplayName(const std::string& name, ResultCallback done) override;

    /// Changes what the provider answers from now on (tests play every outcome on one profile).
    void setOutcome(ServicesOutcome outcome) { outcome_ = outcome; }
    /// The local profile's id among the store's players; 0 before the first sign-in.
    std::int64_t localPlayerId() const;

    /// How many sign-ins were asked for and how many scores were reported, for tests.
    int signInCount() const { return signInCount_; }
    int reportCount() const { return reportCount_; }

  private:
    /// The local profile's id, made (with a fresh display name) when there is none yet.
    std::int64_t localPlayer();

    ServicesStore& store_;
    ServicesOutcome outcome_;
    std::function<int()> drawNumber_;
    bool signedIn_ = false;
    int signInCount_ = 0;
    int reportCount_ = 0;
};

} // namespace platform
