#pragma once

#include "engine/store/KeyValueStore.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

/// Finds the data directory and opens the save store in it at start-up, so that a bad save
/// file or an unwritable folder never keeps the game from starting.
///
/// - A damaged or foreign `prefs.sqlite3` (or something that is not a file in its place) is
///   moved aside, with its -wal and -shm files, as `prefs.sqlite3.damaged-YYYYMMDD-HHMMSS`,
///   and the game starts on a fresh save file.
/// - A folder that cannot be made or written gives a store in memory: the game plays, but
///   nothing is kept after quitting. A readable save file found there is copied into it.
/// Each outcome is logged; the player-facing message says what happened in plain words.
class SaveStoreOpener {
  public:
    /// Name of the save file inside the data directory.
    static constexpr const char* fileName = "prefs.sqlite3";

    /// The store the game runs on and what the player should be told about it.
    struct Result {
        /// Never null; owned by the application for the whole run.
        std::unique_ptr<KeyValueStore> store;
        /// Empty when all is well; otherwise one message to show the player once.
        std::string playerMessage;
        /// False when progress lives only in memory and is lost on quitting.
        bool persistent = false;
    };

    /// The data directory: `dataDirOption` (the --data-dir value) when not empty, else
    /// $XDG_DATA_HOME/banana-racer, else ~/.local/share/banana-racer; empty when there is no
    /// home directory either.
    static std::filesystem::path resolveDataDir(const std::string& dataDirOption);
    /// The same with the environment handed in; a null or empty value counts as unset, and a
    /// relative XDG_DATA_HOME is ignored as the XDG rules ask.
    static std::filesystem::path resolveDataDir(const std::string& dataDirOption,
                                                const char* xdgDataHome, const char* home);

    /// Renames a damaged SQLite file and its -wal and -shm companions to
    /// `NAME.damaged-YYYYMMDD-HHMMSS` (a name no file has yet); the new name of the main file, or
    /// empty (with everything put back and `failure` set) when a rename fails. The services file
    /// is kept aside the same way.
    static std::filesystem::path moveAside(const std::filesystem::path& file, std::string& failure);

    /// Creates `dataDir` when needed and opens the save file in it. Never throws.
    static Result open(const std::filesystem::path& dataDir);
    /// The save's progress copied into a store in memory, the file and folder left untouched:
    /// for a run that cannot tell whether another copy of the game writes the save. The
    /// message says so. Never throws.
    static Result openReadOnly(const std::filesystem::path& dataDir);
};

} // namespace platform
