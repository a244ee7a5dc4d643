#pragma once

#include "engine/replay/RaceRecording.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace platform {

/// The race recordings' own file, `replays.sqlite3` in the data directory: the last race and
/// the best race (lowest race time) of each track and level. One table:
/// `replays(slot TEXT PRIMARY KEY, track INTEGER, level INTEGER, race_ms INTEGER, data BLOB)`,
/// the slot "last" or "best-T-L".
///
/// Same durability as the save file (WAL, synchronous=FULL, every write committed at once,
/// values bound as parameters). A damaged or foreign file is moved aside as
/// `replays.sqlite3.damaged-YYYYMMDD-HHMMSS` with a notice, and a fresh one is made; it never
/// touches the save file beside it. A folder that cannot be written gives a store in memory.
/// Main thread only; owned by the application.
class ReplayStore {
  public:
    static constexpr const char* fileName = "replays.sqlite3";

    struct Opened {
        std::unique_ptr<ReplayStore> store; ///< never null
        std::string playerMessage;          ///< empty when all is well
    };

    /// Opens (or creates) the file in `dataDir`; an empty `dataDir` gives a store in memory.
    /// Never throws.
    static Opened open(const std::filesystem::path& dataDir);

    ~ReplayStore();
    ReplayStore(const ReplayStore&) = delete;
    ReplayStore& operator=(const ReplayStore&) = delete;

    /// Keeps a finished race as the last one, and as its track and level's best when no faster
    /// one is kept. False when the device refused a write (logged).
    bool keep(const RaceRecording& recording);
    /// The last race kept.
    std::optional<RaceRecording> last();
    /// The fastest race kept on that track and level.
    std::optional<RaceRecording> best(std::int32_t track, std::int32_t level);

  private:
    explicit ReplayStore(sqlite3* db);
    std::optional<RaceRecording> read(const std::string& slot);
    bool write(const std::string& slot, const RaceRecording& recording, const std::string& bytes);

    sqlite3* db_;
};

} // namespace platform
