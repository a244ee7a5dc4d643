#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace scores {

/// What the server counts for `/metrics`, in the Prometheus text format: requests by route and
/// status, their latency as histograms, and gauges read when scraped. Recording is lock-free;
/// every worker records every answer.
class Metrics {
  public:
    enum class Route {
        SignIn,
        WhoAmI,
        Rename,
        SignOut,
        Submit,
        Board,
        Boards,
        Health,
        Live,
        Other,
    };
    static constexpr std::size_t routeCount = 10;

    /// The route a request took, from its method and path (never the path itself: a board id
    /// or a made-up path must not become a label of its own).
    static Route routeOf(const std::string& method, const std::string& path);

    void record(Route route, int status, double seconds);

    /// A gauge read at each scrape: its name, its help text and how to read it.
    struct Gauge {
        std::string name;
        std::string help;
        std::function<double()> read;
    };
    void addGauge(Gauge gauge);

    /// The whole exposition, as `/metrics` answers it.
    std::string render() const;

  private:
    static constexpr std::array<int, 14> statuses = {200, 201, 204, 400, 401, 403, 404,
                                                     411, 413, 429, 431, 500, 503, 0};
    static constexpr std::array<double, 12> bounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1,    2.5};
    using Counter = std::atomic<std::uint64_t>;
    std::array<std::array<Counter, statuses.size()>, routeCount> requests_{};
    std::array<std::array<Counter, bounds.size() + 1>, routeCount> latency_{};
    std::array<Counter, routeCount> latencyMicros_{};
    std::vector<Gauge> gauges_;
};

} // namespace scores
