#pragma once

#include "app/CommandLine.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class GameServices;
class ServicesStore;
} // namespace platform

namespace app {

/// The game-services provider of this run and the file it keeps its profile in.
struct ServicesChoice {
    /// Never null; must outlive `services`.
    std::unique_ptr<platform::ServicesStore> store;
    /// Never null.
    std::unique_ptr<platform::GameServices> services;
    /// Empty when all is well; otherwise one message to show the player once.
    std::string playerMessage;
};

/// Opens services.sqlite3 in `dataDir` (in memory when empty), remembers `--services-url`
/// (or forgets it for "local") and picks the provider: `--services` gives the local provider
/// with that scripted outcome, whatever server is remembered; else a remembered server gives
/// the online provider; else the local one.
ServicesChoice chooseGameServices(const Options& options, const std::filesystem::path& dataDir);

} // namespace app
