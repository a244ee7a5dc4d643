#pragma once

#include "scores/RateLimiter.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace scores {

/// Everything the command line sets, with the defaults `--help` states.
struct ServerConfig {
    std::string db = "banana-racer-scores.sqlite3";
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string cert;
    std::string key;
    std::vector<std::string> trustedProxies;
    /// Web pages whose scripts may call the API (CORS), each an exact origin
    /// ("https://racer.example.org"); none by default, so a browser lets no page read an answer.
    std::vector<std::string> allowedOrigins;
    /// Every request from one client address (sign-in, reads, submissions).
    RateLimit addressLimit{20, 40};
    /// Every authenticated request of one player: a board visit is five submissions and reads.
    RateLimit tokenLimit{5, 20};
    /// New players from one client address.
    RateLimit signInLimit{0.2, 5};
    std::vector<std::string> boards;
    int threads = 64;
    int dbConnections = 16;
    std::size_t maxBodyBytes = 4096;
    bool requestLog = true;
};

/// The boards a server keeps unless `--boards` names others: the game's five.
std::vector<std::string> defaultBoards();

/// What the command line asked for: run with a configuration, or print the help.
struct HelpRequest {};
using ParsedCommandLine = std::variant<ServerConfig, HelpRequest>;

/// Reads the arguments; throws std::invalid_argument with a one-line reason for bad ones.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

/// Whether `text` is an origin `--allow-origin` takes: "http://" or "https://", a host, an
/// optional port, and nothing after it (no path, no wildcard).
bool isOrigin(const std::string& text);

/// The `--help` text.
std::string usage();

} // namespace scores
