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
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        outcome = Outcome::NotPossible;
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        outcome = why == EWOULDBLOCK ? Outcome::TakenByAnother : Outcome::NotPossible;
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
