/*
 * Shows the leaderboards together with the player's name, which can be edited in place, and a
 * sign-out button that asks twice. Opening resets the name line and the button and requests a page
 * for each board; showPage draws each page as its answer arrives. While editingFL is set, frame()
 * feeds typed characters into draft_, and commitName or cancelName ends the edit. Name, sign-out
 * and board answers hold a weak pointer to self_, so they are dropped once the display is
 * destroyed. The hint line is shared by editing, sign-out and unsent scores, so the latest message
 * replaces the one before.
 */
#include "screens/LeaderboardInterfaceManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/GameServices.hpp"
#include "engine/ui/Text.hpp"
#include "screens/ObjectLinks.hpp"
#include "services/GPGSIds.hpp"

namespace screens {

namespace {

constexpr const char* idleHint = "tap your name to change it";
constexpr const char* typingHint = "type a new name, Enter keeps it";
constexpr const char* badNameHint = "1 to 24 letters, please";
constexpr const char* refusedNameHint = "that name could not be kept";
constexpr const char* refusedCharacterHint = "that character can't be in a name";
constexpr const char* tooLongHint = "24 characters at most";
constexpr const char* signOutCaption = "SIGN OUT";
constexpr const char* signOutSureCaption = "SURE?";
constexpr const char* signedOutHint = "signed out: next time, a new player";
constexpr const char* signOutUntoldHint = "signed out here; the server did not answer";

/// Characters (code points) in a UTF-8 string.
std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
        // characters: "é" is C3 A9, two bytes but one character.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

/// `text` without its last character.
void dropLastCharacter(std::string& text)
{
    // Removes bytes from the end up to and including the first that is not a continuation byte.
    // For "aé" (61 C3 A9) it takes A9, then C3, and leaves "a". An empty string stays empty.
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80) {
            return;
        }
    }
}

/// The first character of `text` and its length in bytes (1 for a broken sequence).
std::size_t characterLength(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte tells the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. A
    // stray continuation byte, below 0xC0, counts as 1, so a caller's loop still moves forward.
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off at the end of the text is shortened to the bytes that are there. `at`
    // must lie inside the text.
    return std::min(length, text.size() - at);
}

/// A place as players say it: "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th", "21st".
std::string ordinal(std::int64_t rank)
{
    const std::int64_t lastTwo = rank % 100;
    const std::int64_t last = rank % 10;
    const char* suffix = "th";
    // 11 to 13 keep "th" in every hundred: 112 has lastTwo 12 and becomes "112th", while 122 has
    // lastTwo 22 and last 2 and becomes "122nd".
    if (lastTwo < 11 || lastTwo > 13) {
        suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    }
    return std::to_string(rank) + suffix;
}

} // namespace

LeaderboardInterfaceManager::LeaderboardInterfaceManager()
    : self_(std::make_shared<LeaderboardInterfaceManager*>(this))
{
    // The handlers are reached by these strings, so renaming a method must not change its string
    // unless the callers change with it.
    expose("animatorEndShow", [this] { animatorEndShow(); });
    expose("animatorEndHide", [this] { animatorEndHide(); });
}

// Reads the field and not services(), so destruction never looks up the scene's client.
LeaderboardInterfaceManager::~LeaderboardInterfaceManager()
{
    // The client outlives the scene: it must not open a display that is gone.
    if (gameServices != nullptr) {
        gameServices->setLeaderboardDisplay({});
    }
}

platform::GameServices* LeaderboardInterfaceManager::services()
{
    if (gameServices == nullptr) {
        gameServices = scene().context().gameServices;
    }
    return gameServices;
}

void LeaderboardInterfaceManager::setTextOf(platform::Object* holder, const std::string& text)
{
    if (auto* t = componentOf<platform::Text>(holder)) {
        t->setText(text);
    }
}

