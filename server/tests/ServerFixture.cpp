#include "ServerFixture.hpp"

#include <pqxx/pqxx>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>

namespace scores::test {

namespace {

/// The connection string of the test run's PostgreSQL cluster, written by pg-cluster.sh.
std::string clusterConnection()
{
    const char* state = std::getenv("SCORES_PG_STATE");
    if (state == nullptr) {
        throw std::runtime_error("SCORES_PG_STATE is not set: run the tests through CTest");
    }
    std::ifstream in(state);
    std::string line;
    if (!std::getline(in, line) || line.empty()) {
        throw std::runtime_error(std::string("no PostgreSQL cluster running (") + state + ")");
    }
    return line;
}

std::string withDatabase(const std::string& connection, const std::string& name)
{
    const auto at = connection.find("/postgres?");
    return connection.substr(0, at) + "/" + name + connection.substr(at + 9);
}

std::filesystem::path freshFolder()
{
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() /
                ("banana-scores-test-" + std::to_string(getpid()) + "-" +
                 std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
    return path;
}

} // namespace

FreshDatabase::FreshDatabase(Backend backend) : backend_(backend), folder_(freshFolder())
{
    if (backend == Backend::Sqlite) {
        db_ = (folder_ / "scores.sqlite3").string();
        return;
    }
    name_ = "t" + std::to_string(getpid()) + "_" + folder_.filename().string().substr(19);
    for (char& c : name_) {
        if (c == '-') {
            c = '_';
        }
    }
    pqxx::connection admin(clusterConnection());
    pqxx::nontransaction tx(admin);
    tx.exec("CREATE DATABASE " + tx.quote_name(name_));
    db_ = withDatabase(clusterConnection(), name_);
}

FreshDatabase::~FreshDatabase()
{
    if (backend_ == Backend::Postgres) {
        try {
            pqxx::connection admin(clusterConnection());
            pqxx::nontransaction tx(admin);
            tx.exec("DROP DATABASE IF EXISTS " + tx.quote_name(name_) + " WITH (FORCE)");
        } catch (const std::exception&) {
            // The cluster goes away with the test run anyway.
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

ServerConfig testConfig(const std::string& db)
{
    ServerConfig config;
    config.db = db;
    config.host = "127.0.0.1";
    config.port = 0;
    config.boards = defaultBoards();
    config.addressLimit = {100000, 100000};
    config.tokenLimit = {100000, 100000};
    config.signInLimit = {100000, 100000};
    config.threads = 16;
    config.dbConnections = 4;
    config.connectionsPerAddress = 1000;
    return config;
}

RunningServer::RunningServer(const ServerConfig& config, ScoreServer::Clock clock)
    : store_(openStore(config.db, config.dbConnections)),
      server_(clock ? std::make_unique<ScoreServer>(config, *store_, log_, std::move(clock))
                    : std::make_unique<ScoreServer>(config, *store_, log_))
{
    port_ = server_->bind();
    thread_ = std::thread([this] { server_->run(); });
}

RunningServer::~RunningServer()
{
    stop();
}

void RunningServer::stop()
{
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string RunningServer::log()
{
    return log_.str();
}

ApiClient::ApiClient(int port) : client_("127.0.0.1", port)
{
    client_.set_connection_timeout(5, 0);
    client_.set_read_timeout(10, 0);
}

namespace {

Reply replyOf(const httplib::Result& result)
{
    Reply reply;
    if (!result) {
        return reply;
    }
    reply.status = result->status;
    reply.headers = result->headers;
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.body.is_discarded()) {
        reply.body = nullptr;
    }
    return reply;
}

httplib::Headers withToken(httplib::Headers headers, const std::string& token)
{
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    return headers;
}

} // namespace

Reply ApiClient::post(const std::string& path, const std::string& body, const std::string& token,
                      const httplib::Headers& extra)
{
    return replyOf(client_.Post(path.c_str(), withToken(extra, token), body, "application/json"));
}

Reply ApiClient::put(const std::string& path, const std::string& body, const std::string& token)
{
    return replyOf(client_.Put(path.c_str(), withToken({}, token), body, "application/json"));
}

Reply ApiClient::get(const std::string& path, const std::string& token,
                     const httplib::Headers& extra)
{
    return replyOf(client_.Get(path.c_str(), withToken(extra, token)));
}

Reply ApiClient::del(const std::string& path, const std::string& token)
{
    return replyOf(client_.Delete(path.c_str(), withToken({}, token)));
}

nlohmann::json ApiClient::signIn(const std::string& name)
{
    const Reply reply =
        post("/v1/players", name.empty() ? "{}" : nlohmann::json{{"name", name}}.dump());
    EXPECT_EQ(reply.status, 201) << reply.body.dump();
    return reply.body;
}

} // namespace scores::test
