// The documented way to run the server on the internet: nginx from server/deploy/ in front,
// TLS at nginx, clients buffered there, the client's address forwarded and believed only from
// nginx.
#include "ServerFixture.hpp"

#include <gmock/gmock.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

namespace scores::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

/// A free loopback port below the kernel's ephemeral range, where the many client connections
/// of the other tests running at the same time take theirs.
int freePort()
{
    // Seeding from the random device gives test processes that run side by side different
    // sequences, and the static generator goes on to new ports on each later call.
    static std::mt19937 random(std::random_device{}());
    for (;;) {
        const int port = std::uniform_int_distribution<int>(20000, 32000)(random);
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        // Binding without listening is enough to learn whether the port is taken. The socket is
        // closed again before the port is returned, so the answer holds only for that moment and
        // the caller has to be ready to try another.
        const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(fd);
        if (free) {
            return port;
        }
    }
}

int connectFrom(const char* source, int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The source port stays 0, which lets the kernel pick one; only the source address is fixed.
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
    return fd;
}

/// One HTTPS request from the given source address; the whole answer as text.
std::string httpsFrom(const char* source, int port, const std::string& request)
{
    const int fd = connectFrom(source, port);
    // A failed connection gives an empty answer, as a failed handshake does below, so the caller's
    // check of the status line fails with nothing to show.
    if (fd < 0) {
        return {};
    }
    // A fresh client context does not verify the peer, so the self-signed certificate passes here;
    // the httplib client in the test is the one that checks it.
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    std::string answer;
    if (SSL_connect(ssl) == 1 &&
        SSL_write(ssl, request.data(), static_cast<int>(request.size())) > 0) {
        char chunk[4096];
        int got = 0;
        // Reads until the peer closes, so the request must ask for "Connection: close"; on a
        // kept-alive connection this loop would sit until nginx gave up on it.
        while ((got = SSL_read(ssl, chunk, sizeof(chunk))) > 0) {
            answer.append(chunk, static_cast<std::size_t>(got));
        }
    }
    // SSL_set_fd leaves the descriptor with its caller, so freeing the SSL object does not close
    // it and the close below is still needed.
    SSL_free(ssl);
    SSL_CTX_free(context);
    close(fd);
    return answer;
}