void LeaderboardInterfaceManager::animatorStartShow()
{
    setActive(topGroundObj, true);
    object().setActive(true);
    if (animator != nullptr) {
        animator->setBool("showFL", true);
    }
    // Has to be cleared before showName, which would otherwise draw the draft of an abandoned edit
    // in place of the kept name.
    editingFL = false;
    scene().input().setTextInputWanted(false);
    setTextOf(playerNameHintObj, idleHint);
    showName();
    showSignOut();
    refreshBoards();
}

void LeaderboardInterfaceManager::animatorEndShow()
{
    if (animator != nullptr) {
        animator->setBool("showFL", false);
    }
    setActive(topGroundObj, false);
}

void LeaderboardInterfaceManager::leaderboardBackBtn()
{
    // Back undoes one thing at a time: an open edit first, then a sign-out warning, and only with
    // neither pending does the display leave.
    if (editingFL) {
        cancelName();
        return;
    }
    if (signOutWarnedFL) {
        // Back takes the warning away; the player stays signed in.
        setTextOf(playerNameHintObj, idleHint);
        showSignOut();
        return;
    }
    animatorStartHide();
}

void LeaderboardInterfaceManager::animatorStartHide()
{
    setActive(topGroundObj, true);
    if (animator != nullptr) {
        animator->setBool("hideFL", true);
    }
}

void LeaderboardInterfaceManager::animatorEndHide()
{
    if (animator != nullptr) {
        animator->setBool("hideFL", false);
    }
    setActive(topGroundObj, false);
    object().setActive(false);
}

void LeaderboardInterfaceManager::showName()
{
    // During an edit the draft is drawn with a trailing underscore as its cursor; the underscore
    // is never part of draft_.
    if (editingFL) {
        setTextOf(playerNameTextObj, draft_ + "_");
        return;
    }
    platform::GameServices* client = services();
    const std::string name = client != nullptr ? client->displayName() : std::string();
    setTextOf(playerNameTextObj, name.empty() ? "Banana" : name);
}

void LeaderboardInterfaceManager::playerNameBtn()
{
    if (editingFL) {
        commitName();
        return;
    }
    platform::GameServices* client = services();
    draft_ = client != nullptr ? client->displayName() : std::string();
    editingFL = true;
    // Marks the draft as still being the untouched old name, which frame() replaces as a whole at
    // the first accepted key.
    wholeNameFL = true;
    scene().input().setTextInputWanted(true);
    setTextOf(playerNameHintObj, typingHint);
    showName();
}

void LeaderboardInterfaceManager::cancelName()
{
    editingFL = false;
    scene().input().setTextInputWanted(false);
    setTextOf(playerNameHintObj, idleHint);
    showName();
}

void LeaderboardInterfaceManager::commitName()
{
    platform::GameServices* client = services();
    // Returns with editingFL still set, so the draft stays open and the player can correct it.
    if (!platform::GameServices::validDisplayName(draft_) || client == nullptr) {
        setTextOf(playerNameHintObj, badNameHint);
        return;
    }
    editingFL = false;
    scene().input().setTextInputWanted(false);
    setTextOf(playerNameHintObj, idleHint);
    // The new name shows at once; a refusal puts the kept one back.
    setTextOf(playerNameTextObj, platform::GameServices::trimmedName(draft_));
    std::weak_ptr<LeaderboardInterfaceManager*> alive = self_;
    client->setDisplayName(draft_, [alive](bool ok) {
        const auto self = alive.lock();
        if (!self) {
            return;
        }
        LeaderboardInterfaceManager& display = **self;
        platform::Log::line(ok ? "playerName: " + display.services()->displayName()
                               : std::string("playerName: refused"));
        if (!ok) {
            display.setTextOf(display.playerNameHintObj, refusedNameHint);
        }
        // Reads the name again from the client, which undoes the early display after a refusal. If
        // a new edit has begun meanwhile, showName draws that draft instead. The boards are read
        // again because their rows carry player names.
        display.showName();
        display.refreshBoards();
    });
}

