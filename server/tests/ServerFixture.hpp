#pragma once

#include "scores/ScoreServer.hpp"
#include "scores/ScoreStore.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace scores::test {

/// SQLite; PostgreSQL alone; PostgreSQL for the record with the ranks in Redis.
enum class Backend { Sqlite, Postgres, PostgresRedis };

inline std::string backendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Sqlite     ? "Sqlite"
           : info.param == Backend::Postgres ? "Postgres"
                                             : "PostgresRedis";
}

/// A throwaway redis-server on a Unix socket in its own folder (no TCP, nothing saved to disk),
/// which a test may kill and start again on the same socket.
class RedisProcess {
  public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    /// What `--redis` takes for it.
    std::string address() const { return (folder_ / "redis.sock").string(); }
    /// SIGKILL: everything it held is gone.
    void kill();
    /// Starts it again, empty, on the same socket.
    void start();

  private:
    std::filesystem::path folder_;
    int pid_ = -1;
};

/// A fresh, empty database of the backend: a SQLite file in a new temporary folder, or a new
/// database on the test run's throwaway PostgreSQL cluster. Removed again on destruction.
class FreshDatabase {
  public:
    explicit FreshDatabase(Backend backend);
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    /// What `--db` takes for it.
    const std::string& db() const { return db_; }
    /// What `--redis` takes for it (empty unless the backend keeps ranks in Redis).
    std::string redis() const { return redis_ ? redis_->address() : std::string(); }
    RedisProcess* redisProcess() { return redis_.get(); }
    /// A folder that lives as long as the database, for other files of the test.
    const std::filesystem::path& folder() const { return folder_; }

  private:
    Backend backend_;
    std::filesystem::path folder_;
    std::string db_;
    std::string name_;
    std::unique_ptr<RedisProcess> redis_;
};

/// A score server in this process on a free loopback port, with its store.
class RunningServer {
  public:
    /// `clock` stands in for the wall clock where a test moves time (token lifetimes).
    explicit RunningServer(const ServerConfig& config, ScoreServer::Clock clock = {});
    ~RunningServer();
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    int port() const { return port_; }
    int metricsPort() const { return server_->metricsPort(); }
    ScoreStore& store() { return *store_; }
    /// Connections the server holds open at this moment.
    std::size_t openConnections() const { return server_->openConnections(); }
    /// What the server logged so far.
    std::string log();
    void stop();

  private:
    std::unique_ptr<ScoreStore> store_;
    std::stringstream log_;
    std::unique_ptr<ScoreServer> server_;
    std::thread thread_;
    int port_ = 0;
};

/// A loopback port free at this moment, below the kernel's ephemeral range (where client
/// connections take theirs).
int quietLoopbackPort();

/// The configuration tests start from: a free loopback port and generous limits, so that
/// only the tests about limits meet them.
ServerConfig testConfig(const std::string& db);
/// The same for a fresh database, with its Redis when it has one.
ServerConfig testConfig(const FreshDatabase& database);

/// One answer: status and the parsed body (null when the body is not JSON).
struct Reply {
    int status = 0;
    nlohmann::json body;
    httplib::Headers headers;
};

/// A wall clock that a test sets and moves by hand.
class HandClock {
  public:
    HandClock() : now_(std::chrono::system_clock::now()) {}
    std::chrono::system_clock::time_point now() const
    {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void advance(std::chrono::system_clock::duration by)
    {
        std::lock_guard lock(mutex_);
        now_ += by;
    }
    ScoreServer::Clock function()
    {
        return [this] { return now(); };
    }

  private:
    mutable std::mutex mutex_;
    std::chrono::system_clock::time_point now_;
};

/// A small client of the /v1 API for tests.
class ApiClient {
  public:
    explicit ApiClient(int port);
    Reply post(const std::string& path, const std::string& body, const std::string& token = {},
               const httplib::Headers& extra = {});
    Reply put(const std::string& path, const std::string& body, const std::string& token = {});
    Reply get(const std::string& path, const std::string& token = {},
              const httplib::Headers& extra = {});
    Reply del(const std::string& path, const std::string& token = {});
    /// Signs a new player in; returns the sign-in answer's body (player, name, token).
    nlohmann::json signIn(const std::string& name = {});

  private:
    httplib::Client client_;
};

} // namespace scores::test
