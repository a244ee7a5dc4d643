/*
 * Turns command-line arguments into a ServerConfig, or into a HelpRequest when help is asked for.
 * parseCommandLine starts from the defaults and walks the arguments once; numbers, addresses and
 * lists go through small parsers that return a checked result or throw std::invalid_argument
 * naming the flag. Rules that tie two options together run after the walk, so options may come in
 * any order. Apart from reading the Redis password file, nothing here opens a file or a
 * connection.
 */
#include "scores/ServerConfig.hpp"

#include "scores/ScoreStore.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace scores {

namespace {

// Accepts `text` only when the whole of it is a number from `low` to `high`, both ends included.
int parseInt(const std::string& flag, const std::string& text, int low, int high)
{
    int value = 0;
    // from_chars stops at the first character it cannot use and reports overflow in `ec`, so `12x`
    // fails the end-pointer test, while an empty text or a number too big for int fails on `ec`.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size() || value < low || value > high) {
        throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(low) +
                                    " to " + std::to_string(high) + ", not '" + text + "'");
    }
    return value;
}

// Shared by the rates, the bursts and, through parseSeconds, the timeouts, so `0` is refused for
// all of them.
double parseRate(const std::string& flag, const std::string& text)
{
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // stod throws on text without a number and on one out of range; both end in the same
        // message as a partial parse such as `5x`.
        used = 0;
    }
    // An empty text passes the length test as 0 == 0 and is caught by `value <= 0`; isfinite
    // catches the `nan` and `inf` that stod accepts.
    if (used != text.size() || !std::isfinite(value) || value <= 0 || value > 1e9) {
        throw std::invalid_argument(flag + " needs a positive number, not '" + text + "'");
    }
    return value;
}

std::chrono::milliseconds parseSeconds(const std::string& flag, const std::string& text)
{
    const double seconds = parseRate(flag, text);
    if (seconds > 86400) {
        throw std::invalid_argument(flag + " needs at most a day in seconds, not '" + text + "'");
    }
    // The cast truncates, so adding 0.5 first rounds to the nearest millisecond: `0.0126` gives
    // 12.6 + 0.5 = 13.1, hence 13 ms.
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000 + 0.5));
}

// `host` is already overwritten when a bad port throws, so a caller must drop its config then, as
// parseCommandLine does by letting the exception leave.
void parseListen(const std::string& flag, const std::string& text, std::string& host, int& port)
{
    // The last colon is the separator because an IPv6 host has colons of its own: `[::1]:8080`
    // splits into `[::1]` and `8080`, and the brackets then come off to leave `::1`.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument(flag + " needs HOST:PORT, not '" + text + "'");
    }
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    port = parseInt(flag, text.substr(colon + 1), 0, 65535);
}

std::vector<std::string> splitList(const std::string& flag, const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    // getline yields nothing after a final comma, so `a,b,` gives two items while `a,,b` is
    // refused; an empty text never enters the loop and meets the check after it.
    while (std::getline(in, item, ',')) {
        if (item.empty()) {
            throw std::invalid_argument(flag + " has an empty entry");
        }
        items.push_back(item);
    }
    if (items.empty()) {
        throw std::invalid_argument(flag + " needs at least one entry");
    }
    return items;
}

} // namespace

std::vector<std::string> defaultBoards()
{
    // The identifiers the game's boards carry (all levels, top level, beach, log, cave).
    return {"CgkIbananaAllLvl", "CgkIbananaTopLvl", "CgkIbananaBeach1", "CgkIbananaLog001",
            "CgkIbananaCave01"};
}

std::vector<std::string> defaultLapBoards()
{
    return {"lapTrack0", "lapTrack1", "lapTrack2"};
}

std::vector<std::string> allDefaultBoards()
{
    std::vector<std::string> boards = defaultBoards();
    for (std::string& board : defaultLapBoards()) {
        boards.push_back(std::move(board));
    }
    return boards;
}

