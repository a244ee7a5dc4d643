// How hard the races are: the player's rider against the real fields of every track, at the
// levels a player meets on the way up, driven two ways:
//  - autopilot: the computer riders' own aim step drives the player's rider (the scripted run's
//    `autopilot on`), with the player's engine, turning and mass;
//  - reference: a player who steers only by hold and release, looking only at what the screen
//    draws (the road and where each rider is and which way it points), who reacts 0.2 s late and
//    decides at most eight times a second.
// Each cell is ten seeded races (seeds 1 to 10). A race is the same as
//   banana-racer --headless --seed S --data-dir D --race TRACK LEVEL
// with `autopilot on` (or the reference player's touches), on a data folder D that an earlier
// run with the same seed has made and that holds the cell's upgrade levels. It prints the win rate
// and the mean gap to the winner per track and level, with no upgrades and with the upgrades a
// player could have bought from that track's prizes by then, and each target of the difficulty
// curve beside its figure.
//   difficulty [--check] [--jobs N] [--seeds N] [--first-seed S] [--track T]
//   difficulty --race TRACK LEVEL SEED autopilot|reference [ENGINE MASS]
// --check exits 1 when a target is missed; --race runs and prints one race. Races run in worker
// processes; --jobs defaults to a third of the processors, at most 6. The whole table takes
// about 20 s on six processes.

#include "app/AssetDir.hpp"
#include "app/HeadlessGame.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/BananaRaceData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "scene/TrackData.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Vec2;

constexpr std::array<int, 8> kLevels = {1, 2, 3, 5, 10, 20, 30, 50};
constexpr std::array<const char*, 3> kTrackNames = {"beach", "log", "cave"};

enum class Driver : int { Autopilot = 0, Reference = 1 };

/// Engine and mass levels of the player's rider (both from 1).
struct Upgrades {
    int engine = 1;
    int mass = 1;
};

/// The prize for winning a level, as the progress rules pay it (the tracks continue one series).
int prize(int track, int level)
{
    const int a = level + 15 * track;
    return a * (a + 1) / 2;
}

/// What a player who has won every level below `level` of `track` once could have bought with
/// those prizes, spending on the cheaper of the two upgrades first (the engine on a tie): the
/// upgrade panel's prices, 225 n (n + 1) / 2 from level n, engine up to 31, mass up to 26.
Upgrades boughtBy(int track, int level)
{
    int money = 0;
    for (int l = 1; l < level; ++l) {
        money += prize(track, l);
    }
    Upgrades u;
    const auto price = [](int n) { return 225 * n * (n + 1) / 2; };
    for (;;) {
        const bool engineOpen = u.engine <= 30;
        const bool massOpen = u.mass <= 25;
        int* next = nullptr;
        if (engineOpen && (!massOpen || u.engine <= u.mass)) {
            next = &u.engine;
        } else if (massOpen) {
            next = &u.mass;
        }
        if (next == nullptr || price(*next) > money) {
            return u;
        }
        money -= price(*next);
        ++*next;
    }
}

/// One race to run.
struct RaceJob {
    int track = 0;
    int level = 1;
    Upgrades upgrades;
    Driver driver = Driver::Autopilot;
    int seed = 1;
};

/// What came of it (a plain record: workers send it through a pipe).
struct RaceResult {
    int index = 0;
    int finished = 0;     ///< the player's rider crossed the line of its last lap
    int won = 0;          ///< ... first
    int winnerStart = -1; ///< the winner's starting number (0 = the front of the grid)
    int place = 0;        ///< the player's place at the finish
    float playerTime = 0.0f;
    float winnerTime = 0.0f;
};

/// A rider as the screen draws it: where its picture stands and which way it points.
struct Seen {
    Vec2 position;
    float heading = 0.0f; ///< degrees counter-clockwise from +x
};

