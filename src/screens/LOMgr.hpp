#pragma once

#include "engine/core/Component.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class References;
class GameServices;
class Object;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace screens {

/// The level screen's leaderboard button: signs the player in when needed, submits the five
/// level scores without waiting, and opens the board display with the fifth answer. The level
/// screen plays its wait animation from the press until the fifth answer and an error animation
/// for a refused sign-in and for every failed submission among the first four answers.
///
/// Every answer of the game services arrives on the main thread in a later frame. A press while
/// the last one is still being answered sends nothing and says "still sending" under the button
/// until that batch ends (each batch has its own counter); answers that arrive after this
/// component is gone (a scene reload) are dropped.
/// A name kept from the original design: docs/names.md says what it is.
class LOMgr : public platform::Component {
  public:
    LOMgr();
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// The leaderboard button's handler.
    void LeaderBoardButton();
    /// The five scores, in submission order: the sum of the three tracks' highest levels, the
    /// highest of them, then the beach, log and cave tracks' own (1 for a track never raced).
    std::array<std::int64_t, 5> getTopAllLvl();
    /// The five scores from the player data's levels (1 a track when there is no player data).
    static std::array<std::int64_t, 5> topScoresOf(playerdata::PlayerData* data);

    /// Ends the level screen's wait animation.
    void animatorEndWait();
    /// Plays the level screen's error animation.
    void animatorError();
    /// Adds a line to the debug text panel; the leaderboard flow does not call it.
    void setTxtDebugCanvas(const std::string& _txt, bool _clearFL);

    /// The player data's object; wired by the scene builder.
    platform::Object* playerDataObj = nullptr;
    /// Whether the game services were set up during this run (once, on the first press).
    bool GameServicesInitializeFL = false;
    /// The level screen's object (`LvlNrInterfaceManager`).
    platform::Object* LvlNrInterfaceObj = nullptr;
    /// The debug text panel's object (`DebugCanvasInterfaceManager`).
    platform::Object* debugCanvasObj = nullptr;
    /// The board display (`LeaderboardInterfaceManager`), told how many scores a batch could not
    /// send, so old boards are not shown as if all went well.
    platform::Object* leaderboardInterfaceObj = nullptr;
    /// The game-services client; when null, the scene's own is used. Not owned.
    platform::GameServices* gameServices = nullptr;
    /// The text under the button that says "still sending" while a press is being answered.
    platform::Object* leaderboardNoteObj = nullptr;

    /// Whether a press is still being answered (from the press to the fifth answer, or to a
    /// refused sign-in).
    bool sending() const { return sendingFL; }

  private:
    /// Answers of one submission batch, shared by its five result callbacks.
    struct Batch {
        int tmpNr = 0;
        int tmpNrMax = 4;
        /// Submissions of this batch that failed, the fifth included.
        int failed = 0;
    };

    /// One answer of a batch: the fifth opens the boards, an earlier failure plays the error.
    void scoreAnswered(Batch& batch, bool ok);
    /// Sets up the game-services client with its default configuration.
    void InitGameServices();
    /// Signs in; the scores follow on success, the error animation on a refusal.
    void SignIn();
    /// Submits the five scores at once and counts their answers.
    void SendScoreToLeaderboard();
    /// Opens the board display.
    void ShowLeaderboardUI();
    platform::GameServices* services();

    /// The press is answered: a next press sends again.
    void endSending();

    bool sendingFL = false;
    /// Lives as long as this component: answers check it before they touch the component.
    std::shared_ptr<LOMgr*> self_;
};

} // namespace screens
