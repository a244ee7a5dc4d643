#pragma once

#include "engine/core/Component.hpp"

#include <array>
#include <memory>
#include <string>

namespace platform {
class References;
class Animator;
class GameServices;
class Object;
struct BoardPage;
} // namespace platform

namespace screens {

/// The board display that "show the leaderboards" opens over the level screen: the five boards
/// (all levels, top level, beach, log, cave), each with its best entries and the player's own
/// rank and score, the player's display name with a control to change it, and a sign-out
/// button for a player on a score server. Its back button (or Esc) closes it and the level
/// screen is there again.
///
/// Boards are read from the game services each time the display opens and after a rename; the
/// answers arrive in later frames and fill the boards as they come. Main thread only.
class LeaderboardInterfaceManager : public platform::Component {
  public:
    /// Entries shown per board.
    static constexpr int shownEntries = 3;

    /// The texts of one entry row.
    struct EntryView {
        platform::Object* root = nullptr;
        platform::Object* rank = nullptr;
        platform::Object* name = nullptr;
        platform::Object* score = nullptr;
        /// Shown behind the row that is the player's own.
        platform::Object* highlight = nullptr;
    };
    /// The parts of one board.
    struct BoardView {
        platform::Object* title = nullptr;
        std::array<EntryView, shownEntries> entries;
        platform::Object* ownRank = nullptr;
        platform::Object* ownScore = nullptr;
        /// "No scores yet" or "Offline" over an empty board.
        platform::Object* status = nullptr;
    };

    LeaderboardInterfaceManager();
    ~LeaderboardInterfaceManager() override;
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Types into the name while it is being edited.
    void frame() override;

    /// Opens the display and reads the boards and the name.
    void animatorStartShow();
    void animatorEndShow();
    /// The back button: ends an edit of the name first; else closes the display.
    void leaderboardBackBtn();
    void animatorStartHide();
    void animatorEndHide();
    /// The name control: starts typing a new name (Enter keeps it, the back button drops it).
    /// The kept name is the draft until the first key, which replaces it (a backspace clears
    /// it).
    void playerNameBtn();
    /// Keeps the name typed so far, when it is a valid name.
    void commitName();
    /// Drops the name typed so far.
    void cancelName();
    /// Says under the name that `count` of the five scores just submitted could not be sent
    /// (nothing when 0), so old boards are not taken for new ones.
    void noteUnsentScores(int count);
    /// Reads every board again.
    void refreshBoards();
    /// The sign-out button: the first press warns that the scores stay with the player signed
    /// in now; a second press signs out (the next sign-in makes a new player).
    void signOutBtn();
    /// Whether the sign-out warning is showing, waiting for a second press.
    bool signOutWarned() const { return signOutWarnedFL; }

    /// Whether the name is being typed.
    bool editingName() const { return editingFL; }
    /// The name as typed so far.
    const std::string& nameDraft() const { return draft_; }
    /// Puts a board's page on screen (the answer of a read).
    void showPage(int board, bool ok, const platform::BoardPage& page);

    // Scene references, wired by the scene builder.
    platform::Animator* animator = nullptr;
    platform::Object* topGroundObj = nullptr;
    std::array<BoardView, 5> boards;
    /// The name control's caption and the hint under it.
    platform::Object* playerNameTextObj = nullptr;
    platform::Object* playerNameHintObj = nullptr;
    /// The sign-out button and its caption; the button shows only while a player who can sign
    /// out is known on this machine.
    platform::Object* signOutBtnObj = nullptr;
    platform::Object* signOutTextObj = nullptr;
    /// When null, the scene's own game services. Not owned.
    platform::GameServices* gameServices = nullptr;

  private:
    /// Shows the sign-out button when there is someone to sign out, with its plain caption.
    void showSignOut();
    platform::GameServices* services();
    void showName();
    void setTextOf(platform::Object* holder, const std::string& text);

    bool editingFL = false;
    /// The draft is still the kept name, untouched: the first key replaces all of it.
    bool wholeNameFL = false;
    bool signOutWarnedFL = false;
    std::string draft_;
    /// Answers check it before they touch the display (gone after a scene reload).
    std::shared_ptr<LeaderboardInterfaceManager*> self_;
};

} // namespace screens
