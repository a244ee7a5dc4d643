/*
 * Makes a uniquely named directory under the system's temporary path, and removes it with its
 * contents when the object goes.
 */
#include "TempDir.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace platform::storetest {

TempDir::TempDir()
{
    // mkdtemp overwrites the six X's in place, so it needs this writable copy.
    std::string pattern = (std::filesystem::temp_directory_path() / "banana-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir()
{
    // Passing an error code keeps remove_all from throwing filesystem errors out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace platform::storetest