/// The reference player. It knows the road from its picture (the middle between the drawn road
/// edges, here taken where the track's sensors meet the walls) and watches the riders' pictures.
/// What it sees reaches its hands 0.2 s late, so, as a player does after a race or two, it
/// carries its own banana on from what it saw by the touches it has made since (the turning
/// speeds and the speed it has watched its picture move at). It looks a little way down the road
/// and steers for that point: hold while the point lies to the left of the nose, let go while it
/// lies to the right, tap while it lies dead ahead. When a rider's picture is in the way a little
/// ahead it aims past it on the side with more road. It decides at most eight times a second.
class ReferencePlayer {
  public:
    static constexpr float reaction = 0.2f;
    static constexpr float decisionGap = 0.125f;
    static constexpr float lookAhead = 3.0f;
    static constexpr float deadAhead = 6.0f;
    static constexpr float passDistance = 1.6f;
    static constexpr float riderWidth = 0.30f;

    explicit ReferencePlayer(const scene::TrackData& track)
    {
        for (const scene::TrackSensor& s : track.sensors) {
            const Vec2 l{s.left.x, s.left.y};
            const Vec2 r{s.right.x, s.right.y};
            middle.push_back((l + r) * 0.5f);
            halfWidth.push_back((l - r).length() * 0.5f);
        }
    }

    /// The touch for the frame that follows, from what was drawn up to `now` (`own` is the
    /// player's rider); `dt` is the frame's game time.
    bool touch(float now, float dt, const Seen& own, const std::vector<Seen>& others)
    {
        if (!seen.empty()) {
            watch(seen.back(), now, own);
        }
        seen.push_back({now, own, others, held, dt});
        while (seen.size() > 1 && seen[1].time <= now - reaction) {
            seen.pop_front();
        }
        if (seen.front().time > now - reaction || now < nextDecision) {
            seen.back().touch = held;
            return held;
        }
        nextDecision = now + decisionGap - 1e-4f;
        // Where the banana is now: what was seen, carried on by the touches made since.
        Seen me = seen.front().own;
        for (std::size_t i = 1; i < seen.size(); ++i) {
            const bool left = seen[i - 1].touch;
            me.heading += (left ? leftSpeed : -rightSpeed) * seen[i].dt;
            const float h = me.heading / platform::radToDeg;
            me.position = me.position + Vec2{std::cos(h), std::sin(h)} * (speed * seen[i].dt);
        }
        const Vec2 aim = aimPoint(me, seen.front().others);
        const float wanted =
            std::atan2(aim.y - me.position.y, aim.x - me.position.x) * platform::radToDeg;
        const float off = platform::wrapDegrees(wanted - me.heading);
        if (off > deadAhead) {
            held = true;
        } else if (off < -deadAhead) {
            held = false;
        } else {
            held = !held;
        }
        seen.back().touch = held;
        return held;
    }

  private:
    struct Snapshot {
        float time;
        Seen own;
        std::vector<Seen> others;
        bool touch; ///< what the hands did from this frame on
        float dt;
    };

    /// Learns the banana's turning speeds and speed from two pictures in a row.
    void watch(const Snapshot& before, float now, const Seen& own)
    {
        const float dt = now - before.time;
        if (dt <= 0.0f) {
            return;
        }
        const float turn = platform::wrapDegrees(own.heading - before.own.heading) / dt;
        const float k = 0.05f;
        if (turn > 1.0f) {
            leftSpeed += (turn - leftSpeed) * k;
        } else if (turn < -1.0f) {
            rightSpeed += (-turn - rightSpeed) * k;
        }
        speed += ((own.position - before.own.position).length() / dt - speed) * k;
    }

    /// Where along the road a point lies: segment, distance along it, offset to the left.
    struct RoadPlace {
        std::size_t segment = 0;
        float along = 0.0f;
        float left = 0.0f;
    };

