/*
 * Gives each test its own throwaway backend, a score server running on a thread of the test
 * process, and an HTTP client to talk to it. A database is created first, testConfig() turns its
 * addresses into a configuration, RunningServer opens the store and binds a port, and ApiClient
 * connects to that port. Teardown runs the other way: the server has to stop before its database
 * and folder are removed. PostgreSQL databases live on a cluster that must already be running and
 * is found through the environment, while Redis is started here as a child process.
 */
#include "ServerFixture.hpp"

#include <pqxx/pqxx>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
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
    // Only the first line of the state file counts; a missing file and an empty line both mean
    // that no cluster is up.
    if (!std::getline(in, line) || line.empty()) {
        throw std::runtime_error(std::string("no PostgreSQL cluster running (") + state + ")");
    }
    return line;
}

// Swaps the database in a connection URL that must contain "/postgres?". That name with its slash
// is 9 characters, so the tail kept starts at the question mark: "host/postgres?a=b" with "t1"
// becomes "host/t1?a=b".
std::string withDatabase(const std::string& connection, const std::string& name)
{
    const auto at = connection.find("/postgres?");
    return connection.substr(0, at) + "/" + name + connection.substr(at + 9);
}

std::filesystem::path freshFolder()
{
    // The counter separates folders within a process, the process id separates processes running
    // together, and the random number avoids leftovers of an earlier run that had the same id.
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
    // Skips the 19 characters of "banana-scores-test-" and reuses the unique rest: in process 812,
    // a folder ending in "812-0-99" gives "t812_812-0-99", and the loop below turns that into
    // "t812_812_0_99".
    name_ = "t" + std::to_string(getpid()) + "_" + folder_.filename().string().substr(19);
    for (char& c : name_) {
        if (c == '-') {
            c = '_';
        }
    }
    pqxx::connection admin(clusterConnection());
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so the statement runs without
    // one; the same holds for the drop in the destructor.
    pqxx::nontransaction tx(admin);
    tx.exec("CREATE DATABASE " + tx.quote_name(name_));
    db_ = withDatabase(clusterConnection(), name_);
    if (backend == Backend::PostgresRedis) {
        redis_ = std::make_unique<RedisProcess>();
    }
}

FreshDatabase::~FreshDatabase()
{
    redis_.reset();
    if (backend_ != Backend::Sqlite) {
        // The cluster may be unreachable by now, and an exception must not leave a destructor.
        try {
            pqxx::connection admin(clusterConnection());
            pqxx::nontransaction tx(admin);
            // FORCE ends sessions still connected to the database, which would otherwise make the
            // drop fail.
            tx.exec("DROP DATABASE IF EXISTS " + tx.quote_name(name_) + " WITH (FORCE)");
        } catch (const std::exception&) {
            // The cluster goes away with the test run anyway.
        }
    }
    // With an error code, a file that cannot be removed does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

ServerConfig testConfig(const std::string& db)
{
    ServerConfig config;
    config.db = db;
    config.host = "127.0.0.1";
    // Port 0 lets the system choose; RunningServer keeps the port that bind() reports.
    config.port = 0;
    config.boards = allDefaultBoards();
    config.addressLimit = {100000, 100000};
    config.tokenLimit = {100000, 100000};
    config.signInLimit = {100000, 100000};
    config.threads = 16;
    config.dbConnections = 4;
    config.connectionsPerAddress = 1000;
    return config;
}

int quietLoopbackPort()
{
    static std::mutex mutex;
    static std::mt19937 random(std::random_device{}());
    // Threads share the static generator, which is not safe to use from several at once.
    std::lock_guard lock(mutex);
    for (;;) {
        const int port = std::uniform_int_distribution<int>(20000, 32000)(random);
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(fd);
        if (free) {
            return port;
        }
    }
}

ServerConfig testConfig(const FreshDatabase& database)
{
    ServerConfig config = testConfig(database.db());
    config.redis = database.redis();
    return config;
}

RedisProcess::RedisProcess(std::string password)
    : folder_(freshFolder()), password_(std::move(password))
{
    start();
}

RedisProcess::~RedisProcess()
{
    kill();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void RedisProcess::kill()
{
    // A second call does nothing. The check also matters because signalling process -1 would reach
    // every process this user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Reaps the child, so the old server is certainly gone when a test goes on or starts a new
        // one.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

void RedisProcess::start()
{
    // A killed server leaves its socket file behind. Were it still there, the wait below would
    // succeed at once, before the new server listens.
    std::filesystem::remove(folder_ / "redis.sock");
    pid_ = fork();
    if (pid_ == 0) {
        const std::string socket = (folder_ / "redis.sock").string();
        const std::string dir = folder_.string();
        const int quiet = open("/dev/null", O_WRONLY);
        // Only standard output is silenced; what redis-server writes to standard error still shows
        // in the test run.
        dup2(quiet, STDOUT_FILENO);
        std::vector<std::string> args = {"redis-server",
                                         "--port",
                                         "0",
                                         "--unixsocket",
                                         socket,
                                         "--unixsocketperm",
                                         "700",
                                         "--dir",
                                         dir,
                                         "--save",
                                         "",
                                         "--appendonly",
                                         "no"};
        if (!password_.empty()) {
            args.insert(args.end(), {"--requirepass", password_});
        }
        // execvp wants writable strings and a null at the end. The pointers refer into args, which
        // must not change from here on.
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execvp("redis-server", argv.data());
        _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The appearance of the socket file is the sign that the server is up.
    while (!std::filesystem::exists(folder_ / "redis.sock")) {
        if (std::chrono::steady_clock::now() > until) {
            throw std::runtime_error("redis-server did not start (scripts/install-deps.sh "
                                     "installs it)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The server is handed the store and the log, so both are built before it and destroyed after it.
// An empty clock selects the constructor without one, leaving the server its default.
RunningServer::RunningServer(const ServerConfig& config, ScoreServer::Clock clock)
    : store_(openStore(config)),
      server_(clock ? std::make_unique<ScoreServer>(config, *store_, log_, std::move(clock))
                    : std::make_unique<ScoreServer>(config, *store_, log_))
{
    // Binding happens before the thread starts, so the port is known when the constructor returns.
    port_ = server_->bind();
    thread_ = std::thread([this] { server_->run(); });
}

RunningServer::~RunningServer()
{
    stop();
}

void RunningServer::stop()
{
    // Lets a test stop the server early to read its log; the destructor's second call then finds
    // nothing to join.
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
    // Bounded waits turn a hung server into a failed reply instead of a hung test run.
    client_.set_connection_timeout(5, 0);
    client_.set_read_timeout(10, 0);
}

namespace {

// Without an HTTP answer the status stays 0, which no real reply has. Parsing with exceptions off
// marks a bad body as discarded, and that becomes null.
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

// An empty token adds no header, which is how a test makes an anonymous request.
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
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // after a failure the caller still gets whatever body came back.
    EXPECT_EQ(reply.status, 201) << reply.body.dump();
    return reply.body;
}

} // namespace scores::test
