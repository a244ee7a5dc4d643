#include "devices/sqlite/InstanceLock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::filesystem::path& dataDir,
                                                    Outcome& outcome)
{
    const std::filesystem::path file = dataDir / fileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Only a folder nobody may write to has nothing to guard: no copy can keep a save in it.
        // Anything else in the lock's place (a folder, a file we may not open, a link) leaves
        // open whether another copy runs.
        const bool folderWritable = ::access(dataDir.c_str(), W_OK) == 0;
        outcome = folderWritable ? Outcome::CannotTell : Outcome::NotPossible;
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        outcome = why == EWOULDBLOCK ? Outcome::TakenByAnother : Outcome::CannotTell;
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock()
{
    ::close(fd_);
}

} // namespace platform