// The defaults quoted here are plain text, not taken from ServerConfig or defaultLapBoards, so
// keep them in step when a default or an option in parseCommandLine changes.
std::string usage()
{
    return R"(usage: banana-racer-scores [options]
The Banana Racer score server: players, their best scores on the game's boards, ranks.

  --db FILE | postgresql://...  storage: a SQLite file (default banana-racer-scores.sqlite3,
                                made when missing) or a PostgreSQL connection string
  --redis HOST:PORT | SOCKET    keep the ranks in Redis beside a PostgreSQL --db (rebuilt from
                                it when needed; PostgreSQL answers while Redis is down)
  --redis-password-file FILE    the password Redis asks for (AUTH), on the first line of FILE
  --listen HOST:PORT            address to listen on (default 127.0.0.1:8080; port 0 picks a
                                free one and prints it)
  --metrics-listen HOST:PORT|off
                                where /metrics answers, in the Prometheus text format
                                (default 127.0.0.1:0: a free loopback port, printed)
  --cert FILE --key FILE        serve HTTPS with this certificate chain and private key (PEM)
  --trusted-proxy ADDR          believe X-Forwarded-For only from this peer (repeatable)
  --allow-origin ORIGIN         let web pages from this origin call the API (CORS; exact, e.g.
                                https://racer.example.org; repeatable; default none)
  --address-rate N --address-burst N
                                requests per second and burst per client address
                                (default 20 and 40)
  --token-rate N --token-burst N
                                authenticated requests per second and burst per player
                                (default 5 and 20)
  --signin-rate N --signin-burst N
                                new players per second and burst per client address
                                (default 0.2 and 5)
  --boards ID,ID,...            the boards kept (default the game's five and lapTrack0..2;
                                lapTrackN boards keep the shortest lap)
  --token-lifetime DAYS         a token unused this many days stops working (default 90);
                                every authenticated request renews it
  --threads N                   request threads (default 64)
  --header-timeout S --body-timeout S
                                seconds from a request's first byte within which its head
                                and its body must have arrived (default 5 and 10)
  --idle-timeout S              seconds a connection may wait between requests (default 30)
  --connections-per-address N   open connections per client address (default 64; a
                                --trusted-proxy is not counted)
  --max-connections N           open connections in all (default 20000)
  --db-connections N            database connections, or SQLite readers (default 16)
  --max-body BYTES              largest request body accepted (default 4096)
  --quiet                       no request log
  --help                        this text
Limits are kept per server process: several servers on one database each allow the full rate.
SIGTERM or SIGINT stops it after the requests in flight are answered.
)";
}

// Checks for a lower-case http or https scheme, a host and an optional port, with nothing beyond:
// a path, a trailing slash or `*` fails, since the scan must finish at the end of the text or at a
// port.
bool isOrigin(const std::string& text)
{
    const std::size_t scheme = text.find("://");
    if (scheme == std::string::npos ||
        (text.compare(0, scheme, "https") != 0 && text.compare(0, scheme, "http") != 0)) {
        return false;
    }
    // A host name or IPv4 address, or a bracketed IPv6 one, then an optional port.
    std::size_t at = scheme + 3;
    const auto digits = [](const std::string& part) {
        return !part.empty() && part.size() <= 5 &&
               std::all_of(part.begin(), part.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    };
    if (at < text.size() && text[at] == '[') {
        const std::size_t close = text.find(']', at);
        if (close == std::string::npos || close == at + 1 ||
            !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + 1),
                         text.begin() + static_cast<std::ptrdiff_t>(close), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' ||
                                    c == '.';
                         })) {
            return false;
        }
        at = close + 1;
    } else {
        const std::size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) != 0 ||
                                    text[at] == '-' || text[at] == '.')) {
            ++at;
        }
        if (at == start) {
            return false;
        }
    }
    return at == text.size() || (text[at] == ':' && digits(text.substr(at + 1)));
}

