#pragma once

#include "scores/RateLimiter.hpp"

#include <chrono>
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
    /// A token unused this long stops working; every authenticated request renews it.
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 90);
    int threads = 64;
    /// A request's head must arrive within this time of its first byte, and its body within
    /// bodyTimeout of that first byte: a client trickling bytes is cut off however steadily it
    /// sends.
    std::chrono::milliseconds headerTimeout{5000};
    std::chrono::milliseconds bodyTimeout{10000};
    /// A connection with no request under way is closed after this long.
    std::chrono::milliseconds idleTimeout{30000};
    /// Open connections one client address may hold (not counted for a `--trusted-proxy`, whose
    /// connections carry many players), and all connections together.
    int connectionsPerAddress = 64;
    int maxConnections = 20000;
    int dbConnections = 16;
    std::size_t maxBodyBytes = 4096;
    bool requestLog = true;
    /// Where `/metrics` listens: its own listener, on loopback unless told otherwise (port 0
    /// picks a free one and prints it). An empty host switches it off.
    /// Redis for the ranks (HOST:PORT or a Unix socket path), beside a PostgreSQL `db`.
    std::string redis;
    /// Read from `--redis-password-file` (never given on the command line, where every user
    /// of the machine could read it).
    std::string redisPassword;
    std::string metricsHost = "127.0.0.1";
    int metricsPort = 0;
};

/// The game's five boards (higher is better).
std::vector<std::string> defaultBoards();

/// The game's best-lap boards, one per track (lower is better).
std::vector<std::string> defaultLapBoards();

/// The boards a server keeps unless `--boards` names others: the five and the lap boards.
std::vector<std::string> allDefaultBoards();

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
