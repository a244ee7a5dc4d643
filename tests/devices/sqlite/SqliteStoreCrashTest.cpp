// A game killed at any moment (crash, phone out of battery, task killer) must keep every write
// the store had acknowledged, and leave a file that opens cleanly.
#include "TempDir.hpp"

#include "devices/sqlite/SqliteStore.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

using platform::SqliteStore;

std::string keyOf(int round, int n)
{
    return "r" + std::to_string(round) + "k" + std::to_string(n);
}

/// Child side: writes numbered keys of all three kinds and pairs of ints written together
/// (a guarded value and its check value), and reports each one through the pipe
/// only after the store has returned from it without complaint. Never returns.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int round, int reportFd)
{
    platform::LogQuiet quiet;
    platform::LogCapture log;
    auto opened = SqliteStore::open(file);
    if (!opened.store) {
        _exit(2);
    }
    for (int n = 0; n < 100000; ++n) {
        const std::string key = keyOf(round, n);
        switch (n % 4) {
        case 0:
            opened.store->setInt(key, n);
            break;
        case 1:
            opened.store->setFloat(key, static_cast<float>(n) + 0.5f);
            break;
        case 2:
            opened.store->setText(key, "text" + std::to_string(n));
            break;
        default:
            opened.store->setInts({{key, n}, {"S" + key + "S", -n}});
            break;
        }
        if (!log.lines().empty()) {
            _exit(3);
        }
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
            _exit(4);
        }
    }
    _exit(0);
}

bool holds(SqliteStore& store, int round, int n)
{
    const std::string key = keyOf(round, n);
    switch (n % 4) {
    case 0:
        return store.getInt(key, -1) == n;
    case 1:
        return store.getFloat(key, -1.0f) == static_cast<float>(n) + 0.5f;
    case 2:
        return store.getText(key, "") == "text" + std::to_string(n);
    default:
        return store.getInt(key, -1) == n && store.getInt("S" + key + "S", 1) == -n;
    }
}

TEST(SqliteStoreCrash, EveryAcknowledgedWriteSurvivesSigkill)
{
    platform::storetest::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite3";
    std::mt19937 gen(1979);
    std::uniform_int_distribution<int> acksBeforeKill(0, 12);
    std::uniform_int_distribution<int> extraMicros(0, 1500);
    std::vector<int> acknowledged; // per round: writes confirmed before the kill

    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(file, round, fds[1]);
        }
        close(fds[1]);

        // Kill after a random number of confirmed writes plus a random slice of the next ones,
        // so the kill lands anywhere in a commit.
        const int wanted = acksBeforeKill(gen);
        int acks = 0;
        int n = 0;
        while (acks < wanted && read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            ++acks;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros(gen)));
        kill(child, SIGKILL);
        // Reports already in the pipe were confirmed before the kill.
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            ++acks;
        }
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);
        acknowledged.push_back(acks);

        auto opened = SqliteStore::open(file); // includes the integrity check
        ASSERT_EQ(opened.problem, SqliteStore::Problem::None)
            << "round " << round << ": " << opened.reason;
        // The write in flight at the kill: a pair is there whole or not at all.
        if (acks % 4 == 3) {
            const std::string inFlight = keyOf(round, acks);
            EXPECT_EQ(opened.store->hasKey(inFlight), opened.store->hasKey("S" + inFlight + "S"))
                << inFlight;
        }
        for (int r = 0; r <= round; ++r) {
            for (int k = 0; k < acknowledged[static_cast<std::size_t>(r)]; ++k) {
                ASSERT_TRUE(holds(*opened.store, r, k)) << "lost write " << k << " of round " << r;
            }
        }
    }
}

} // namespace
