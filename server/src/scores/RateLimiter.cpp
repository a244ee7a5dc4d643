/*
 * Decides per key whether a request may pass, using a token bucket that is refilled lazily from
 * the time elapsed since the key's last call. Each key hashes to one shard, and that shard's mutex
 * guards the lookup, the refill, any pruning and the spend, so keys in different shards do not
 * contend.
 */
#include "scores/RateLimiter.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace scores {

RateLimiter::RateLimiter(RateLimit limit) : limit_(limit) {}

bool RateLimiter::allow(const std::string& key, Clock::time_point now)
{
    Shard& shard = shards_[std::hash<std::string>{}(key) % shards_.size()];
    std::lock_guard lock(shard.mutex);
    if (shard.buckets.size() >= maxKeysPerShard) {
        prune(shard, now);
    }
    auto [it, fresh] = shard.buckets.try_emplace(key, Bucket{limit_.burst, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        // With perSecond 5 and burst 20, an emptied bucket seen 2 s later holds 10 tokens; from 4
        // s on it stays at 20.
        bucket.tokens = std::min(limit_.burst, bucket.tokens + elapsed * limit_.perSecond);
        bucket.last = now;
    }
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

int RateLimiter::retryAfterSeconds() const
{
    if (limit_.perSecond <= 0) {
        return 60;
    }
    return std::max(1, static_cast<int>(std::ceil(1.0 / limit_.perSecond)));
}

void RateLimiter::prune(Shard& shard, Clock::time_point now)
{
    // A bucket that has refilled completely behaves exactly like a forgotten one.
    const double refill = limit_.perSecond > 0 ? limit_.burst / limit_.perSecond : 0;
    std::erase_if(shard.buckets, [&](const auto& entry) {
        return std::chrono::duration<double>(now - entry.second.last).count() >= refill;
    });
    if (shard.buckets.size() >= maxKeysPerShard) {
        // A flood of distinct keys: forget them all rather than grow without bound.
        shard.buckets.clear();
    }
}

} // namespace scores