/// nginx with the deploy configuration, run as an ordinary user, stopped on destruction.
class Nginx {
  public:
    // Renders the configuration, starts nginx and returns only once the port accepts connections.
    // A constructor that throws gets no destructor call, so each failure after the fork has to
    // reap the child here.
    Nginx(const std::filesystem::path& folder, int port, const std::string& cert,
          const std::string& key, const std::vector<int>& servers)
        : prefix_(folder / "nginx")
    {
        std::string render = std::string(BANANA_SOURCE_DIR) + "/server/deploy/render-nginx.sh '" +
                             prefix_.string() + "' 127.0.0.1:" + std::to_string(port) + " '" +
                             cert + "' '" + key + "'";
        // The upstream servers come last on the command line, one address for each.
        for (const int server : servers) {
            render += " 127.0.0.1:" + std::to_string(server);
        }
        if (std::system(render.c_str()) != 0) {
            throw std::runtime_error("render-nginx.sh failed");
        }
        const bool root = geteuid() == 0;
        if (root) {
            // The server's files stay root's; nginx, run as nobody, owns only its own folder.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_exec);
            // Running as nobody, nginx must write its own folder and read the certificate and key,
            // which root created.
            const std::string own = "chown -R nobody '" + prefix_.string() + "' && chmod 644 '" +
                                    cert + "' '" + key + "'";
            if (std::system(own.c_str()) != 0) {
                throw std::runtime_error("cannot hand the nginx folder to nobody");
            }
        }
        pid_ = fork();
        if (pid_ == 0) {
            const std::string conf = (prefix_ / "nginx.conf").string();
            const std::string log = (prefix_ / "error.log").string();
            const std::string p = prefix_.string();
            if (root) {
                // "daemon off;" keeps nginx in the foreground. If it went to the background, the
                // process started here would exit at once and the wait below would take that for a
                // failed start. The -e option sends even early errors to the file errorLog()
                // reads.
                execlp("runuser", "runuser", "-u", "nobody", "--", "nginx", "-p", p.c_str(), "-c",
                       conf.c_str(), "-e", log.c_str(), "-g", "daemon off;", nullptr);
            } else {
                execlp("nginx", "nginx", "-p", p.c_str(), "-c", conf.c_str(), "-e", log.c_str(),
                       "-g", "daemon off;", nullptr);
            }
            // Reached only when exec fails. _exit skips the exit handlers and buffered output that
            // the fork copied from the test process; the parent then sees the child gone.
            _exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            const int fd = connectFrom("127.0.0.1", port);
            if (fd >= 0) {
                close(fd);
                return;
            }
            // The child has ended by itself, for instance because the port was taken. This call
            // has reaped it, so the id is cleared and must not be signalled again.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        // Still alive after ten seconds without accepting a connection.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        // The log travels in the message because the test decides from its text whether another
        // port is worth trying.
        throw std::runtime_error("nginx did not start: " + errorLog());
    }
    ~Nginx()
    {
        // Waiting for the exit matters: the folder nginx writes to is removed soon after by the
        // database's destructor.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would stop and reap the same process twice.
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    std::string errorLog() const
    {
        std::ifstream in(prefix_ / "error.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path prefix_;
    pid_t pid_ = -1;
};

TEST(NginxFront, ServesTlsBuffersSlowClientsAndForwardsOnlyTheAddressItSaw)
{
    ASSERT_EQ(std::system("command -v nginx > /dev/null"), 0)
        << "nginx is not installed (scripts/install-deps.sh installs it)";
    FreshDatabase database(Backend::Sqlite);
    const std::string cert = (database.folder() / "cert.pem").string();
    const std::string key = (database.folder() / "key.pem").string();
    // The client connects by IP address, so the certificate needs that address as a
    // subjectAltName; the common name alone would not match.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
                             " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key + "' -out '" + cert + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ServerConfig config = testConfig(database.db());
    config.trustedProxies = {"127.0.0.1"};
    RunningServer server(config);
    // A port found free can be taken again before nginx binds it: then another one.
    int port = 0;
    std::unique_ptr<Nginx> started;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        port = freePort();
        try {
            started = std::make_unique<Nginx>(database.folder(), port, cert, key,
                                              std::vector<int>{server.port()});
        } catch (const std::runtime_error& e) {
            // Only a taken port earns another attempt; a different failure ends the test here with
            // nginx's message.
            ASSERT_THAT(e.what(), testing::HasSubstr("Address already in use"));
        }
    }
    ASSERT_TRUE(started);
    Nginx& nginx = *started;

    // A player's whole visit, over HTTPS through nginx.
    httplib::SSLClient tls("127.0.0.1", port);
    // The certificate is self-signed, so it serves as its own authority.
    tls.set_ca_cert_path(cert.c_str());
    tls.enable_server_certificate_verification(true);
    const auto signIn = tls.Post("/v1/players", R"({"name":"Proxied"})", "application/json");
    ASSERT_TRUE(signIn) << nginx.errorLog();
    ASSERT_EQ(signIn->status, 201) << signIn->body;
    const std::string token = json::parse(signIn->body)["token"];
    const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
    const auto submit =
        tls.Post("/v1/boards/CgkIbananaBeach1/scores", auth, R"({"score":9})", "application/json");
    ASSERT_TRUE(submit);
    EXPECT_EQ(submit->status, 200);
    const auto board = tls.Get("/v1/boards/CgkIbananaBeach1", auth);
    ASSERT_TRUE(board);
    EXPECT_EQ(json::parse(board->body)["me"]["score"], 9);
    // A lap's ghost past the other routes' 4 KiB passes nginx on its own limit; more than
    // 16 KiB stops at nginx.
    ASSERT_EQ(
        tls.Post("/v1/boards/lapTrack0/scores", auth, R"({"score":13416})", "application/json")
            ->status,
        200);
    // 18 characters of header and 1000 times 12 make 12018, above 4 KiB (4096) and below 16 KiB
    // (16384) even with the JSON around it.
    std::string ghost = "ghost1 13416 1000 ";
    for (int i = 0; i < 1000; ++i) {
        ghost += "0a1bfff002c4";
    }
    const auto sent = tls.Put("/v1/boards/lapTrack0/ghost", auth, json{{"ghost", ghost}}.dump(),
                              "application/json");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 200) << sent->body;
    EXPECT_EQ(json::parse(tls.Get("/v1/boards/lapTrack0/leader/ghost")->body)["ghost"], ghost);
    // 17000 bytes exceed the ghost route's 16384, and the 5000 sent to the scores route below
    // exceed its 4096.
    const auto tooLarge =
        tls.Put("/v1/boards/lapTrack0/ghost", auth, std::string(17000, ' '), "application/json");
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->status, 413);
    EXPECT_EQ(
        tls.Post("/v1/boards/lapTrack0/scores", auth, std::string(5000, ' '), "application/json")
            ->status,
        413);
    // Plain HTTP on the TLS port gets no answer from the server.
    httplib::Client plain("127.0.0.1", port);
    // Either outcome will do: no response at all, or the 400 nginx gives to plain HTTP on a TLS
    // port.
    const auto refused = plain.Get("/v1/health");
    EXPECT_TRUE(!refused || refused->status == 400);

    // 300 connections that never finish a request wait at nginx: the server holds only
    // nginx's few upstream connections, and another client is answered at once.
    std::vector<int> slow;
    // These connections send nothing, not even a TLS handshake, and stay open until the server's
    // connections have been counted.
    for (int i = 0; i < 300; ++i) {
        slow.push_back(connectFrom("127.0.0.1", port));
        ASSERT_GE(slow.back(), 0);
    }
    // The client claims an address of its own in the header. "Connection: close" is what lets
    // httpsFrom() finish reading.
    const std::string forged = "GET /v1/health HTTP/1.1\r\nHost: scores\r\n"
                               "X-Forwarded-For: 203.0.113.9\r\nConnection: close\r\n\r\n";
    const auto began = std::chrono::steady_clock::now();
    const std::string answer = httpsFrom("127.0.0.2", port, forged);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 200") << answer;
    EXPECT_LT(took, 1s);
    EXPECT_LE(server.openConnections(), 8u);
    for (const int fd : slow) {
        close(fd);
    }

    // The server took the address nginx saw, never the one the client wrote.
    server.stop();
    // The server thread has been joined by now, so the log is complete and no longer written to.
    const std::string log = server.log();
    EXPECT_THAT(log,
                testing::HasSubstr(
                    R"("address":"127.0.0.2","method":"GET","path":"/v1/health","status":200)"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("203.0.113.9")));
}

} // namespace
} // namespace scores::test