    /// The nearest place on the road's middle near `from` (the figure of eight crosses itself,
    /// so only the stretch just around the last known place counts).
    RoadPlace place(Vec2 p, std::size_t from) const
    {
        const std::size_t n = middle.size();
        RoadPlace best;
        float nearest = 1e9f;
        for (std::size_t k = 0; k < 10; ++k) {
            const std::size_t i = (from + n - 2 + k) % n;
            const Vec2 a = middle[i];
            const Vec2 b = middle[(i + 1) % n];
            const Vec2 ab = b - a;
            const float length = ab.length();
            const float t = std::clamp(
                ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (length * length), 0.0f, 1.0f);
            const Vec2 q = a + ab * t;
            const float d = (p - q).length();
            if (d < nearest) {
                nearest = d;
                best.segment = i;
                best.along = t * length;
                const float cross = ab.x * (p.y - a.y) - ab.y * (p.x - a.x);
                best.left = cross >= 0.0f ? d : -d;
            }
        }
        return best;
    }

    /// The point `distance` further along the middle from `at`, moved `left` to its left.
    Vec2 ahead(RoadPlace at, float distance, float left) const
    {
        const std::size_t n = middle.size();
        float rest = distance + at.along;
        std::size_t i = at.segment;
        for (std::size_t k = 0; k < n; ++k, i = (i + 1) % n) {
            const Vec2 a = middle[i];
            const Vec2 b = middle[(i + 1) % n];
            const float length = (b - a).length();
            if (rest <= length) {
                const Vec2 dir = (b - a) * (1.0f / length);
                return a + dir * rest + Vec2{-dir.y, dir.x} * left;
            }
            rest -= length;
        }
        return middle[i];
    }

    /// How far `b` lies ahead of `a` along the road, or -1 when it is behind or far ahead.
    float along(RoadPlace a, RoadPlace b) const
    {
        const std::size_t n = middle.size();
        float d = b.along - a.along;
        std::size_t i = a.segment;
        for (std::size_t k = 0; k < 6 && i != b.segment; ++k, i = (i + 1) % n) {
            d += (middle[(i + 1) % n] - middle[i]).length();
        }
        return i == b.segment ? d : -1.0f;
    }

    Vec2 aimPoint(const Seen& own, const std::vector<Seen>& others)
    {
        const RoadPlace me = place(own.position, segment);
        segment = me.segment;
        const float half = halfWidth[me.segment] - riderWidth;
        // A rider just ahead and in the way: go past it where the road leaves more room.
        float line = std::clamp(passLine, -half, half);
        bool blocked = false;
        for (const Seen& o : others) {
            const RoadPlace it = place(o.position, segment);
            const float gap = along(me, it);
            if (gap > 0.0f && gap < passDistance && std::fabs(it.left - line) < 2.0f * riderWidth) {
                blocked = true;
                const bool leftRoom = half - it.left > it.left + half;
                line = std::clamp(it.left + (leftRoom ? 2.2f : -2.2f) * riderWidth, -half, half);
            }
        }
        passLine = blocked ? line : passLine * 0.8f;
        return ahead(me, lookAhead, passLine);
    }

    std::vector<Vec2> middle;
    std::vector<float> halfWidth;
    std::deque<Snapshot> seen;
    std::size_t segment = 0;
    float passLine = 0.0f;
    float nextDecision = 0.0f;
    bool held = false;
    float leftSpeed = 100.0f;
    float rightSpeed = 85.0f;
    float speed = 2.0f;
};

Seen seenOf(const platform::Object& rider)
{
    return {rider.position().xy(), rider.rotation() + 90.0f};
}

/// A fresh save with the job's upgrades, written through the player data's own write path.
void prepareSave(platform::KeyValueStore& store, const RaceJob& job)
{
    app::HeadlessGame game({}, &store, 1.0f / 60.0f, nullptr, static_cast<std::uint64_t>(job.seed));
    game.runner().runFrame();
    auto* data = game.scene().find("playerData")->get<playerdata::PlayerData>();
    data->setEnginePowerLvlLvl(job.upgrades.engine);
    data->setMassLvl(job.upgrades.mass);
}

