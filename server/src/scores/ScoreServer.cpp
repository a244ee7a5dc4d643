/*
 * Serves the score boards over HTTP, turning requests into calls on a ScoreStore and its results
 * into JSON. A request first passes the pre-routing handler, which sets the cross-origin headers,
 * applies the address limit and answers preflights. Its route handler then checks the token where
 * one is needed, validates the input and only then calls the store; the logger at the end records
 * metrics and the log line. Handlers share the store, the rate limiters and the log stream, whose
 * writes logMutex_ keeps whole. Call bind() before run(), and stop() to end it.
 */
#include "scores/ScoreServer.hpp"

#include "scores/Token.hpp"
#include "scores/Validation.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <random>
#include <sstream>

namespace scores {

namespace {

using nlohmann::json;

/// Largest page a board read returns, and the deepest offset it pages to.
constexpr std::int64_t maxPageSize = 100;
constexpr std::int64_t defaultPageSize = 10;
constexpr std::int64_t maxOffset = 100'000;

/// A token's last use is written at most this often (milliseconds): a board visit is a burst of
/// requests, and one write per burst keeps the lifetime exact to the minute.
constexpr std::int64_t tokenRenewalMs = 60'000;

// Wall time rather than a steady clock: these values are stored and compared later, perhaps by
// another process or after a restart.
std::int64_t wallMs(std::chrono::system_clock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

void answer(httplib::Response& response, int status, const json& body)
{
    // dump() throws on a string that is not valid UTF-8, so text put into an answer has to be
    // valid already. Strings taken from a parsed body are, since the parser refuses others.
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void fault(httplib::Response& response, int status, const std::string& reason)
{
    answer(response, status, json{{"error", reason}});
}

/// The key whose value the parser was reading when it met a number it cannot hold.
std::string outsideNumberField(const std::string& body)
{
    std::string key = "a field";
    try {
        // The callback notes each key as it is read, so when the parser throws, `key` holds the
        // last one before the number. For {"score": 1e400} that is "score"; for a bare 1e400 no
        // key was read and "a field" stays. The parsed value itself is not used.
        const json ignored = json::parse(body, [&](int, json::parse_event_t event, json& parsed) {
            if (event == json::parse_event_t::key && parsed.is_string()) {
                key = parsed.get<std::string>();
            }
            return true;
        });
    } catch (const json::exception&) {
    }
    // The key comes from the client: keep the reason short and free of anything odd.
    if (key.size() > 24 || nameProblem(key)) {
        return "a field";
    }
    return key;
}

/// Reads the body as a JSON object; answers 400 with a short reason otherwise.
std::optional<json> jsonBody(const httplib::Request& request, httplib::Response& response,
                             bool emptyAllowed)
{
    // Lets a client sign in with no body at all: the empty object has no name, so signIn() picks
    // one.
    if (request.body.empty() && emptyAllowed) {
        return json::object();
    }
    try {
        json body = json::parse(request.body);
        if (!body.is_object()) {
            fault(response, 400, "body must be a JSON object");
            return std::nullopt;
        }
        return body;
    } catch (const json::parse_error& e) {
        fault(response, 400, "malformed JSON at byte " + std::to_string(e.byte));
        return std::nullopt;
    } catch (const json::out_of_range&) {
        // A number beyond what a double holds (1e400): name the field it was given for, which
        // only a second, slower parse that follows the keys can tell.
        fault(response, 400, outsideNumberField(request.body) + " is a number outside 64 bits");
        return std::nullopt;
    } catch (const json::exception&) {
        // The library's base exception has to come last, or it would catch the two kinds above
        // before they got their own reasons.
        fault(response, 400, "malformed JSON");
        return std::nullopt;
    }
}

/// A whole non-negative number from a query parameter, within bounds.
std::optional<std::int64_t> queryNumber(const httplib::Request& request, const char* name,
                                        std::int64_t fallback, std::int64_t low, std::int64_t high)
{
    if (!request.has_param(name)) {
        return fallback;
    }
    const std::string text = request.get_param_value(name);
    std::int64_t value = 0;
    // from_chars skips no blanks and takes no plus sign, and it reports a number too big for 64
    // bits through ec. It stops at the first character that is no digit, so "10x" gives 10 with
    // ptr at the x, and the ptr test below refuses it. A parameter that is present but empty is
    // refused too, not replaced by the fallback.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

std::string utcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // gmtime_r fills a local struct; plain gmtime shares one buffer between threads, and log lines
    // are made on several at once.
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::ostringstream text;
    // The remainder is padded to three digits: 42 ms prints as ".042", where ".42" would read as
    // 420 ms.
    text << std::put_time(&parts, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0')
         << millis << 'Z';
    return text.str();
}

std::string trim(std::string text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // A text of blanks only gives npos for both searches and must not reach substr(). For "  a b "
    // first is 2 and last is 4, so three characters, "a b", are kept.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

FrontSettings frontSettings(const ServerConfig& config)
{
    FrontSettings front;
    front.host = config.host;
    front.port = config.port;
    front.cert = config.cert;
    front.key = config.key;
    front.workers = config.threads;
    front.maxBodyBytes = config.maxBodyBytes;
    // Ghost uploads have a size limit of their own, so maxBodyBytes can stay small for the other
    // routes.
    front.largeBodySuffix = "/ghost";
    front.largeBodyBytes = maxGhostBodyBytes;
    front.headerTimeout = config.headerTimeout;
    front.bodyTimeout = config.bodyTimeout;
    front.idleTimeout = config.idleTimeout;
    front.connectionsPerAddress = config.connectionsPerAddress;
    front.maxConnections = config.maxConnections;
    // A trusted proxy carries many players on its connections; it limits them itself.
    front.uncappedPeers = config.trustedProxies;
    return front;
}

} // namespace

// The store and the log are held by reference and must outlive the server. boards_ serves to look
// up a board's id, while config_.boards keeps the order in which GET /v1/boards lists them.
ScoreServer::ScoreServer(const ServerConfig& config, ScoreStore& store, std::ostream& log,
                         Clock clock)
    : config_(config), store_(store), clock_(std::move(clock)), log_(log),
      boards_(config.boards.begin(), config.boards.end()), addressLimiter_(config.addressLimit),
      tokenLimiter_(config.tokenLimit), signInLimiter_(config.signInLimit),
      http_(std::make_unique<HttpFront>(frontSettings(config)))
{
    routes();
    metrics_.addGauge({"banana_scores_connections_open", "Client connections open.",
                       [this] { return static_cast<double>(http_->openConnections()); }});
    metrics_.addGauge({"banana_scores_requests_queued",
                       "Requests read whole and waiting for a worker.",
                       [this] { return static_cast<double>(http_->queuedRequests()); }});
    store_.addGauges(metrics_);
    if (!config.metricsHost.empty()) {
        // Its own listener, so that scraping never waits behind players, and the API port
        // never shows what the server counts.
        FrontSettings settings;
        settings.host = config.metricsHost;
        settings.port = config.metricsPort;
        settings.workers = 1;
        settings.loops = 1;
        settings.connectionsPerAddress = 16;
        settings.maxConnections = 64;
        metricsFront_ = std::make_unique<HttpFront>(settings);
        metricsFront_->Get("/metrics",
                           [this](const httplib::Request&, httplib::Response& response) {
                               response.set_content(metrics_.render(), "text/plain; version=0.0.4");
                           });
    }
}

ScoreServer::~ScoreServer() = default;

int ScoreServer::bind()
{
    const int port = http_->bind();
    if (metricsFront_) {
        // Only the API port is returned; the metrics port is kept for run(), which starts no
        // metrics thread while it is 0.
        metricsPort_ = metricsFront_->bind();
    }
    return port;
}

std::size_t ScoreServer::openConnections() const
{
    return http_->openConnections();
}

void ScoreServer::run()
{
    if (metricsFront_ && metricsPort_ != 0) {
        metricsThread_ = std::thread([this] { metricsFront_->run(); });
    }
    // The API is served on the calling thread. Once it ends, the metrics front is stopped and its
    // thread joined, because destroying a thread that is still joinable ends the process.
    http_->run();
    if (metricsThread_.joinable()) {
        metricsFront_->stop();
        metricsThread_.join();
    }
}

void ScoreServer::stop()
{
    http_->stop();
    if (metricsFront_) {
        // With a metrics thread running, this front is stopped twice, here and at the end of
        // run(), so its stop() has to bear being repeated.
        metricsFront_->stop();
    }
}

void ScoreServer::routes()
{
    using httplib::Request;
    using httplib::Response;
    http_->set_pre_routing_handler([this](const Request& request, Response& response) {
        // Comes before every early return, so that refusals and health answers carry the
        // cross-origin headers too and a permitted page can read a 429 with its Retry-After.
        const bool pageAllowed = allowPage(request, response);
        // Health checks skip the address limit: a probe that asks often must not get a 429 and
        // take a working server for a broken one.
        if (request.path == "/v1/health" || request.path == "/v1/health/live") {
            return HttpFront::HandlerResponse::Unhandled;
        }
        if (!allow(addressLimiter_, config_.addressLimit, "address:", clientAddress(request))) {
            // Asked without a key, so the same figure serves whether the shared bucket or the
            // local one refused.
            response.set_header("Retry-After", std::to_string(addressLimiter_.retryAfterSeconds()));
            fault(response, 429, "too many requests from this address");
            return HttpFront::HandlerResponse::Handled;
        }
        // Preflights come after the limit and so count against it: a page's POST with a JSON body
        // can cost its address two requests.
        if (request.method == "OPTIONS") {
            preflight(request, response, pageAllowed);
            return HttpFront::HandlerResponse::Handled;
        }
        return HttpFront::HandlerResponse::Unhandled;
    });
    // Every handler answers a storage failure with 503 and nothing acknowledged.
    const auto guarded = [this](void (ScoreServer::*handler)(const Request&, Response&)) {
        // Only StoreError is caught here; other exceptions go on to the exception handler below
        // and give a 500. The error's text goes to the log, and the client sees a fixed reason.
        return [this, handler](const Request& request, Response& response) {
            try {
                (this->*handler)(request, response);
            } catch (const StoreError& e) {
                logEvent("storage error", e.what());
                fault(response, 503, "storage unavailable");
            }
        };
    };
    http_->Post("/v1/players", guarded(&ScoreServer::signIn));
    http_->Put("/v1/players/me", guarded(&ScoreServer::rename));
    http_->Get("/v1/players/me", guarded(&ScoreServer::whoAmI));
    http_->Delete("/v1/players/me/token", guarded(&ScoreServer::revoke));
    // The group stops at a slash, so a board's id is a single path segment; the handlers read it
    // as matches[1].
    http_->Post(R"(/v1/boards/([^/]+)/scores)", guarded(&ScoreServer::submit));
    http_->Get(R"(/v1/boards/([^/]+))", guarded(&ScoreServer::readBoard));
    http_->Put(R"(/v1/boards/([^/]+)/ghost)", guarded(&ScoreServer::sendGhost));
    http_->Get(R"(/v1/boards/([^/]+)/leader/ghost)", guarded(&ScoreServer::leaderGhost));
    http_->Get("/v1/boards", [this](const Request&, Response& response) {
        // "boards" keeps listing only the higher-is-better boards, as clients before the lap
        // boards read it; "kinds" lists every board with its order.
        json scoreBoards = json::array();
        json kinds = json::array();
        for (const std::string& board : config_.boards) {
            const bool lap = boardKind(board) == BoardKind::lap;
            if (!lap) {
                scoreBoards.push_back(board);
            }
            kinds.push_back({{"id", board},
                             {"kind", lap ? "lap" : "score"},
                             {"order", lap ? "lower" : "higher"}});
        }
        answer(response, 200, json{{"boards", scoreBoards}, {"kinds", kinds}});
    });
    http_->Get("/v1/health", [this](const Request&, Response& response) {
        if (store_.healthy()) {
            answer(response, 200, json{{"status", "ok"}});
        } else {
            answer(response, 503, json{{"status", "storage unavailable"}});
        }
    });
    // Live: the process is up and answering, whatever its storage does (ready is /v1/health).
    http_->Get("/v1/health/live", [](const Request&, Response& response) {
        answer(response, 200, json{{"status", "live"}});
    });
    http_->set_error_handler([](const Request&, Response& response) {
        // A body means that a handler gave its reason through fault(), which is kept. Bare
        // statuses, such as a 404 for a path with no route, get a JSON reason here.
        if (!response.body.empty()) {
            return;
        }
        switch (response.status) {
        case 404:
            fault(response, 404, "not found");
            break;
        case 413:
            fault(response, 413, "body too large");
            break;
        default:
            fault(response, response.status, "request refused");
            break;
        }
    });
    http_->set_exception_handler(
        [this](const Request&, Response& response, std::exception_ptr error) {
            std::string what = "unknown";
            try {
                // Rethrowing is the only way to read an exception_ptr. Something thrown that is
                // not a std::exception has no text to offer and is logged as "unknown".
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            logEvent("request failed", what);
            fault(response, 500, "internal error");
        });
    http_->set_logger(
        [this](const Request& request, const Response& response) { answered(request, response); });
}

bool ScoreServer::allowPage(const httplib::Request& request, httplib::Response& response) const
{
    if (config_.allowedOrigins.empty()) {
        // With no origins configured no header is set at all, and each preflight ends in a 403.
        return false;
    }
    // Answers differ by the asking page's origin: a cache in between keeps them apart.
    response.set_header("Vary", "Origin");
    const std::string origin = request.get_header_value("Origin");
    // The origin is compared as a whole string, so the settings must spell it as browsers send it:
    // scheme, host and any unusual port, with no slash at the end.
    const bool allowed =
        !origin.empty() && std::find(config_.allowedOrigins.begin(), config_.allowedOrigins.end(),
                                     origin) != config_.allowedOrigins.end();
    if (allowed) {
        // Only that page may read the answer; the token travels in a header, never a cookie, so
        // no credentials are allowed.
        response.set_header("Access-Control-Allow-Origin", origin);
        response.set_header("Access-Control-Expose-Headers", "Retry-After");
    }
    return allowed;
}

void ScoreServer::preflight(const httplib::Request& request, httplib::Response& response,
                            bool pageAllowed) const
{
    // A browser asks before a page's request with a token or a JSON body: the methods and
    // headers the API uses, from an origin the settings name, and nothing else.
    const std::string method = request.get_header_value("Access-Control-Request-Method");
    // Without the request-method header the method is empty, so an OPTIONS request that is no
    // preflight gets a 403 as well.
    const bool methodKnown =
        method == "GET" || method == "POST" || method == "PUT" || method == "DELETE";
    bool headersKnown = true;
    std::stringstream in(request.get_header_value("Access-Control-Request-Headers"));
    std::string header;
    while (std::getline(in, header, ',')) {
        // Header names ignore case and may have blanks around them: "Authorization, Content-Type"
        // becomes "authorization" and "content-type". An empty name passes, so a stray comma does
        // no harm; a missing header gives no names and passes too.
        std::string name = trim(header);
        // The character goes through unsigned char because tolower() is undefined for negative
        // values, which a plain char can hold.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        headersKnown =
            headersKnown && (name.empty() || name == "authorization" || name == "content-type");
    }
    if (!pageAllowed || !methodKnown || !headersKnown) {
        fault(response, 403, "cross-origin request not allowed");
        return;
    }
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
    response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    // Browsers may reuse this answer for up to ten minutes, so a change to the allowed origins can
    // take that long to reach a page.
    response.set_header("Access-Control-Max-Age", "600");
}

// The kind keeps the three limits apart in the shared store, where all keys live together: player
// 42 draws from "player:42". The local limiters are separate objects and need only the bare key.
bool ScoreServer::allow(RateLimiter& local, const RateLimit& limit, const char* kind,
                        const std::string& key)
{
    // The buckets every process shares while the store has them; this process's own while
    // it cannot reach them (each process then allows the full rate).
    if (const auto shared = store_.allowShared(kind + key, limit.perSecond, limit.burst)) {
        // The condition above asks whether the store answered at all; the answer itself may be
        // false. A shared refusal is therefore final and does not get a second chance at the local
        // bucket.
        return *shared;
    }
    return local.allow(key);
}

std::string ScoreServer::clientAddress(const httplib::Request& request) const
{
    const auto trusted = [this](const std::string& address) {
        return std::find(config_.trustedProxies.begin(), config_.trustedProxies.end(), address) !=
               config_.trustedProxies.end();
    };
    // Any client can write X-Forwarded-For, so it counts only when the direct peer is one of our
    // proxies. Addresses are compared as text, and the settings must spell them as the server sees
    // them.
    if (!trusted(request.remote_addr) || !request.has_header("X-Forwarded-For")) {
        return request.remote_addr;
    }
    // Each proxy appends the peer it saw: walk back from the right past our own proxies; the
    // first address they did not add themselves is the client.
    std::vector<std::string> hops;
    std::stringstream in(request.get_header_value("X-Forwarded-For"));
    std::string hop;
    while (std::getline(in, hop, ',')) {
        hops.push_back(trim(hop));
    }
    // With the hops "x, c, p" and p one of our proxies, p is skipped and c returned. The x is
    // never looked at, since the client itself may have sent it.
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        if (!it->empty() && !trusted(*it)) {
            return *it;
        }
    }
    // Reached when the header names nobody but our own proxies, or only blanks: the peer is then
    // the best address known.
    return request.remote_addr;
}

// Returns the player the token belongs to, or nothing after it has already written the 401 or 429.
// Callers must then return at once and leave the response as it is.
std::optional<StoredPlayer> ScoreServer::authenticate(const httplib::Request& request,
                                                      httplib::Response& response)
{
    const auto refuse = [&](const std::string& reason) {
        response.set_header("WWW-Authenticate", "Bearer");
        fault(response, 401, reason);
        return std::nullopt;
    };
    if (!request.has_header("Authorization")) {
        return refuse("missing token");
    }
    const auto token = parseBearer(request.get_header_value("Authorization"));
    if (!token) {
        return refuse("malformed token");
    }
    auto player = store_.findPlayer(token->player);
    // The stored hash is compared in constant time; an unknown player, a revoked token (its
    // hash is gone) and a wrong secret give the same answer.
    const std::string presented = sha256Hex(token->secret);
    // An empty hash marks a revoked token and counts as no player. The filler in its place has the
    // length of a real hash, so the comparison below does the same work.
    const bool known = player && !player->tokenHash.empty();
    const std::string stored = known ? player->tokenHash : std::string(presented.size(), '0');
    // The comparison stands first because || would skip it otherwise, and the time taken would
    // then tell unknown players from known ones. `known` still decides if the filler should happen
    // to match.
    if (!constantTimeEquals(presented, stored) || !known) {
        return refuse("unknown token");
    }
    // An expired token is as unknown as a made-up one; a live one is renewed by this use.
    const std::int64_t now = wallMs(clock_());
    const std::int64_t lifetimeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(config_.tokenLifetime).count();
    // Counts from the last recorded use, not from sign-in; a token used exactly one lifetime ago
    // still passes.
    if (now - player->tokenUsedMs > lifetimeMs) {
        return refuse("unknown token");
    }
    // A use 59,999 ms after the recorded one writes nothing; one at 60,000 ms does. The lifetime
    // has to be longer than this minute, or a token would expire before any use could renew it.
    if (now - player->tokenUsedMs >= tokenRenewalMs) {
        store_.touchToken(player->id, now);
    }
    // Comes after the token check, so that requests with a made-up secret cannot use up the real
    // player's allowance.
    if (!allow(tokenLimiter_, config_.tokenLimit, "player:", std::to_string(player->id))) {
        response.set_header("Retry-After", std::to_string(tokenLimiter_.retryAfterSeconds()));
        fault(response, 429, "too many requests for this player");
        return std::nullopt;
    }
    return player;
}

void ScoreServer::signIn(const httplib::Request& request, httplib::Response& response)
{
    // Signing in needs no token, so the address is all there is to count by. Checked before the
    // body is parsed, and in addition to the general address limit.
    if (!allow(signInLimiter_, config_.signInLimit, "signin:", clientAddress(request))) {
        response.set_header("Retry-After", std::to_string(signInLimiter_.retryAfterSeconds()));
        fault(response, 429, "too many new players from this address");
        return;
    }
    const auto body = jsonBody(request, response, true);
    if (!body) {
        return;
    }
    std::string name;
    // A null name counts as none and gets a default. contains() has to come first, here and in the
    // other handlers: on a const object, [] with a missing key is undefined.
    if (body->contains("name") && !(*body)["name"].is_null()) {
        if (!(*body)["name"].is_string()) {
            fault(response, 400, "name must be a string");
            return;
        }
        name = (*body)["name"].get<std::string>();
        if (const auto problem = nameProblem(name)) {
            fault(response, 400, *problem);
            return;
        }
    } else {
        std::random_device random;
        name = defaultName(random());
    }
    const std::string secret = randomSecret();
    // Only the hash is stored, so this answer is the one time the full token can be given out. The
    // player is created first because the token contains the new id.
    const std::int64_t id = store_.createPlayer(name, sha256Hex(secret), wallMs(clock_()));
    answer(response, 201,
           json{{"player", id}, {"name", name}, {"token", formatToken(Token{id, secret})}});
}

void ScoreServer::whoAmI(const httplib::Request& request, httplib::Response& response)
{
    if (const auto player = authenticate(request, response)) {
        answer(response, 200, json{{"player", player->id}, {"name", player->name}});
    }
}

void ScoreServer::rename(const httplib::Request& request, httplib::Response& response)
{
    const auto player = authenticate(request, response);
    if (!player) {
        return;
    }
    // Unlike at sign-in a body is required here, and a null name is refused rather than replaced
    // by a default.
    const auto body = jsonBody(request, response, false);
    if (!body) {
        return;
    }
    if (!body->contains("name") || !(*body)["name"].is_string()) {
        fault(response, 400, "name must be a string");
        return;
    }
    const std::string name = (*body)["name"].get<std::string>();
    if (const auto problem = nameProblem(name)) {
        fault(response, 400, *problem);
        return;
    }
    store_.renamePlayer(player->id, name);
    answer(response, 200, json{{"player", player->id}, {"name", name}});
}

void ScoreServer::revoke(const httplib::Request& request, httplib::Response& response)
{
    if (const auto player = authenticate(request, response)) {
        // From here on authenticate() finds no hash for the player, and the token just used is
        // answered as unknown.
        store_.revokeToken(player->id);
        response.status = 204;
    }
}

void ScoreServer::submit(const httplib::Request& request, httplib::Response& response)
{
    const std::string board = request.matches[1];
    // Checked before the token, so an unknown board costs no lookup in the store.
    if (boards_.count(board) == 0) {
        fault(response, 404, "unknown board");
        return;
    }
    const auto player = authenticate(request, response);
    if (!player) {
        return;
    }
    const auto body = jsonBody(request, response, false);
    if (!body) {
        return;
    }
    // The field is optional, as the token alone decides whose score it is. If sent, it must agree,
    // so a client that mixes up two players gets a 403 instead of a score on the wrong one.
    if (body->contains("player")) {
        const json& claimed = (*body)["player"];
        if (!claimed.is_number_integer() || claimed.get<std::int64_t>() != player->id) {
            fault(response, 403, "a player can submit only their own scores");
            return;
        }
    }
    if (!body->contains("score")) {
        fault(response, 400, "score is missing");
        return;
    }
    const json& score = (*body)["score"];
    // The parser turns 5.0, 1e3 and integers too big for 64 bits into floating point, so all of
    // these are refused here, even where the value is whole.
    if (!score.is_number_integer()) {
        fault(response, 400, "score must be a whole number");
        return;
    }
    // Numbers without a sign are held as unsigned 64-bit, and the larger ones turn negative when
    // read as signed: 18446744073709551615 would become -1. The unsigned comparison therefore
    // comes first.
    if ((score.is_number_unsigned() && score.get<std::uint64_t>() > maxScore) ||
        !scoreInRange(score.get<std::int64_t>())) {
        fault(response, 400, "score must be from 1 to 1000000");
        return;
    }
    // The store ranks higher values first, while a lap is better when lower, so scores pass
    // through storedScore() on the way in and shownScore() on the way out. The answer gives the
    // best score kept: after a best of 500, a 300 on a score board returns 500 with improved
    // false.
    const SubmitOutcome outcome =
        store_.submit(player->id, board, storedScore(board, score.get<std::int64_t>()));
    answer(response, 200,
           json{{"board", board},
                {"score", shownScore(board, outcome.best)},
                {"improved", outcome.improved}});
}

void ScoreServer::readBoard(const httplib::Request& request, httplib::Response& response)
{
    const std::string board = request.matches[1];
    if (boards_.count(board) == 0) {
        fault(response, 404, "unknown board");
        return;
    }
    const auto limit = queryNumber(request, "limit", defaultPageSize, 1, maxPageSize);
    if (!limit) {
        fault(response, 400, "limit must be from 1 to 100");
        return;
    }
    const auto offset = queryNumber(request, "offset", 0, 0, maxOffset);
    if (!offset) {
        fault(response, 400, "offset must be from 0 to 100000");
        return;
    }
    std::optional<StoredPlayer> player;
    // The token is optional, but one that is sent must be valid: a bad one gets a 401, not the
    // page without the player's own place.
    if (request.has_header("Authorization")) {
        player = authenticate(request, response);
        if (!player) {
            return;
        }
    }
    const BoardPage page =
        store_.readBoard(board, *limit, *offset, player ? std::optional(player->id) : std::nullopt);
    json entries = json::array();
    for (const BoardEntry& entry : page.entries) {
        entries.push_back({{"rank", entry.rank},
                           {"player", entry.player},
                           {"name", entry.name},
                           {"score", shownScore(board, entry.score)}});
    }
    json body{{"board", board},  {"total", page.total}, {"offset", *offset},
              {"limit", *limit}, {"entries", entries},  {"me", nullptr}};
    // "me" is always in the answer; it stays null for a reader without a token and for a player
    // with no score on this board.
    if (player && page.own) {
        body["me"] = {{"player", player->id},
                      {"name", player->name},
                      {"rank", page.own->rank},
                      {"score", shownScore(board, page.own->score)}};
    }
    answer(response, 200, body);
}

void ScoreServer::sendGhost(const httplib::Request& request, httplib::Response& response)
{
    const std::string board = request.matches[1];
    // Ghosts exist for lap boards only; a score board gets the same 404 as an unknown one.
    if (boards_.count(board) == 0 || boardKind(board) != BoardKind::lap) {
        fault(response, 404, "unknown lap board");
        return;
    }
    const auto player = authenticate(request, response);
    if (!player) {
        return;
    }
    const auto body = jsonBody(request, response, false);
    if (!body) {
        return;
    }
    if (!body->contains("ghost") || !(*body)["ghost"].is_string()) {
        fault(response, 400, "ghost must be the lap's ghost text");
        return;
    }
    const std::string ghost = (*body)["ghost"].get<std::string>();
    const auto lapMs = ghostLapMs(ghost);
    if (!lapMs) {
        fault(response, 400, "ghost is not a lap's ghost");
        return;
    }
    // Only the ghost of the lap the board keeps: the leader's ghost is then the leader's lap.
    const BoardPage own = store_.readBoard(board, 1, 0, player->id);
    // Only `own` of this one-row page is used. The stored score is turned back into the shown one
    // before it is compared with the lap time read from the ghost. The client must therefore
    // submit the lap first and send its ghost afterwards; a player with no lap on the board gets
    // the 409 too.
    if (!own.own || shownScore(board, own.own->score) != *lapMs) {
        fault(response, 409, "the ghost is not of the player's best lap on this board");
        return;
    }
    store_.keepGhost(player->id, board, ghost);
    answer(response, 200, json{{"board", board}, {"score", *lapMs}});
}

void ScoreServer::leaderGhost(const httplib::Request& request, httplib::Response& response)
{
    const std::string board = request.matches[1];
    if (boards_.count(board) == 0 || boardKind(board) != BoardKind::lap) {
        fault(response, 404, "unknown lap board");
        return;
    }
    const BoardPage top = store_.readBoard(board, 1, 0, std::nullopt);
    if (top.entries.empty()) {
        fault(response, 404, "the board has no laps yet");
        return;
    }
    const BoardEntry& leader = top.entries.front();
    const auto ghost = store_.findGhost(leader.player, board);
    // No ghost of a lower-ranked player is offered instead: the answer describes the leader, and
    // the ghost must belong to the same player.
    if (!ghost) {
        fault(response, 404, "the leader has sent no ghost");
        return;
    }
    answer(response, 200,
           json{{"board", board},
                {"player", leader.player},
                {"name", leader.name},
                {"score", shownScore(board, leader.score)},
                {"ghost", *ghost}});
}

void ScoreServer::logEvent(const std::string& event, const std::string& detail)
{
    const nlohmann::ordered_json line{{"time", utcNow()}, {"event", event}, {"error", detail}};
    // ordered_json keeps the fields in the order written, and `replace` swaps bytes that are not
    // UTF-8 for a substitute character, where the default would throw in the middle of logging.
    // The line is built before the lock is taken, so other threads wait only for the write.
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
    std::lock_guard lock(logMutex_);
    log_ << text << std::flush;
}

void ScoreServer::answered(const httplib::Request& request, const httplib::Response& response)
{
    // Measured on the steady clock, so setting the system time does not distort it. The log shows
    // milliseconds with one decimal: 0.0123456 s times 1e4 is 123.456, rounds to 123 and prints as
    // 12.3.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - HttpFront::requestReadAt())
            .count();
    // Recorded before the check of requestLog, so the metrics stay complete when the request log
    // is off.
    metrics_.record(Metrics::routeOf(request.method, request.path), response.status, seconds);
    if (!config_.requestLog) {
        return;
    }
    // One JSON object a line, for log collectors. The path and the address only: tokens travel
    // in a header and names in bodies, and neither belongs in a log. JSON's escaping keeps a
    // decoded path from forging lines.
    const nlohmann::ordered_json line{
        {"time", utcNow()},          {"address", clientAddress(request)},
        {"method", request.method},  {"path", request.path},
        {"status", response.status}, {"ms", std::round(seconds * 1e4) / 10}};
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
    std::lock_guard lock(logMutex_);
    log_ << text << std::flush;
}

} // namespace scores
