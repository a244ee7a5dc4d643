#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

/// How many requests a key may make: `perSecond` on average, `burst` at once.
struct RateLimit {
    double perSecond = 0;
    double burst = 0;
};

/// Token buckets per key (an address or a player), kept in this process only: several servers
/// behind one load balancer each allow the full rate, so the limit across them is approximate.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimit limit);

    /// Takes one request from the key's bucket; false when the bucket is empty (answer 429).
    bool allow(const std::string& key, Clock::time_point now = Clock::now());

    /// Seconds until the key's next request would be allowed, rounded up (for Retry-After).
    int retryAfterSeconds() const;

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    /// Keys a shard keeps before it forgets the ones whose buckets have refilled.
    static constexpr std::size_t maxKeysPerShard = 4096;

    void prune(Shard& shard, Clock::time_point now);

    RateLimit limit_;
    std::array<Shard, 16> shards_;
};

} // namespace scores
