#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A score server's address from `--services-url`, checked: https, or plain http only to this
/// machine (nothing else may carry a player's token in clear).
struct ServerAddress {
    std::string scheme; ///< "http" or "https"
    std::string host;   ///< without brackets for IPv6
    int port = 0;
    std::string basePath; ///< "" or "/prefix" without a trailing slash

    /// "scheme://host:port", what the HTTP client takes.
    std::string origin() const;
    bool loopback() const;
};

/// The address, or the reason it cannot be used.
struct ParsedAddress {
    std::optional<ServerAddress> address;
    std::string problem;
};

ParsedAddress parseServerAddress(std::string_view url);

} // namespace platform