void LeaderboardInterfaceManager::frame()
{
    if (!editingFL) {
        return;
    }
    const platform::Input& input = scene().input();
    const std::string& typed = input.typedText();
    bool anyTaken = false;
    // Looks for at least one typed character that a name may contain. validDisplayName judges
    // whole names, so each character is tried behind an "x" and not alone.
    for (std::size_t i = 0; i < typed.size() && !anyTaken;) {
        const std::size_t length = characterLength(typed, i);
        anyTaken = platform::GameServices::validDisplayName("x" + typed.substr(i, length));
        i += length;
    }
    if (wholeNameFL && !typed.empty() && !anyTaken) {
        // A refused key leaves the kept name as it stands.
        setTextOf(playerNameHintObj, refusedCharacterHint);
        return;
    }
    // With "Ann" kept, typing "B" empties the draft here and the loop below makes it "B". A
    // backspace alone leaves it empty and returns, as there is nothing more to add or remove.
    if (wholeNameFL && (!typed.empty() || input.keyPressed(platform::Key::Backspace))) {
        // The kept name stands as a whole until the first key: typing replaces it, a backspace
        // clears it, as in a text field whose text is selected.
        draft_.clear();
        wholeNameFL = false;
        if (typed.empty()) {
            showName();
            return;
        }
    }
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t length = characterLength(typed, i);
        const std::string character = typed.substr(i, length);
        i += length;
        // Only what could stand in a name is taken, and the player is told why a key did
        // nothing; the count stops at the longest name.
        if (characterCount(draft_) >= platform::GameServices::maxNameLength) {
            setTextOf(playerNameHintObj, tooLongHint);
        } else if (!platform::GameServices::validDisplayName("x" + character)) {
            setTextOf(playerNameHintObj, refusedCharacterHint);
        } else {
            draft_ += character;
            setTextOf(playerNameHintObj, typingHint);
        }
    }
    // Runs after the typed text, so a letter and a backspace in the same frame cancel out.
    if (input.keyPressed(platform::Key::Backspace)) {
        dropLastCharacter(draft_);
    }
    showName();
    // Checked last, so that characters arriving in the same frame as Enter are part of the
    // committed name.
    if (input.keyPressed(platform::Key::Enter)) {
        commitName();
    }
}

void LeaderboardInterfaceManager::showSignOut()
{
    signOutWarnedFL = false;
    platform::GameServices* client = services();
    // The button is offered only when the client supports signing out and there is a named player
    // to sign out. Calling this also withdraws a pending warning, since it clears the flag and
    // restores the caption.
    setActive(signOutBtnObj,
              client != nullptr && client->canSignOut() && !client->displayName().empty());
    setTextOf(signOutTextObj, signOutCaption);
}

void LeaderboardInterfaceManager::signOutBtn()
{
    platform::GameServices* client = services();
    if (client == nullptr || editingFL) {
        return;
    }
    // The first press only warns and changes the caption; the second one signs out. Back or
    // reopening the display resets this to the first step.
    if (!signOutWarnedFL) {
        signOutWarnedFL = true;
        setTextOf(signOutTextObj, signOutSureCaption);
        setTextOf(playerNameHintObj, "your scores stay with " + client->displayName());
        platform::Log::line("signOut: warned");
        return;
    }
    signOutWarnedFL = false;
    std::weak_ptr<LeaderboardInterfaceManager*> alive = self_;
    client->signOut([alive](bool confirmed) {
        const auto self = alive.lock();
        if (!self) {
            return;
        }
        LeaderboardInterfaceManager& display = **self;
        platform::Log::line(confirmed ? "signOut: done" : "signOut: done here only");
        // Either answer ends in the signed-out state; the flag only selects the hint. Name, button
        // and boards are then drawn again from what the client now reports.
        display.setTextOf(display.playerNameHintObj, confirmed ? signedOutHint : signOutUntoldHint);
        display.showName();
        display.showSignOut();
        display.refreshBoards();
    });
    // Gone at once here: the token is forgotten whatever the server answers.
    setActive(signOutBtnObj, false);
}