RaceResult runRace(const RaceJob& job, int index)
{
    RaceResult out;
    out.index = index;
    platform::MemoryStore store;
    prepareSave(store, job);

    scene::GameSetup setup;
    setup.raceTrack = job.track;
    setup.raceLevel = job.level;
    app::HeadlessGame game(setup, &store, 1.0f / 60.0f, nullptr,
                           static_cast<std::uint64_t>(job.seed));
    game.context().autopilot = job.driver == Driver::Autopilot;
    game.runner().runFrame();

    const auto loaded = scene::loadTrackData(
        scene::trackFilePath((app::assetDir() / "tracks").string(), job.track));
    if (!loaded.ok()) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str());
        std::exit(2);
    }
    ReferencePlayer reference(*loaded.data);

    auto& manager = *game.scene().find("RaceManager")->get<race::GameMngr>();
    const std::vector<platform::Object*> riders = manager.getOpponents();
    platform::Object& player = *riders.back();
    const auto& playerRider = *player.get<race::EnemyManager4>();
    std::vector<Seen> others;

    const float dt = game.runner().frameDt();
    for (int f = 0; f < static_cast<int>(600.0f / dt); ++f) {
        // The tutorial of level 1: both pages turned at once.
        for (const char* page : {"page1Btn", "page2Btn"}) {
            platform::Object* button = game.scene().root().findDescendant(page);
            if (button != nullptr && button->activeInHierarchy()) {
                game.runner().press(*button);
            }
        }
        game.runner().runFrame();
        const race::BananaRaceData* playerData = playerRider.getRaceData();
        if (playerData != nullptr && playerData->endRaceFL) {
            // The place the end-of-race card shows; the winner is whoever finished first.
            out.finished = 1;
            out.place = playerData->actualPlace;
            out.won = out.place == 1 ? 1 : 0;
            out.playerTime = static_cast<float>(playerData->timeEnd - playerData->timeStart);
            out.winnerTime = out.playerTime;
            for (platform::Object* r : riders) {
                const auto& rider = *r->get<race::EnemyManager4>();
                const race::BananaRaceData* data = rider.getRaceData();
                const auto time = static_cast<float>(data->timeEnd - data->timeStart);
                if (data->endRaceFL && (out.winnerStart < 0 || time < out.winnerTime)) {
                    out.winnerStart = rider.getBananaStartingNr();
                    out.winnerTime = time;
                }
            }
            break;
        }
        if (job.driver == Driver::Reference && playerRider.getOnFL()) {
            others.clear();
            for (platform::Object* r : riders) {
                if (r != &player) {
                    others.push_back(seenOf(*r));
                }
            }
            const auto now = static_cast<float>(game.scene().time().time);
            game.runner().setTouch(reference.touch(now, dt, seenOf(player), others));
        }
    }
    return out;
}

/// Runs the jobs in `jobs` worker processes; results in job order.
std::vector<RaceResult> runAll(const std::vector<RaceJob>& list, int jobs)
{
    std::vector<RaceResult> results(list.size());
    std::vector<std::pair<pid_t, int>> workers;
    for (int w = 0; w < jobs; ++w) {
        int fd[2];
        if (pipe(fd) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            const platform::LogQuiet quiet;
            for (std::size_t i = static_cast<std::size_t>(w); i < list.size();
                 i += static_cast<std::size_t>(jobs)) {
                const RaceResult r = runRace(list[i], static_cast<int>(i));
                if (write(fd[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) {
                    _exit(2);
                }
            }
            close(fd[1]);
            _exit(0);
        }
        close(fd[1]);
        workers.push_back({pid, fd[0]});
    }
    std::size_t received = 0;
    for (const auto& [pid, fd] : workers) {
        RaceResult r;
        while (read(fd, &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
            results[static_cast<std::size_t>(r.index)] = r;
            ++received;
        }
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "difficulty: a worker failed (status %d)\n", status);
        }
    }
    if (received != list.size()) {
        std::fprintf(stderr, "difficulty: %zu of %zu races came back\n", received, list.size());
        std::exit(2);
    }
    return results;
}

/// One cell: a track, a level, upgrades and a driver over the seeds.
struct CellKey {
    int track;
    int level;
    int engine;
    int mass;
    int driver;
    auto operator<=>(const CellKey&) const = default;
};

struct Cell {
    int races = 0;
    int wins = 0;
    int finished = 0;
    int frontWins = 0; ///< races won by the rider on the front of the grid
    double gap = 0.0;  ///< summed gap of the player's finish to the winner's
    double winRate() const { return races > 0 ? static_cast<double>(wins) / races : 0.0; }
    double meanGap() const { return finished > 0 ? gap / finished : 0.0; }
};

struct Target {
    std::string what;
    std::string figure;
    std::string wanted;
    bool met;
};

} // namespace

