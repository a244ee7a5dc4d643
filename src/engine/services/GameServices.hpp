#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The best-lap board of track `track` (from 0): lower is better, whole milliseconds from 1 to
/// 1,000,000, beside the five boards where higher is better.
inline std::string lapBoardId(int track)
{
    return "lapTrack" + std::to_string(track);
}
/// Whether `boardId` is a best-lap board (lower is better).
inline bool isLapBoard(const std::string& boardId)
{
    return boardId.rfind("lapTrack", 0) == 0;
}
/// The range of a best lap, in milliseconds; anything outside is refused.
constexpr std::int64_t shortestLapMs = 1;
constexpr std::int64_t longestLapMs = 1000000;

/// One row of a board as the board display shows it.
struct BoardEntry {
    /// 1 for the best score; equal scores share a rank (1, 2, 2, 4): one more than the number
    /// of players with a higher score. Entries of equal score are listed by who reached it first.
    std::int64_t rank = 0;
    std::string name;
    std::int64_t score = 0;
    /// The provider's id of the entry's player: the one way to tell the player's own row among
    /// rows of the same rank.
    std::int64_t player = 0;
};

/// The part of one board that the board display shows.
struct BoardPage {
    std::string boardId;
    /// The best entries, best first; at most the count that was asked for.
    std::vector<BoardEntry> top;
    /// The signed-in player's own entry, also when it lies outside `top`; empty while the
    /// player has no score on this board (or is not signed in).
    std::optional<BoardEntry> own;
    /// How many players have a score on this board.
    std::int64_t playerCount = 0;
};

/// The game-services client: sign-in and the five leaderboards, behind which sits the local
/// provider (a profile and its boards in services.sqlite3) or the online one (a score server).
///
/// Threads: every operation is called on the main thread and returns at once; no call waits on
/// a disk or a network for longer than a single small commit. Every callback runs later, on the
/// main thread, from `pump()`, which the game loop calls once a frame; never from inside the
/// call that handed it over, so a caller may start several requests before any answer arrives.
/// Each callback runs exactly once, unless the provider is destroyed first (then never).
/// Callbacks run in the order their results became ready, which need not be the order of the
/// calls. Owned by the application; it outlives scene reloads, so a result that arrives after
/// a reload still runs (callers whose objects may be gone guard their own captures).
class GameServices {
  public:
    /// Result of sign-in, score reports and name changes: true on success. The game gets no
    /// further detail of a failure.
    using ResultCallback = std::function<void(bool ok)>;
    /// Result of a board read: the page when `ok`, an empty page otherwise.
    using PageCallback = std::function<void(bool ok, BoardPage page)>;

    /// Longest display name, in characters (code points).
    static constexpr std::size_t maxNameLength = 24;

    virtual ~GameServices() = default;

    /// Readies the client with its default configuration. Harmless when called again (the
    /// leaderboard button calls it once per run, the second path every time it starts).
    virtual void setUp() = 0;
    /// Whether the local player is signed in during this run of the game.
    virtual bool isSignedIn() const = 0;
    /// Signs the local player in (the first time, this also draws the display name
    /// "Banana NNNN"); calls back once with whether it worked.
    virtual void signIn(ResultCallback done) = 0;
    /// Submits `score` to the board `boardId` (one of the game's `GPGSIds`); the board keeps the
    /// player's best. Calls back once with whether the submission was accepted. Fails when
    /// the player is not signed in.
    virtual void reportScore(std::int64_t score, const std::string& boardId,
                             ResultCallback done) = 0;
    /// Sends the ghost (the game's ghost text) of the lap last reported to the lap board
    /// `boardId`, for other players to race. Calls back once with whether it was kept; a
    /// provider that keeps no ghosts (the local one: the save has them) fails.
    virtual void sendLapGhost(const std::string& boardId, const std::string& ghost,
                              ResultCallback done)
    {
        (void)boardId;
        (void)ghost;
        deliver([done = std::move(done)] { done(false); });
    }
    /// Reads the best `count` entries of `boardId` and the player's own entry.
    virtual void readBoard(const std::string& boardId, int count, PageCallback done) = 0;
    /// The player's display name as last known on this machine; empty before the first sign-in.
    virtual std::string displayName() const = 0;
    /// Renames the player; `name` must pass `validDisplayName` (else the result is a failure).
    /// On success `displayName()` gives the new name, trimmed.
    virtual void setDisplayName(const std::string& name, ResultCallback done) = 0;

    /// Whether the player can sign out here (a profile on a server, which its token names).
    virtual bool canSignOut() const { return false; }
    /// Signs the player out: the token is forgotten on this machine and revoked on the server;
    /// the scores stay with that player, and the next sign-in makes a new one. Calls back once
    /// with whether the server confirmed it (forgotten here in either case).
    virtual void signOut(ResultCallback done)
    {
        deliver([done = std::move(done)] { done(false); });
    }

    /// Opens the game's board display (the provider has no display of its own: the scene
    /// hands in how to open its screen with `setLeaderboardDisplay`). Nothing happens while
    /// no display is set.
    void showLeaderboards()
    {
        if (openDisplay_) {
            openDisplay_();
        }
    }
    /// Set by the scene when it is built: how to open the board display.
    void setLeaderboardDisplay(std::function<void()> open) { openDisplay_ = std::move(open); }

    /// Runs every result that became ready since the last pump, oldest first, on the calling
    /// thread (the main thread). Results that become ready while it runs wait for the next pump.
    void pump()
    {
        std::deque<std::function<void()>> ready;
        {
            std::lock_guard lock(readyMutex_);
            ready.swap(ready_);
        }
        for (auto& result : ready) {
            result();
        }
    }

    /// Whether results wait for the next `pump`.
    bool resultsWaiting()
    {
        std::lock_guard lock(readyMutex_);
        return !ready_.empty();
    }
    /// Called (from the worker's thread) whenever a result is queued, so a game loop that
    /// sleeps wakes for it; it must be safe to call from any thread.
    void setResultSignal(std::function<void()> signal)
    {
        std::lock_guard lock(readyMutex_);
        signal_ = std::move(signal);
    }

    /// Whether `name`, with spaces around it trimmed, can be a display name: 1 to 24
    /// characters of valid UTF-8, each of the accepted scripts (`acceptedInName`,
    /// NameCharacters.hpp): no control characters and none of '<', '>', '&'.
    static bool validDisplayName(std::string_view name);
    /// `name` without the spaces around it.
    static std::string trimmedName(std::string_view name);

  protected:
    /// Queues a result for the next `pump`; safe to call from any thread (an online provider
    /// calls it from its worker).
    void deliver(std::function<void()> result)
    {
        std::lock_guard lock(readyMutex_);
        ready_.push_back(std::move(result));
        if (signal_) {
            signal_();
        }
    }

  private:
    std::function<void()> openDisplay_;
    std::mutex readyMutex_;
    std::deque<std::function<void()>> ready_;
    std::function<void()> signal_;
};

} // namespace platform
