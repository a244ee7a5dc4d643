#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

/// Tells whether the write-ahead log (-wal) beside a save file belongs to it. SQLite replays any
/// valid -wal into the file beside it, so a backup restored next to a leftover -wal, or a -wal
/// copied from another save, would quietly replace or damage the player's progress. The store
/// keeps a small companion file (`<save>-pair`) naming the log generation (its two salts) that
/// runs on the main file, and a hash of each of the main file's pages; it is renewed whenever a
/// log generation starts and after every checkpoint, and checked before anything opens the save.
///
/// A log belongs when the main file is as recorded and the log is the recorded generation (or
/// the next one, or any after a record made with no log), or when the log is the recorded
/// generation and every page of the main file that changed is a version the log holds (a
/// checkpoint cut short by a crash). A save the game closed cleanly has no log of its own (the
/// close copied it into the file and removed it) and its record says so: any log found beside it
/// is stray (the save is whole; only the log must not be replayed). Anything else is foreign.
class WalPairing {
  public:
    /// What the files beside the save say.
    enum class Verdict {
        NoLog,   ///< no -wal, or an empty one: nothing to replay
        Belongs, ///< the log was written on this very main file
        Unknown, ///< no record yet (a save from before records were kept): trusted
        Foreign, ///< the log was written on another file: replaying it would damage the save
        /// A log beside a save the game closed cleanly and nobody changed since: the log came
        /// from elsewhere, the save itself is whole.
        StrayLog,
    };

    /// The companion file's suffix after the save file's name.
    static constexpr const char* suffix = "-pair";

    /// Judges the -wal beside `file` without opening the database.
    static Verdict check(const std::filesystem::path& file);
    /// Records the current log generation and main file; false when it cannot be written (the
    /// check then trusts the next log as a save without a record). `closed` marks the record
    /// of a clean close that left no log.
    static bool record(const std::filesystem::path& file, bool closed = false);

    /// The two salts of the -wal's header, or nothing when there is no valid header.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>>
    logSalts(const std::filesystem::path& file);
};

} // namespace platform
