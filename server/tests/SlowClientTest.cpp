// Slow and idle connections cannot starve the server: thousands of them from one address, and
// another client still gets its answers at once.
#include "ServerFixture.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace scores::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// The test holds both ends of every connection when the server runs in this process.
bool raiseOpenFileLimit(rlim_t wanted)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur >= wanted) {
        return true;
    }
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    if (limit.rlim_max < wanted) {
        // Only root may raise the ceiling; CI runs as root.
        limit.rlim_cur = limit.rlim_max = wanted;
    }
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

/// A blocking TCP connection to the loopback server from the given source address.
int connectFrom(const char* source, int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
        close(fd);
        return -1;
    }
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    return fd;
}

/// Whether the server has closed the connection (end of stream or reset), without waiting.
bool closedByServer(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) {
        return false;
    }
    char byte = 0;
    const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

/// One kept-alive client from its own address, speaking plain HTTP/1.1 on a socket.
class RawClient {
  public:
    RawClient(const char* source, int port) : fd_(connectFrom(source, port)) {}
    ~RawClient()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    /// Sends one request and reads its answer within two seconds; the status, or 0.
    int request(const std::string& method, const std::string& path, const std::string& body,
                const std::string& token, std::string* answer = nullptr)
    {
        std::string text = method + " " + path + " HTTP/1.1\r\nHost: scores\r\n";
        if (!token.empty()) {
            text += "Authorization: Bearer " + token + "\r\n";
        }
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n\r\n" + body;
        if (fd_ < 0 || send(fd_, text.data(), text.size(), MSG_NOSIGNAL) !=
                           static_cast<ssize_t>(text.size())) {
            return 0;
        }
        const auto deadline = Clock::now() + 2s;
        for (;;) {
            const auto headEnd = buffer_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const auto at = buffer_.find("Content-Length: ");
                const std::size_t length =
                    at == std::string::npos ? 0 : std::stoul(buffer_.substr(at + 16));
                if (buffer_.size() >= headEnd + 4 + length) {
                    const int status = std::stoi(buffer_.substr(9, 3));
                    if (answer != nullptr) {
                        *answer = buffer_.substr(headEnd + 4, length);
                    }
                    buffer_.erase(0, headEnd + 4 + length);
                    return status;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return 0;
            }
            char chunk[4096];
            const ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
            if (got <= 0) {
                return 0;
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

  private:
    int fd_;
    std::string buffer_;
};

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

constexpr int slowCount = 1000;
constexpr int idleCount = 3000;

TEST(SlowClients, ThousandsOfSlowAndIdleConnectionsFromOneAddressNeverStarveAnother)
{
    ASSERT_TRUE(raiseOpenFileLimit(16384)) << "cannot raise the open-file limit";
    FreshDatabase database(Backend::Sqlite);
    ServerConfig config = testConfig(database.db());
    // Every connection of the flood is held (none refused by the per-address cap), to show that
    // holding them costs the other client nothing.
    config.connectionsPerAddress = 10000;
    config.headerTimeout = 4s;
    RunningServer server(config);

    RawClient other("127.0.0.2", server.port());
    std::string answer;
    ASSERT_EQ(other.request("POST", "/v1/players", R"({"name":"Other"})", {}, &answer), 201);
    const std::string token = nlohmann::json::parse(answer)["token"];

    std::vector<int> idle;
    std::vector<int> slow;
    for (int i = 0; i < idleCount; ++i) {
        idle.push_back(connectFrom("127.0.0.1", server.port()));
        ASSERT_GE(idle.back(), 0) << "connection " << i;
    }
    const std::string start = "POST /v1/players HTTP/1.1\r\nHost: scores\r\nX-Slow: ";
    for (int i = 0; i < slowCount; ++i) {
        slow.push_back(connectFrom("127.0.0.1", server.port()));
        ASSERT_GE(slow.back(), 0) << "slow connection " << i;
        send(slow.back(), start.data(), start.size(), MSG_NOSIGNAL);
    }
    // One more header byte on every slow connection every quarter second, for at most ten
    // seconds: steady enough that no per-read timeout ever ends them.
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        const auto until = Clock::now() + 10s;
        while (trickling && Clock::now() < until) {
            for (const int fd : slow) {
                send(fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            std::this_thread::sleep_for(250ms);
        }
    });

    // Health checks come on a new connection each, as a load balancer's do; submissions on a
    // connection opened after the flood.
    RawClient submitter("127.0.0.2", server.port());
    std::vector<double> latencies;
    int failures = 0;
    const auto measureUntil = Clock::now() + 2s;
    for (int i = 0; i < 600 && Clock::now() < measureUntil; ++i) {
        const auto began = Clock::now();
        int status = 0;
        if (i % 2 == 0) {
            RawClient check("127.0.0.2", server.port());
            status = check.request("GET", "/v1/health", {}, {});
        } else {
            status = submitter.request("POST", "/v1/boards/CgkIbananaBeach1/scores",
                                       "{\"score\":" + std::to_string(i) + "}", token);
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        failures += status == 200 ? 0 : 1;
    }
    const auto held = [](const std::vector<int>& fds) {
        return std::count_if(fds.begin(), fds.end(), [](int fd) { return !closedByServer(fd); });
    };
    const auto heldIdle = held(idle);
    const auto heldSlow = held(slow);
    const double p99 = percentile(latencies, 0.99);
    std::printf("held %ld idle and %ld slow connections from 127.0.0.1; the client at 127.0.0.2: "
                "%zu requests, p50 %.2f ms, p99 %.2f ms, %d failed\n",
                static_cast<long>(heldIdle), static_cast<long>(heldSlow), latencies.size(),
                percentile(latencies, 0.5), p99, failures);
    EXPECT_EQ(heldIdle, idleCount);
    EXPECT_EQ(heldSlow, slowCount);
    EXPECT_EQ(failures, 0);
    EXPECT_GE(latencies.size(), 100u);
    EXPECT_LT(p99, 50.0);

    // However steadily they send, the slow ones are cut once their head is late.
    const auto cutBy = Clock::now() + 8s;
    while (held(slow) > 0 && Clock::now() < cutBy) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(held(slow), 0);
    trickling = false;
    trickle.join();
    EXPECT_EQ(other.request("GET", "/v1/health", {}, {}), 200);
    for (const int fd : idle) {
        close(fd);
    }
    for (const int fd : slow) {
        close(fd);
    }
}

TEST(SlowClients, ConnectionsPastTheCapOfOneAddressAreRefusedWhileOthersConnect)
{
    ASSERT_TRUE(raiseOpenFileLimit(4096));
    FreshDatabase database(Backend::Sqlite);
    ServerConfig config = testConfig(database.db());
    config.connectionsPerAddress = 8;
    RunningServer server(config);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) {
        first.push_back(connectFrom("127.0.0.1", server.port()));
    }
    // The ninth from the same address is answered 503 and closed; the first eight stay.
    const int ninth = connectFrom("127.0.0.1", server.port());
    pollfd p{ninth, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    char refusal[512] = {};
    const ssize_t got = recv(ninth, refusal, sizeof(refusal) - 1, 0);
    EXPECT_GT(got, 0);
    EXPECT_EQ(std::string(refusal).substr(0, 12), "HTTP/1.1 503");
    close(ninth);
    for (const int fd : first) {
        EXPECT_FALSE(closedByServer(fd));
    }
    RawClient other("127.0.0.2", server.port());
    EXPECT_EQ(other.request("GET", "/v1/health", {}, {}), 200);
    // A closed connection frees its place.
    close(first.back());
    first.pop_back();
    const auto until = Clock::now() + 2s;
    int status = 0;
    while (status != 200 && Clock::now() < until) {
        RawClient again("127.0.0.1", server.port());
        status = again.request("GET", "/v1/health", {}, {});
    }
    EXPECT_EQ(status, 200);
    for (const int fd : first) {
        close(fd);
    }
}

} // namespace
} // namespace scores::test