void LeaderboardInterfaceManager::noteUnsentScores(int count)
{
    // An open edit keeps its typing hint, so the note is dropped then. A count of 2 reads "2 of 5
    // scores could not be sent"; 5 gets its own sentence.
    if (count <= 0 || editingFL) {
        return;
    }
    setTextOf(playerNameHintObj, count >= 5
                                     ? std::string("your scores could not be sent")
                                     : std::to_string(count) + " of 5 scores could not be sent");
}

void LeaderboardInterfaceManager::refreshBoards()
{
    platform::GameServices* client = services();
    for (int b = 0; b < static_cast<int>(boards.size()); ++b) {
        // Only the status is cleared here; the rows of the previous page stay visible until the
        // answer replaces them.
        setTextOf(boards[static_cast<std::size_t>(b)].status, "");
        if (client == nullptr) {
            showPage(b, false, {});
            continue;
        }
        std::weak_ptr<LeaderboardInterfaceManager*> alive = self_;
        // Panel b shows the board at index b of submissionOrder, the order in which LOMgr submits
        // its scores, so the panels have to be wired in that order.
        client->readBoard(services::GPGSIds::submissionOrder[b], shownEntries,
                          [alive, b](bool ok, platform::BoardPage page) {
                              if (const auto self = alive.lock()) {
                                  (*self)->showPage(b, ok, page);
                              }
                          });
    }
}

void LeaderboardInterfaceManager::showPage(int board, bool ok, const platform::BoardPage& page)
{
    BoardView& view = boards[static_cast<std::size_t>(board)];
    for (std::size_t i = 0; i < view.entries.size(); ++i) {
        EntryView& entry = view.entries[i];
        // A failed read fills no row. A page with three entries fills the first three rows and
        // hides the rest, so nothing of an older page remains.
        const bool filled = ok && i < page.top.size();
        setActive(entry.root, filled);
        if (!filled) {
            continue;
        }
        const platform::BoardEntry& row = page.top[i];
        setTextOf(entry.rank, std::to_string(row.rank) + ".");
        setTextOf(entry.name, row.name);
        setTextOf(entry.score, std::to_string(row.score));
        // The player's own row, told by the player and not by the rank: tied players share it.
        setActive(entry.highlight, page.own && page.own->player == row.player);
    }
    // The player's own place is separate from the top rows, so someone in 57th place sees "57th"
    // without having a row above.
    if (ok && page.own) {
        setTextOf(view.ownRank, ordinal(page.own->rank));
        setTextOf(view.ownScore, std::to_string(page.own->score));
    } else {
        setTextOf(view.ownRank, "-");
        setTextOf(view.ownScore, "-");
    }
    // Failure is tested first, because an unanswered board must not be presented as an empty one.
    setTextOf(view.status, !ok ? "Offline" : page.top.empty() ? "No scores yet" : "");
}

void LeaderboardInterfaceManager::references(platform::References& refs) const
{
    refs.required("animator", animator);
    refs.required("topGroundObj", topGroundObj);
    refs.required("playerNameTextObj", playerNameTextObj);
    refs.required("playerNameHintObj", playerNameHintObj);
    for (const BoardView& board : boards) {
        refs.required("boards.title", board.title);
        refs.required("boards.ownRank", board.ownRank);
        refs.required("boards.ownScore", board.ownScore);
        refs.required("boards.status", board.status);
        for (const EntryView& entry : board.entries) {
            refs.required("boards.entries.root", entry.root);
            refs.required("boards.entries.rank", entry.rank);
            refs.required("boards.entries.name", entry.name);
            refs.required("boards.entries.score", entry.score);
            refs.required("boards.entries.highlight", entry.highlight);
        }
    }
    // May stay unwired, since services() falls back to the scene's client.
    refs.optional("gameServices", gameServices);
    refs.optional("signOutBtnObj", signOutBtnObj);
    refs.optional("signOutTextObj", signOutTextObj);
}

} // namespace screens
