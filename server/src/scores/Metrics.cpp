/*
 * Sorts each answered request into a fixed set of routes, counts it and renders the totals in the
 * Prometheus text format. `routeOf` turns a method and path into a route, `record` adds to that
 * route's counters, and `render` reads them back along with the registered gauges. The counters
 * are relaxed atomics, so a render during traffic may catch a request in one series and not yet in
 * another. The gauge list is changed without a lock, so gauges must be added before renders can
 * run on other threads.
 */
#include "scores/Metrics.hpp"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace scores {

namespace {

// Indexed by the numeric value of `Route`, so the order must follow that enum; a name left out
// would still compile, as a null pointer at the end.
constexpr std::array<const char*, Metrics::routeCount> routeNames = {
    "sign_in", "who_am_i", "rename", "sign_out", "submit",
    "board",   "boards",   "health", "live",     "other"};

bool startsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 can only match at the start, so the rest of a long path
    // is not scanned.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

Metrics::Route Metrics::routeOf(const std::string& method, const std::string& path)
{
    if (path == "/v1/players") {
        return method == "POST" ? Route::SignIn : Route::Other;
    }
    if (path == "/v1/players/me") {
        return method == "PUT" ? Route::Rename : method == "GET" ? Route::WhoAmI : Route::Other;
    }
    if (path == "/v1/players/me/token") {
        return method == "DELETE" ? Route::SignOut : Route::Other;
    }
    if (path == "/v1/health") {
        return Route::Health;
    }
    if (path == "/v1/health/live") {
        return Route::Live;
    }
    if (path == "/v1/boards") {
        return Route::Boards;
    }
    if (startsWith(path, "/v1/boards/")) {
        // 11 is the length of "/v1/boards/": "/v1/boards/a/scores" leaves "a/scores", whose slash
        // at 1 splits off "/scores". Anything further after that, even a trailing slash, falls to
        // `Other`.
        const std::string rest = path.substr(11);
        const auto slash = rest.find('/');
        if (slash == std::string::npos) {
            return method == "GET" ? Route::Board : Route::Other;
        }
        if (rest.substr(slash) == "/scores" && method == "POST") {
            return Route::Submit;
        }
    }
    return Route::Other;
}

void Metrics::record(Route route, int status, double seconds)
{
    const auto r = static_cast<std::size_t>(route);
    // The last slot is the catch-all, which is why the search stops before it.
    std::size_t s = statuses.size() - 1;
    for (std::size_t i = 0; i + 1 < statuses.size(); ++i) {
        if (statuses[i] == status) {
            s = i;
            break;
        }
    }
    requests_[r][s].fetch_add(1, std::memory_order_relaxed);
    // The index one past the bounds is the +Inf bucket, for times above them all.
    std::size_t b = bounds.size();
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (seconds <= bounds[i]) {
            b = i;
            break;
        }
    }
    latency_[r][b].fetch_add(1, std::memory_order_relaxed);
    // Kept as whole microseconds so an integer atomic can add them up: 0.0015 s adds 1500.
    latencyMicros_[r].fetch_add(static_cast<std::uint64_t>(std::llround(seconds * 1e6)),
                                std::memory_order_relaxed);
}

void Metrics::addGauge(Gauge gauge)
{
    gauges_.push_back(std::move(gauge));
}

std::string Metrics::render() const
{
    std::ostringstream out;
    out << "# HELP banana_scores_requests_total Requests answered, by route and status.\n"
        << "# TYPE banana_scores_requests_total counter\n";
    for (std::size_t r = 0; r < routeCount; ++r) {
        for (std::size_t s = 0; s < statuses.size(); ++s) {
            const auto count = requests_[r][s].load(std::memory_order_relaxed);
            if (count == 0) {
                continue;
            }
            out << "banana_scores_requests_total{route=\"" << routeNames[r] << "\",status=\""
                << (statuses[s] == 0 ? std::string("other") : std::to_string(statuses[s])) << "\"} "
                << count << '\n';
        }
    }
    out << "# HELP banana_scores_request_seconds Time from a request read whole to its answer "
           "written, by route.\n"
        << "# TYPE banana_scores_request_seconds histogram\n";
    for (std::size_t r = 0; r < routeCount; ++r) {
        std::uint64_t cumulative = 0;
        for (std::size_t b = 0; b <= bounds.size(); ++b) {
            // Each bucket stores only its own hits, but the format wants running totals: 2, 3, 1
            // is written as 2, 5, 6.
            cumulative += latency_[r][b].load(std::memory_order_relaxed);
            out << "banana_scores_request_seconds_bucket{route=\"" << routeNames[r] << "\",le=\"";
            if (b == bounds.size()) {
                out << "+Inf";
            } else {
                out << bounds[b];
            }
            out << "\"} " << cumulative << '\n';
        }
        // `defaultfloat` afterwards keeps the fixed notation from leaking into the next route's
        // `le` labels. The count reuses the running total, so it always equals the +Inf bucket.
        out << "banana_scores_request_seconds_sum{route=\"" << routeNames[r] << "\"} " << std::fixed
            << std::setprecision(6)
            << static_cast<double>(latencyMicros_[r].load(std::memory_order_relaxed)) / 1e6
            << std::defaultfloat << '\n'
            << "banana_scores_request_seconds_count{route=\"" << routeNames[r] << "\"} "
            << cumulative << '\n';
    }
    for (const Gauge& gauge : gauges_) {
        out << "# HELP " << gauge.name << ' ' << gauge.help << '\n'
            << "# TYPE " << gauge.name << " gauge\n"
            << gauge.name << ' ' << gauge.read() << '\n';
    }
    return out.str();
}

} // namespace scores
