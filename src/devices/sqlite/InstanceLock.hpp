#pragma once

#include <filesystem>
#include <memory>

namespace platform {

/// Keeps a second copy of the game off a data folder that one copy is using: two copies on one
/// save would overwrite each other's progress. The lock is an advisory lock on a file in the
/// folder, held for the owner's life and dropped by the system when the process ends, however
/// it ends, so a crash never leaves the folder locked.
class InstanceLock {
  public:
    /// What trying the lock found.
    enum class Outcome {
        Held,           ///< this process holds the folder now
        TakenByAnother, ///< another running copy holds it
        NotPossible,    ///< the lock file cannot be made (an unwritable folder): nothing to guard
        /// Something in the lock's place cannot be opened or locked (a folder, a file of another
        /// user, a file system without locks): whether another copy runs is unknown, so the
        /// save must not be written.
        CannotTell,
    };

    /// Name of the lock file inside the data directory.
    static constexpr const char* fileName = ".banana-racer.lock";

    /// Tries to take the folder's lock without waiting.
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& dataDir,
                                                 Outcome& outcome);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace platform