// Throws std::invalid_argument on the first bad argument. A repeated option overwrites its earlier
// value, except `--trusted-proxy` and `--allow-origin`, which add to their lists.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args)
{
    ServerConfig config;
    config.boards = allDefaultBoards();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Hands out the argument after the flag and moves `i` onto it, so the loop's own step then
        // passes over it. `flag` was bound before that move and still names the option in later
        // messages. Call it once per option.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(flag + " needs a value");
            }
            return args[++i];
        };
        if (flag == "--help" || flag == "-h") {
            return HelpRequest{};
        } else if (flag == "--db") {
            config.db = value();
        } else if (flag == "--redis") {
            config.redis = value();
        } else if (flag == "--redis-password-file") {
            const std::string& path = value();
            std::ifstream in(path);
            // Only the first line counts; an unreadable file, an empty file and an empty first
            // line all end in the same error, which names the path but not the content.
            if (!in || !std::getline(in, config.redisPassword) || config.redisPassword.empty()) {
                throw std::invalid_argument("--redis-password-file: cannot read a password from '" +
                                            path + "'");
            }
        } else if (flag == "--listen") {
            parseListen(flag, value(), config.host, config.port);
        } else if (flag == "--metrics-listen") {
            const std::string& text = value();
            if (text == "off") {
                config.metricsHost.clear();
            } else {
                parseListen(flag, text, config.metricsHost, config.metricsPort);
            }
        } else if (flag == "--cert") {
            config.cert = value();
        } else if (flag == "--key") {
            config.key = value();
        } else if (flag == "--trusted-proxy") {
            config.trustedProxies.push_back(value());
        } else if (flag == "--allow-origin") {
            const std::string& origin = value();
            if (!isOrigin(origin)) {
                throw std::invalid_argument("--allow-origin needs an origin such as "
                                            "https://racer.example.org, not '" +
                                            origin + "'");
            }
            config.allowedOrigins.push_back(origin);
        } else if (flag == "--address-rate") {
            config.addressLimit.perSecond = parseRate(flag, value());
        } else if (flag == "--address-burst") {
            config.addressLimit.burst = parseRate(flag, value());
        } else if (flag == "--token-rate") {
            config.tokenLimit.perSecond = parseRate(flag, value());
        } else if (flag == "--token-burst") {
            config.tokenLimit.burst = parseRate(flag, value());
        } else if (flag == "--signin-rate") {
            config.signInLimit.perSecond = parseRate(flag, value());
        } else if (flag == "--signin-burst") {
            config.signInLimit.burst = parseRate(flag, value());
        } else if (flag == "--boards") {
            // Replaces the default set rather than adding to it, so lap boards must be listed
            // again to be kept.
            config.boards = splitList(flag, value());
        } else if (flag == "--token-lifetime") {
            config.tokenLifetime = std::chrono::hours(24) * parseInt(flag, value(), 1, 36500);
        } else if (flag == "--threads") {
            config.threads = parseInt(flag, value(), 1, 1024);
        } else if (flag == "--header-timeout") {
            config.headerTimeout = parseSeconds(flag, value());
        } else if (flag == "--body-timeout") {
            config.bodyTimeout = parseSeconds(flag, value());
        } else if (flag == "--idle-timeout") {
            config.idleTimeout = parseSeconds(flag, value());
        } else if (flag == "--connections-per-address") {
            config.connectionsPerAddress = parseInt(flag, value(), 1, 1'000'000);
        } else if (flag == "--max-connections") {
            config.maxConnections = parseInt(flag, value(), 1, 1'000'000);
        } else if (flag == "--db-connections") {
            config.dbConnections = parseInt(flag, value(), 1, 256);
        } else if (flag == "--max-body") {
            // The lower bound of 64 keeps the value positive, so the cast to an unsigned size
            // cannot wrap; the upper one is 1 << 20 = 1048576 bytes.
            config.maxBodyBytes = static_cast<std::size_t>(parseInt(flag, value(), 64, 1 << 20));
        } else if (flag == "--quiet") {
            config.requestLog = false;
        } else {
            throw std::invalid_argument("unknown option '" + flag + "'");
        }
    }
    // True when exactly one of the two is set; both or neither pass. It has to wait until here,
    // since either option may come first.
    if (config.cert.empty() != config.key.empty()) {
        throw std::invalid_argument("--cert and --key go together");
    }
    // Redis beside a SQLite file is refused here, because openStore would otherwise open the
    // SQLite store and silently leave Redis unused.
    if (!config.redis.empty() && !isPostgresUrl(config.db)) {
        throw std::invalid_argument("--redis keeps the ranks of a postgresql:// --db only");
    }
    // Catches `--db` given with an empty value, which openStore would take for a SQLite path.
    if (config.db.empty()) {
        throw std::invalid_argument("--db needs a file or a postgresql:// connection string");
    }
    return config;
}

} // namespace scores
