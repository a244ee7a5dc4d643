#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "scene/RaceSceneFixture.hpp"
#include "scene/RiderTemplate.hpp"
#include "scene/TrackData.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

using platform::Vec2;
using racescene::RaceScene;

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    const float t =
        length2 > 0.0f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0f, 1.0f)
                       : 0.0f;
    return (a + ab * t - p).length();
}

/// A player who steers by eye, as a person learns to in a race or two: looks a little way down
/// the middle of the road, holds the touch while that point lies to the left of the banana's nose,
/// lets go while it lies to the right and taps while it lies dead ahead. The hands follow the eyes
/// a fifth of a second late, and no press or release is shorter than a tenth of a second (five
/// taps a second at most, no nitro).
class PlayerByEye {
  public:
    static constexpr float reaction = 0.2f;
    static constexpr float shortestPress = 0.1f;
    static constexpr float lookAhead = 1.6f;
    static constexpr float deadAhead = 5.0f;

    explicit PlayerByEye(const scene::TrackData& track)
    {
        for (const scene::TrackSensor& s : track.sensors) {
            middle.push_back({(s.left.x + s.right.x) * 0.5f, (s.left.y + s.right.y) * 0.5f});
        }
    }

    /// The touch for this frame.
    bool touch(const platform::Object& banan, float now)
    {
        const Vec2 at = banan.position().xy();
        const Vec2 aim = pointAhead(at);
        const float wanted = std::atan2(aim.y - at.y, aim.x - at.x) * platform::radToDeg;
        const float off = platform::wrapDegrees(wanted - (banan.rotation() + 90.0f));
        const bool hold = off > deadAhead || (off >= -deadAhead && !held);
        seen.push_back({now, hold});
        while (seen.size() > 1 && seen[1].first <= now - reaction) {
            seen.pop_front();
        }
        if (seen.front().first <= now - reaction && seen.front().second != held &&
            now - lastChange >= shortestPress) {
            held = seen.front().second;
            lastChange = now;
        }
        return held;
    }

  private:
    /// The point `lookAhead` units further along the line through the sensors' middles.
    Vec2 pointAhead(Vec2 at) const
    {
        const std::size_t n = middle.size();
        std::size_t segment = 0;
        float along = 0.0f;
        float nearest = 1e9f;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = middle[i];
            const Vec2 b = middle[(i + 1) % n];
            const float d = distanceToSegment(at, a, b);
            if (d < nearest) {
                nearest = d;
                segment = i;
                const Vec2 ab = b - a;
                along = ((at.x - a.x) * ab.x + (at.y - a.y) * ab.y) / ab.length();
            }
        }
        float left = lookAhead;
        for (std::size_t k = 0; k < n; ++k, segment = (segment + 1) % n, along = 0.0f) {
            const Vec2 a = middle[segment];
            const Vec2 b = middle[(segment + 1) % n];
            const float length = (b - a).length();
            const float from = std::clamp(along, 0.0f, length);
            if (length - from >= left) {
                return a + (b - a) * ((from + left) / length);
            }
            left -= length - from;
        }
        return at;
    }

    std::vector<Vec2> middle;
    std::deque<std::pair<float, bool>> seen;
    bool held = false;
    float lastChange = -1.0f;
};

struct Handling : RaceScene {
    struct Ride {
        float raceTime = 0.0f;
        float onBarrier = 0.0f; ///< seconds the player's rider touched a barrier
    };

    /// The player's whole race on `track`, level 3 (two laps against three computer riders).
    Ride ride(int track)
    {
        const auto loaded =
            scene::loadTrackData(std::string(BANANA_SOURCE_DIR) + "/assets/tracks/track" +
                                 std::to_string(track) + ".json");
        EXPECT_TRUE(loaded.ok()) << loaded.error;
        const scene::TrackData& data = *loaded.data;
        context.random.seed(1);
        startRace(track, 3);
        platform::Object* banan = nullptr;
        for (platform::Object* r : refs.gameMngr->getOpponents()) {
            if (r->get<race::EnemyManager4>()->getDriverPlayerFL()) {
                banan = r;
            }
        }
        EXPECT_NE(banan, nullptr);
        auto& rider = *banan->get<race::EnemyManager4>();
        PlayerByEye player(data);
        Ride out;
        float started = -1.0f;
        for (int f = 0; f < 60 * 120 && (started < 0.0f || rider.getDriverPlayerFL()); ++f) {
            frame();
            const auto now = static_cast<float>(scene->time().time);
            if (!rider.getOnFL()) {
                continue;
            }
            if (started < 0.0f) {
                started = now;
            }
            scene->input().setTouchHeld(player.touch(*banan, now));
            out.raceTime = now - started;
            if (onBarrier(*banan, data)) {
                out.onBarrier += frameDt;
            }
        }
        refs.gameMngr->forceEndLvl();
        frame();
        return out;
    }

    /// Whether one of the rider's two discs touches a barrier of its drawing layer.
    static bool onBarrier(const platform::Object& banan, const scene::TrackData& data)
    {
        using Body = scene::RiderBodySettings;
        const float scale = banan.lossyScale().x;
        const Vec2 up = banan.up();
        for (const float offset : {Body::discOffset, -Body::discOffset}) {
            const Vec2 centre = banan.position().xy() + up * (offset * scale);
            for (const scene::TrackBarrier& b : data.barriers) {
                if (b.layer != 0 && b.layer != banan.layer()) {
                    continue;
                }
                const std::size_t n = b.points.size();
                for (std::size_t i = 0; i + 1 < n || (b.closed && i < n); ++i) {
                    const Vec2 p{b.points[i].x, b.points[i].y};
                    const Vec2 q{b.points[(i + 1) % n].x, b.points[(i + 1) % n].y};
                    if (distanceToSegment(centre, p, q) < Body::discRadius * scale + 0.015f) {
                        return true;
                    }
                }
            }
        }
        return false;
    }
};

TEST_F(Handling, APlayerSteeringByEyeKeepsOffTheBarriersOnEveryTrack)
{
    // Share of the race spent scraping a barrier. Riders that slid on along their old line
    // after every turn spent a seventh to a third of it there (the most on the log track, whose
    // hairpins are tighter than a banana at full speed can turn); with grip, next to nothing.
    const float most[] = {0.03f, 0.08f, 0.03f};
    for (int track = 0; track < 3; ++track) {
        const Ride r = ride(track);
        EXPECT_GT(r.raceTime, 20.0f) << "track " << track << ": two whole laps";
        EXPECT_LT(r.raceTime, 60.0f) << "track " << track;
        EXPECT_LT(r.onBarrier / r.raceTime, most[track])
            << "track " << track << ": " << r.onBarrier << " s of " << r.raceTime
            << " s on a barrier";
    }
}

} // namespace
