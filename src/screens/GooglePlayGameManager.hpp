#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class References;
class GameServices;
class Object;
} // namespace platform

namespace screens {

/// The simpler second leaderboard path: submits one score and shows the sign-in outcome on a
/// green and a red lamp. It sets the game services up every time it starts.
/// A name kept from the original design: docs/names.md says what it is.
class GooglePlayGameManager : public platform::Component {
  public:
    GooglePlayGameManager();

    void start() override;
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Signs in when needed (the lamps show the outcome), then submits `score` to the board.
    void SignIn(const std::string& leaderboardId, std::int64_t score);
    /// Submits the score; the boards open when it was accepted, a failure shows nothing.
    void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    /// Opens the board display.
    void ShowLeaderboardUI();

    // Status lamps, wired by the scene builder; only the first pair is used.
    platform::Object* lamp1g = nullptr;
    platform::Object* lamp1r = nullptr;
    platform::Object* lamp2g = nullptr;
    platform::Object* lamp2r = nullptr;
    platform::Object* lamp3g = nullptr;
    platform::Object* lamp3r = nullptr;
    /// When null, the scene's own game services. Not owned.
    platform::GameServices* gameServices = nullptr;

  private:
    platform::GameServices* services();
    std::shared_ptr<GooglePlayGameManager*> self_;
};

} // namespace screens
