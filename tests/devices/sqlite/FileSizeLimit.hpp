#pragma once

#include <sys/resource.h>

#include <csignal>

namespace platform::storetest {

/// While alive, every write of this process to any file at or past `bytes` fails with EFBIG,
/// as on a full disk; works for root too, unlike file permissions.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    struct sigaction previousAction_ {};
};

} // namespace platform::storetest