int main(int argc, char** argv)
{
    bool check = false;
    int seeds = 10;
    int onlyTrack = -1;
    int firstSeed = 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    int jobs = static_cast<int>(std::clamp(cores / 3u, 1u, 6u));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--jobs" && i + 1 < argc) {
            jobs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--seeds" && i + 1 < argc) {
            seeds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--race" && i + 4 < argc) {
            // One race, for a look at a cell: --race TRACK LEVEL SEED autopilot|reference.
            RaceJob job;
            job.track = std::atoi(argv[i + 1]);
            job.level = std::atoi(argv[i + 2]);
            job.seed = std::atoi(argv[i + 3]);
            job.driver =
                std::string(argv[i + 4]) == "reference" ? Driver::Reference : Driver::Autopilot;
            job.upgrades = i + 6 < argc ? Upgrades{std::atoi(argv[i + 5]), std::atoi(argv[i + 6])}
                                        : Upgrades{};
            const platform::LogQuiet quiet;
            const RaceResult r = runRace(job, 0);
            std::printf("finished %d place %d winner %d player %.3f s winner %.3f s\n", r.finished,
                        r.place, r.winnerStart, static_cast<double>(r.playerTime),
                        static_cast<double>(r.winnerTime));
            return 0;
        } else if (a == "--first-seed" && i + 1 < argc) {
            firstSeed = std::atoi(argv[++i]);
        } else if (a == "--track" && i + 1 < argc) {
            onlyTrack = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: difficulty [--check] [--jobs N] [--seeds N] [--first-seed "
                                 "S] [--track T]\n");
            return 2;
        }
    }

    // Level 1 of the log and the cave also with the engine level (and the mass level beside it)
    // that first gives the player more power than the track's level-1 rider: 2.3 against 2.233
    // and 2.6 against 2.566.
    const std::array<Upgrades, 3> firstWinnable = {Upgrades{1, 1}, Upgrades{5, 5}, Upgrades{9, 9}};

    std::vector<RaceJob> list;
    std::map<CellKey, Cell> cells;
    const auto add = [&](int track, int level, Upgrades u, Driver d) {
        const CellKey key{track, level, u.engine, u.mass, static_cast<int>(d)};
        if (cells.count(key) != 0) {
            return;
        }
        cells[key] = {};
        for (int s = firstSeed; s < firstSeed + seeds; ++s) {
            list.push_back({track, level, u, d, s});
        }
    };
    for (int track = 0; track < 3; ++track) {
        if (onlyTrack >= 0 && track != onlyTrack) {
            continue;
        }
        for (const int level : kLevels) {
            for (const Driver d : {Driver::Autopilot, Driver::Reference}) {
                add(track, level, {}, d);
                add(track, level, boughtBy(track, level), d);
            }
        }
        for (const Driver d : {Driver::Autopilot, Driver::Reference}) {
            add(track, 1, firstWinnable[static_cast<std::size_t>(track)], d);
        }
    }

    std::printf("Difficulty: %d seeded races a cell on the real fields, %d worker processes\n",
                seeds, jobs);
    std::fflush(stdout);
    const std::vector<RaceResult> results = runAll(list, jobs);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const RaceJob& j = list[i];
        const RaceResult& r = results[i];
        Cell& c = cells[{j.track, j.level, j.upgrades.engine, j.upgrades.mass,
                         static_cast<int>(j.driver)}];
        ++c.races;
        c.wins += r.won;
        c.finished += r.finished;
        c.frontWins += r.winnerStart == 0 ? 1 : 0;
        if (r.finished != 0) {
            c.gap += r.playerTime - r.winnerTime;
        }
    }
    const auto cell = [&](int track, int level, Upgrades u, Driver d) -> const Cell& {
        return cells.at({track, level, u.engine, u.mass, static_cast<int>(d)});
    };
    const auto rate = [&](const Cell& c) {
        char text[32];
        std::snprintf(text, sizeof text, "%2d/%-2d", c.wins, c.races);
        return std::string(text);
    };

    for (int track = 0; track < 3; ++track) {
        if (onlyTrack >= 0 && track != onlyTrack) {
            continue;
        }
        std::printf("\n%s (track %d)        no upgrades                  |   bought from the "
                    "track's prizes\n",
                    kTrackNames[static_cast<std::size_t>(track)], track);
        std::printf("level riders laps | autopilot      reference      | E  M  autopilot      "
                    "reference\n");
        for (const int level : kLevels) {
            const int k = level % 10 == 0 ? 10 : level % 10;
            const int laps = level % 10 == 0 ? 5 : (level % 10 + 1) / 2;
            const Upgrades b = boughtBy(track, level);
            const Cell& a0 = cell(track, level, {}, Driver::Autopilot);
            const Cell& r0 = cell(track, level, {}, Driver::Reference);
            const Cell& a1 = cell(track, level, b, Driver::Autopilot);
            const Cell& r1 = cell(track, level, b, Driver::Reference);
            std::printf(
                "%5d %6d %4d | %s %+6.2fs  %s %+6.2fs  | %-2d %-2d %s %+6.2fs  %s %+6.2fs\n", level,
                k + 1, laps, rate(a0).c_str(), a0.meanGap(), rate(r0).c_str(), r0.meanGap(),
                b.engine, b.mass, rate(a1).c_str(), a1.meanGap(), rate(r1).c_str(), r1.meanGap());
        }
        const Upgrades f = firstWinnable[static_cast<std::size_t>(track)];
        if (f.engine > 1) {
            const Cell& a = cell(track, 1, f, Driver::Autopilot);
            const Cell& r = cell(track, 1, f, Driver::Reference);
            std::printf("    1 (engine %d, mass %d)  | %s %+6.2fs  %s %+6.2fs\n", f.engine, f.mass,
                        rate(a).c_str(), a.meanGap(), rate(r).c_str(), r.meanGap());
        }
    }
    std::printf("(wins of races; gap: the player's finish after the winner's, mean over the "
                "races, 0 for a win)\n");

    // The targets.
    std::vector<Target> targets;
    const auto atLeast = [&](const std::string& what, const Cell& c, int wanted) {
        const int scaled = (wanted * c.races + 9) / 10;
        targets.push_back({what, rate(c),
                           ">= " + std::to_string(scaled) + "/" + std::to_string(c.races),
                           c.wins >= scaled});
    };
    if (onlyTrack <= 0) {
        atLeast("beach, level 1, no upgrades, autopilot", cell(0, 1, {}, Driver::Autopilot), 9);
        atLeast("beach, level 2, no upgrades, autopilot", cell(0, 2, {}, Driver::Autopilot), 7);
        atLeast("beach, level 3, no upgrades, autopilot", cell(0, 3, {}, Driver::Autopilot), 7);
        atLeast("beach, level 1, no upgrades, reference", cell(0, 1, {}, Driver::Reference), 7);
    }
    for (int track = 1; track < 3; ++track) {
        if (onlyTrack >= 0 && track != onlyTrack) {
            continue;
        }
        const Upgrades f = firstWinnable[static_cast<std::size_t>(track)];
        atLeast(std::string(kTrackNames[static_cast<std::size_t>(track)]) + ", level 1, engine " +
                    std::to_string(f.engine) + " mass " + std::to_string(f.mass) + ", autopilot",
                cell(track, 1, f, Driver::Autopilot), 7);
    }
    for (int track = 0; track < 3; ++track) {
        if (onlyTrack >= 0 && track != onlyTrack) {
            continue;
        }
        const std::string name = kTrackNames[static_cast<std::size_t>(track)];
        for (const Driver d : {Driver::Autopilot, Driver::Reference}) {
            const std::string who = d == Driver::Autopilot ? "autopilot" : "reference";
            for (const bool bought : {false, true}) {
                // From level 5 on, no level is won more often than the one before it.
                std::string figure;
                bool falls = true;
                double last = 2.0;
                for (const int level : kLevels) {
                    if (level < 5) {
                        continue;
                    }
                    const Cell& c =
                        cell(track, level, bought ? boughtBy(track, level) : Upgrades{}, d);
                    figure += (figure.empty() ? "" : " ") + std::to_string(c.wins);
                    falls = falls && c.winRate() <= last;
                    last = c.winRate();
                }
                targets.push_back({name + ", " + who + (bought ? ", bought" : ", no upgrades") +
                                       ": wins at levels 5-50 fall",
                                   figure, "never rise", falls});
            }
            // The upgrades help: at every level from 5 on where the prizes buy any, the bought
            // upgrades win at least as often, and where they win no more, the player finishes
            // no further behind the winner. The figure: the wins they add, or the seconds of
            // gap they take off where they add none.
            std::string figure;
            bool helps = true;
            for (const int level : kLevels) {
                const Upgrades b = boughtBy(track, level);
                if (level < 5 || (b.engine == 1 && b.mass == 1)) {
                    continue;
                }
                const Cell& none = cell(track, level, {}, d);
                const Cell& bought = cell(track, level, b, d);
                char part[24];
                if (bought.wins != none.wins) {
                    std::snprintf(part, sizeof part, "%+dw", bought.wins - none.wins);
                } else {
                    std::snprintf(part, sizeof part, "%+.1fs", bought.meanGap() - none.meanGap());
                }
                figure += (figure.empty() ? "" : " ") + std::string(part);
                helps = helps && (bought.wins > none.wins ||
                                  (bought.wins == none.wins && bought.meanGap() <= none.meanGap()));
            }
            targets.push_back({name + ", " + who + ": the upgrades help at levels 5-50", figure,
                               "more wins or less gap", helps});
        }
        // Whoever starts at the front of the grid does not win every race of a level (both
        // drivers, with and without upgrades).
        std::string worst;
        bool ok = true;
        for (const int level : kLevels) {
            int races = 0;
            int front = 0;
            for (const auto& [key, c] : cells) {
                if (key.track == track && key.level == level) {
                    races += c.races;
                    front += c.frontWins;
                }
            }
            if (front == races) {
                ok = false;
                worst += (worst.empty() ? "" : " ") + std::string("L") + std::to_string(level);
            }
        }
        targets.push_back({name + ": levels whose every race the front of the grid wins",
                           worst.empty() ? "none" : worst, "none", ok});
    }

    std::printf("\n%-62s %-16s %-18s\n", "target", "figure", "wanted");
    bool all = true;
    for (const Target& t : targets) {
        std::printf("%-62s %-16s %-18s %s\n", t.what.c_str(), t.figure.c_str(), t.wanted.c_str(),
                    t.met ? "met" : "MISSED");
        all = all && t.met;
    }
    return check && !all ? 1 : 0;
}
