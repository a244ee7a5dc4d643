/*
 * Serves HTTP/1.x, plain or over TLS, with a few epoll loops that own the sockets and a pool of
 * workers that run the handlers. A loop accepts, reads and parses until a request is whole, then
 * queues it and leaves the connection to a worker. The worker builds the answer, writes what the
 * socket takes and gives the connection back to its loop, which finishes writing, drains, closes
 * or waits for the next request. Routes and hooks are set first, then bind() is called, then
 * run(), which blocks until stop() has been called and requests in flight are answered.
 */
#include "scores/HttpFront.hpp"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace scores {

namespace {

using Clock = std::chrono::steady_clock;

/// Connections waiting to be accepted (the kernel caps it at net.core.somaxconn).
constexpr int listenQueue = 4096;

/// How often deadlines are looked at, in milliseconds: the loop wakes at least this often.
constexpr int tickMs = 50;

/// Most bytes read from one connection per wake-up, so one fast sender cannot hold the loop.
constexpr std::size_t readBudget = 64 * 1024;

// Only the phrase of the status line comes from here. A status that is not listed, such as 304,
// still goes out with its own number and the neutral word Status.
const char* reason(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Cuts spaces and tabs at both ends and keeps those inside: for two spaces, "a b" and a tab, first
// is 2 and last is 4, so 3 characters remain. Text of blanks only gives an empty string, where the
// subtraction below would have no valid positions.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The sizes are compared first, since std::equal would otherwise read past the end of a shorter b.
// The casts matter because tolower is undefined for negative char values.
bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The buffer has the IPv6 size, which also holds any IPv4 address. For another address family the
// result is empty and `port` keeps the caller's value.
std::string numericHost(const sockaddr_storage& address, int& port)
{
    char host[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, host, sizeof(host));
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof(host));
        port = ntohs(v6.sin6_port);
    }
    return host;
}

/// How long a refused request's unread body is read and dropped before the connection closes.
constexpr std::chrono::seconds drainTime{2};

/// When the request this worker thread answers had been read whole.
thread_local Clock::time_point answering;

/// What a read or a write came to.
enum class Io { Done, Again, Closed };

} // namespace

// A request takes the state through Idle, Head, Body and Busy, then back to Idle. Handshake comes
// first on TLS, Writing when the socket did not take the whole answer at once, and Draining after
// some refusals. Both loop() and expire() choose by state, so a new state needs a place in each.
struct HttpFront::Connection {
    enum class State { Handshake, Idle, Head, Body, Busy, Writing, Draining };
    int fd = -1;
    SSL* ssl = nullptr;
    std::string peer;
    int peerPort = 0;
    std::string local;
    int localPort = 0;
    // Set when accept() counted this connection in perAddress_. closeConnection() lowers the count
    // only then, so a peer on the uncapped list gives back nothing it did not take.
    bool capped = false;
    /// Written by a worker only while it holds the connection (Busy) and when it hands it
    /// back; the loop reads it to leave a Busy connection alone.
    std::atomic<State> state = State::Idle;
    /// A worker holds the connection: the loop leaves it alone until it is handed back.
    std::atomic<bool> held{false};
    /// Accepted (handshake), last answered (idle), first byte of the request (head and body) or
    /// answer begun (writing): every deadline counts from here.
    Clock::time_point since;
    // Bytes received and not yet used. parse() removes a head and a body from the front; what is
    // left after that is the start of a pipelined request and must be kept.
    std::string in;
    std::string out;
    // How much of `out` has left already. The answer is complete when this equals out.size(), so
    // whoever replaces or clears `out` also sets this to 0, or the next answer would lose its
    // beginning.
    std::size_t sent = 0;
    // The request whose head is parsed and whose body is still arriving; it is filled in state
    // Body and moved into the job once `bodyLength` bytes are there.
    std::unique_ptr<httplib::Request> pending;
    std::size_t bodyLength = 0;
    HttpFront::Loop* loop = nullptr;
    bool closeAfter = false;
    /// Refused before its body was read: the body still coming is read and dropped for a
    /// moment after the answer, or the close would reset the connection and lose the answer.
    bool drainAfter = false;
    // The socket failed while a worker held the connection. The worker only notes it, and
    // returned() closes on the loop's thread, which is the one that may change the loop's map.
    bool broken = false;

    /// Reads what is there into `in`; Closed when the peer is gone.
    Io readSome()
    {
        // 16 KiB is the largest plaintext of a TLS record, so one SSL_read can take a whole record
        // and leave no decrypted rest inside the SSL object, where epoll would not see it.
        char chunk[16384];
        std::size_t total = 0;
        while (total < readBudget) {
            ssize_t got = 0;
            if (ssl != nullptr) {
                // SSL_get_error also looks at this thread's error queue. An entry left by another
                // connection would make a plain "try again" look like a fatal error on this one.
                ERR_clear_error();
                const int n = SSL_read(ssl, chunk, sizeof(chunk));
                if (n <= 0) {
                    const int error = SSL_get_error(ssl, n);
                    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE
                               ? Io::Again
                               : Io::Closed;
                }
                got = n;
            } else {
                got = recv(fd, chunk, sizeof(chunk), 0);
                if (got == 0) {
                    return Io::Closed;
                }
                if (got < 0) {
                    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Io::Again
                                                                                     : Io::Closed;
                }
            }
            in.append(chunk, static_cast<std::size_t>(got));
            total += static_cast<std::size_t>(got);
        }
        // Running out of budget is also Again: epoll is used level-triggered here, so unread bytes
        // raise another event. The budget is checked before each read, so a call may pass it by
        // one chunk: at 65,535 bytes one more read of up to 16,384 still happens.
        return Io::Again;
    }

    /// Writes the rest of `out`; Done once all of it left.
    Io writeSome()
    {
        while (sent < out.size()) {
            const std::size_t left = out.size() - sent;
            if (ssl != nullptr) {
                ERR_clear_error();
                // SSL_write takes its length as an int, so a longer rest is cut to 1 GiB per call
                // and the loop goes round again.
                const int n = SSL_write(ssl, out.data() + sent,
                                        static_cast<int>(std::min<std::size_t>(left, 1 << 30)));
                if (n <= 0) {
                    const int error = SSL_get_error(ssl, n);
                    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE
                               ? Io::Again
                               : Io::Closed;
                }
                sent += static_cast<std::size_t>(n);
            } else {
                const ssize_t n = send(fd, out.data() + sent, left, MSG_NOSIGNAL);
                if (n < 0) {
                    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Io::Again
                                                                                     : Io::Closed;
                }
                sent += static_cast<std::size_t>(n);
            }
        }
        return Io::Done;
    }
};

/// One thread's share of the connections: its own epoll, its wake-up and the connections it
/// accepted, which only it opens, reads and closes.
struct HttpFront::Loop {
    int epoll = -1;
    int wakeup = -1;
    /// A connection handed to a worker is left alone until returned.
    std::unordered_map<int, std::unique_ptr<Connection>> connections;
    // Guards `returned`, which workers fill and the loop empties. The connection map has no lock
    // because workers never touch it; they only reach the connection they were handed.
    std::mutex returnedMutex;
    std::vector<Connection*> returned;
    bool acceptPaused = false;
    Clock::time_point resumeAccept;
};

HttpFront::HttpFront(FrontSettings settings) : settings_(std::move(settings))
{
    // A client that goes away while its answer is written must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // An empty certificate path leaves `tls_` null, which is how accept() knows to serve plain
    // HTTP.
    if (!settings_.cert.empty()) {
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        if (context == nullptr ||
            SSL_CTX_use_certificate_chain_file(context, settings_.cert.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context, settings_.key.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(context) != 1) {
            SSL_CTX_free(context);
            throw std::runtime_error("cannot load the certificate " + settings_.cert +
                                     " with the key " + settings_.key);
        }
        SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
        // Partial writes let SSL_write report progress record by record, which writeSome() adds to
        // `sent`. The moving-buffer mode allows a retry to pass a different address than the
        // attempt before, which OpenSSL otherwise rejects.
        SSL_CTX_set_mode(context,
                         SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        tls_ = context;
    }
    int loops = settings_.loops;
    if (loops <= 0) {
        // A quarter of the hardware threads, kept between 1 and 4: 8 threads give 2 loops, 32 give
        // 4. With 2 threads, or when the count is unknown and reported as 0, the division gives 0
        // and is raised to 1.
        loops = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u));
    }
    for (int i = 0; i < loops; ++i) {
        auto each = std::make_unique<Loop>();
        each->epoll = epoll_create1(EPOLL_CLOEXEC);
        each->wakeup = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (each->epoll < 0 || each->wakeup < 0) {
            throw std::runtime_error(std::string("cannot set up the connection loop: ") +
                                     std::strerror(errno));
        }
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = each->wakeup;
        epoll_ctl(each->epoll, EPOLL_CTL_ADD, each->wakeup, &event);
        loops_.push_back(std::move(each));
    }
}

HttpFront::~HttpFront()
{
    stop();
    {
        std::lock_guard lock(jobsMutex_);
        workersDone_ = true;
    }
    jobReady_.notify_all();
    // Workers go before the connections, since a job holds a plain pointer to its connection.
    // After a finished run() the list is already empty and this does nothing.
    for (std::thread& worker : workers_) {
        worker.join();
    }
    for (auto& each : loops_) {
        while (!each->connections.empty()) {
            closeConnection(*each->connections.begin()->second);
        }
        close(each->wakeup);
        close(each->epoll);
    }
    if (listener_ >= 0) {
        close(listener_);
    }
    SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

// The pattern is compiled here, so a malformed one throws at registration and not on a request.
// Workers walk `routes_` without a lock, so every route has to be added before run(). Order
// matters as well: the first route that matches wins.
HttpFront& HttpFront::route(const char* method, const std::string& pattern, Handler handler)
{
    routes_.push_back(Route{method, std::regex(pattern), std::move(handler)});
    return *this;
}

HttpFront& HttpFront::Get(const std::string& pattern, Handler handler)
{
    return route("GET", pattern, std::move(handler));
}
HttpFront& HttpFront::Post(const std::string& pattern, Handler handler)
{
    return route("POST", pattern, std::move(handler));
}
HttpFront& HttpFront::Put(const std::string& pattern, Handler handler)
{
    return route("PUT", pattern, std::move(handler));
}
HttpFront& HttpFront::Delete(const std::string& pattern, Handler handler)
{
    return route("DELETE", pattern, std::move(handler));
}
HttpFront& HttpFront::Options(const std::string& pattern, Handler handler)
{
    return route("OPTIONS", pattern, std::move(handler));
}
HttpFront& HttpFront::Patch(const std::string& pattern, Handler handler)
{
    return route("PATCH", pattern, std::move(handler));
}

void HttpFront::set_pre_routing_handler(HandlerWithResponse handler)
{
    preRouting_ = std::move(handler);
}
void HttpFront::set_post_routing_handler(Handler handler)
{
    postRouting_ = std::move(handler);
}
void HttpFront::set_error_handler(Handler handler)
{
    errorHandler_ = std::move(handler);
}
void HttpFront::set_exception_handler(ExceptionHandler handler)
{
    exceptionHandler_ = std::move(handler);
}
void HttpFront::set_logger(httplib::Logger logger)
{
    logger_ = std::move(logger);
}

// Tries the resolved addresses in order and keeps the first that can be bound and listened on,
// then registers that one socket with every loop. Throws if none works, naming the last recorded
// problem.
int HttpFront::bind()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(settings_.port);
    const std::string where = settings_.host + ":" + service;
    if (getaddrinfo(settings_.host.c_str(), service.c_str(), &hints, &found) != 0 ||
        found == nullptr) {
        throw std::runtime_error("cannot listen on " + where + ": unknown address");
    }
    std::string problem = "no address";
    for (addrinfo* at = found; at != nullptr && listener_ < 0; at = at->ai_next) {
        const int fd =
            socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) {
            continue;
        }
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(fd, at->ai_addr, at->ai_addrlen) == 0 && listen(fd, listenQueue) == 0) {
            listener_ = fd;
        } else {
            // errno is read before close(), which may overwrite it.
            problem = std::strerror(errno);
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (listener_ < 0) {
        throw std::runtime_error("cannot listen on " + where + ": " + problem);
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    // With port 0 in the settings the kernel picks the port, so the number returned to the caller
    // is read back from the socket and not from the settings.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    int port = 0;
    numericHost(bound, port);
    for (auto& each : loops_) {
        // Each new connection wakes one loop only.
        epoll_event event{};
        event.events = EPOLLIN | EPOLLEXCLUSIVE;
        event.data.fd = listener_;
        epoll_ctl(each->epoll, EPOLL_CTL_ADD, listener_, &event);
    }
    return port;
}

// Meaningful only on a worker thread while it answers, for instance inside a handler: respond()
// sets this per-thread value before it calls anything.
std::chrono::steady_clock::time_point HttpFront::requestReadAt()
{
    return answering;
}

// Only asks for the end: the loops do the closing themselves, and run() returns when they are
// through. The flag is set before the wake-ups so that a loop woken by them already sees it.
void HttpFront::stop()
{
    stopping_ = true;
    for (auto& each : loops_) {
        wake(*each);
    }
}

// An eventfd is a counter, and one read takes its whole value: three wakes before the loop gets to
// it cost a single pass. Nothing is lost, because the work itself lies in `returned` and not in
// the count.
void HttpFront::wake(Loop& loop)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(loop.wakeup, &one, sizeof(one));
}

// The calling thread becomes the first loop; one more thread is started for each further loop.
// Without a successful bind() there is no listener and the call returns at once.
void HttpFront::run()
{
    if (listener_ < 0) {
        return;
    }
    for (int i = 0; i < std::max(1, settings_.workers); ++i) {
        workers_.emplace_back([this] { work(); });
    }
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < loops_.size(); ++i) {
        others.emplace_back([this, i] { loop(*loops_[i]); });
    }
    loop(*loops_[0]);
    for (std::thread& other : others) {
        other.join();
    }
    if (listener_ >= 0) {
        close(listener_);
        listener_ = -1;
    }
    {
        // The workers are told to finish only after every loop has ended. A loop that is stopping
        // waits for its held connections to come back, and that takes a worker to answer them.
        std::lock_guard lock(jobsMutex_);
        workersDone_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    workers_.clear();
}

// Each round handles socket events, then connections given back by workers, then deadlines, then a
// stop. epoll_wait returns after `tickMs` even without events, so deadlines and the end of an
// accept pause are noticed on a quiet server too.
void HttpFront::loop(Loop& self)
{
    std::vector<epoll_event> events(512);
    auto lastExpiry = Clock::now();
    bool listening = true;
    for (;;) {
        const int ready =
            epoll_wait(self.epoll, events.data(), static_cast<int>(events.size()), tickMs);
        for (int i = 0; i < ready; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
            if (fd == self.wakeup) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t got = read(self.wakeup, &count, sizeof(count));
                continue;
            }
            if (fd == listener_ && listening) {
                accept(self);
                // accept() returns only once accept4 has failed, so errno holds the reason for
                // that failure. The usual one, EAGAIN, just means that the queue is empty.
                if (errno == EMFILE || errno == ENFILE) {
                    // Out of descriptors: stop taking connections for a moment instead of
                    // spinning on a listener that stays readable.
                    epoll_ctl(self.epoll, EPOLL_CTL_DEL, listener_, nullptr);
                    self.acceptPaused = true;
                    self.resumeAccept = Clock::now() + std::chrono::milliseconds(100);
                }
                continue;
            }
            const auto found = self.connections.find(fd);
            if (found == self.connections.end()) {
                continue;
            }
            Connection& connection = *found->second;
            // Errors and hang-ups are reported even for an empty event mask, so events can arrive
            // here for a connection a worker is using. They are left for the worker's own read or
            // write to discover.
            if (connection.held) {
                continue;
            }
            if (connection.state == Connection::State::Draining) {
                // Emptied before and after the read, so the dropped body of a refused request
                // never piles up, however much the client sends.
                connection.in.clear();
                if (connection.readSome() == Io::Closed) {
                    closeConnection(connection);
                } else {
                    connection.in.clear();
                }
            } else if (connection.state == Connection::State::Writing) {
                writable(connection);
            } else if ((what & (EPOLLIN | EPOLLOUT)) != 0) {
                readable(connection);
            } else {
                closeConnection(connection);
            }
        }
        std::vector<Connection*> back;
        {
            // The list is swapped out under the lock and worked through outside it. returned() may
            // parse and queue a pipelined request, and workers would otherwise wait on this mutex
            // meanwhile.
            std::lock_guard lock(self.returnedMutex);
            back.swap(self.returned);
        }
        for (Connection* connection : back) {
            returned(*connection);
        }
        const auto now = Clock::now();
        if (self.acceptPaused && now >= self.resumeAccept && listening) {
            epoll_event event{};
            event.events = EPOLLIN | EPOLLEXCLUSIVE;
            event.data.fd = listener_;
            epoll_ctl(self.epoll, EPOLL_CTL_ADD, listener_, &event);
            self.acceptPaused = false;
        }
        // expire() walks all connections of this loop, so on a busy server, where rounds follow
        // each other quickly, it is held to one pass per tick.
        if (now - lastExpiry >= std::chrono::milliseconds(tickMs)) {
            expire(self);
            lastExpiry = now;
        }
        if (stopping_) {
            if (listening) {
                epoll_ctl(self.epoll, EPOLL_CTL_DEL, listener_, nullptr);
                listening = false;
            }
            // Requests in flight are answered; everything else closes now.
            std::vector<Connection*> waiting;
            bool inFlight = false;
            // Connections are first collected and closed afterwards, because closing erases from
            // the map being walked. Those held or still being written keep the loop going; the
            // write deadline continues to apply to the latter, so a client that stops reading
            // cannot delay the end for ever.
            for (auto& [fd, connection] : self.connections) {
                if (connection->held || connection->state == Connection::State::Writing) {
                    inFlight = true;
                } else {
                    waiting.push_back(connection.get());
                }
            }
            for (Connection* connection : waiting) {
                closeConnection(*connection);
            }
            if (!inFlight) {
                return;
            }
        }
    }
}

// Takes connections until accept4 fails, since one event may stand for several waiting clients.
// The total limit is looked at first, then the limit per address, which peers on the uncapped list
// skip.
void HttpFront::accept(Loop& self)
{
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->peer = numericHost(address, connection->peerPort);
        sockaddr_storage local{};
        socklen_t localLength = sizeof(local);
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength);
        connection->local = numericHost(local, connection->localPort);
        const bool uncapped =
            std::find(settings_.uncappedPeers.begin(), settings_.uncappedPeers.end(),
                      connection->peer) != settings_.uncappedPeers.end();
        bool refused = open_.load() >= static_cast<std::size_t>(settings_.maxConnections);
        if (!refused && !uncapped) {
            std::lock_guard lock(perAddressMutex_);
            // operator[] creates a count of 0 for a new address. If the refusal comes at 0, as
            // with a limit of 0, that entry is erased again, so refused addresses leave nothing in
            // the map.
            int& held = perAddress_[connection->peer];
            refused = held >= settings_.connectionsPerAddress;
            if (refused) {
                if (held == 0) {
                    perAddress_.erase(connection->peer);
                }
            } else {
                ++held;
                connection->capped = true;
            }
        }
        if (refused) {
            // Said in plain HTTP even on an HTTPS port: nothing more is spent on it.
            static const std::string refusal =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                "Content-Length: 44\r\nConnection: close\r\n\r\n"
                "{\"error\":\"too many connections from here\"}\n";
            [[maybe_unused]] const ssize_t sent =
                send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            close(fd);
            continue;
        }
        int yes = 1;
        // Answers are small and written in pieces: without this, delayed acknowledgements add
        // tens of milliseconds to every request on a kept-alive connection.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        connection->since = Clock::now();
        if (tls_ != nullptr) {
            // Only prepares the TLS state; the handshake itself runs in readable() as the client's
            // bytes arrive, so a slow client does not hold up the loop.
            connection->ssl = SSL_new(static_cast<SSL_CTX*>(tls_));
            SSL_set_fd(connection->ssl, fd);
            SSL_set_accept_state(connection->ssl);
            connection->state = Connection::State::Handshake;
        }
        connection->loop = &self;
        ++open_;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        // Adding the socket to epoll before the map has the entry is no race: this same thread is
        // the only one that waits on this epoll, and it does so after accept() has returned.
        epoll_ctl(self.epoll, EPOLL_CTL_ADD, fd, &event);
        self.connections.emplace(fd, std::move(connection));
    }
}

void HttpFront::watch(Connection& connection, std::uint32_t events)
{
    epoll_event event{};
    event.events = events;
    event.data.fd = connection.fd;
    epoll_ctl(connection.loop->epoll, EPOLL_CTL_MOD, connection.fd, &event);
}

// Runs on the owning loop's thread, or in the destructor when the threads are gone. The last line
// destroys the object behind the reference, so callers must not touch the connection afterwards.
void HttpFront::closeConnection(Connection& connection)
{
    Loop& owner = *connection.loop;
    epoll_ctl(owner.epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    if (connection.ssl != nullptr) {
        SSL_free(connection.ssl);
    }
    close(connection.fd);
    if (connection.capped) {
        std::lock_guard lock(perAddressMutex_);
        const auto counted = perAddress_.find(connection.peer);
        // The entry goes when its last connection does, which keeps the map as large as the set of
        // addresses connected now and not of all ever seen.
        if (counted != perAddress_.end() && --counted->second <= 0) {
            perAddress_.erase(counted);
        }
    }
    --open_;
    owner.connections.erase(connection.fd);
}

// Carries on a handshake or reads request bytes. It may close the connection or pass it to a
// worker, so the caller has nothing more to do with it after the call.
void HttpFront::readable(Connection& connection)
{
    if (connection.state == Connection::State::Handshake) {
        ERR_clear_error();
        const int done = SSL_do_handshake(connection.ssl);
        if (done != 1) {
            const int error = SSL_get_error(connection.ssl, done);
            if (error == SSL_ERROR_WANT_READ) {
                watch(connection, EPOLLIN);
            } else if (error == SSL_ERROR_WANT_WRITE) {
                // TLS may have to write before it can read on. EPOLLOUT is asked for only then,
                // because a socket is nearly always writable and would wake the loop constantly.
                watch(connection, EPOLLIN | EPOLLOUT);
            } else {
                closeConnection(connection);
            }
            return;
        }
        // No return after a finished handshake: the first request may have come along with its
        // last message and already been taken off the socket, in which case no further event would
        // announce it.
        watch(connection, EPOLLIN);
        connection.state = Connection::State::Idle;
        connection.since = Clock::now();
    }
    const std::size_t before = connection.in.size();
    const Io io = connection.readSome();
    // The header deadline starts with the first byte of a request, not with the connection, so a
    // kept-alive client may pause for the idle timeout between requests. Later bytes do not move
    // it, so trickling a head gains no time.
    if (connection.state == Connection::State::Idle && connection.in.size() > before) {
        connection.state = Connection::State::Head;
        connection.since = Clock::now();
    }
    if (io == Io::Closed) {
        closeConnection(connection);
        return;
    }
    parse(connection);
}

// Takes at most one request from `in`, running on from Head to Body in the same call when enough
// bytes are there. Called by the loop and, through linger(), by a worker. Each dispatch() may hand
// the connection to another thread, so it is the last thing done on its path.
void HttpFront::parse(Connection& connection)
{
    using State = Connection::State;
    if (connection.state == State::Idle && !connection.in.empty()) {
        connection.state = State::Head;
        connection.since = Clock::now();
    }
    if (connection.state == State::Head) {
        const auto headEnd = connection.in.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            // The limit counts the blank line that ends the head: a head whose end is found at
            // 8,000 measures 8,004 bytes. Checking the size without an end in sight stops a head
            // that never finishes from growing further.
            if (connection.in.size() > settings_.maxHeadBytes) {
                dispatch(connection, nullptr, 431);
            }
            return;
        }
        if (headEnd + 4 > settings_.maxHeadBytes) {
            dispatch(connection, nullptr, 431);
            return;
        }
        auto request = std::make_unique<httplib::Request>();
        request->remote_addr = connection.peer;
        request->remote_port = connection.peerPort;
        request->local_addr = connection.local;
        request->local_port = connection.localPort;
        const std::string_view head(connection.in.data(), headEnd);
        const auto lineEnd = head.find("\r\n");
        const std::string_view line = head.substr(0, lineEnd);
        const auto firstSpace = line.find(' ');
        // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4
        // and the version starts at 7. A further space ends up in the version and fails the
        // comparison below.
        const auto secondSpace =
            firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
        if (secondSpace == std::string_view::npos) {
            dispatch(connection, std::move(request), 400);
            return;
        }
        request->method = std::string(line.substr(0, firstSpace));
        request->target = std::string(line.substr(firstSpace + 1, secondSpace - firstSpace - 1));
        request->version = std::string(line.substr(secondSpace + 1));
        if (request->version != "HTTP/1.1" && request->version != "HTTP/1.0") {
            dispatch(connection, std::move(request), 400);
            return;
        }
        std::size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            auto next = head.find("\r\n", at);
            if (next == std::string_view::npos) {
                next = head.size();
            }
            const std::string_view field = head.substr(at, next - at);
            const auto colon = field.find(':');
            // A line that starts with a blank is the old way of continuing the previous header; it
            // is refused, as are lines without a colon or without a name.
            if (colon == std::string_view::npos || colon == 0 || field.front() == ' ' ||
                field.front() == '\t') {
                dispatch(connection, std::move(request), 400);
                return;
            }
            request->headers.emplace(std::string(field.substr(0, colon)),
                                     trimmed(field.substr(colon + 1)));
            at = next + 2;
        }
        const std::string connectionHeader = request->get_header_value("Connection");
        // HTTP/1.0 closes unless the client asks to keep the connection, HTTP/1.1 keeps it unless
        // asked to close. The whole header value is compared, so a list of several options matches
        // neither word.
        connection.closeAfter = request->version == "HTTP/1.0"
                                    ? !equalsNoCase(connectionHeader, "keep-alive")
                                    : equalsNoCase(connectionHeader, "close");
        // Chunked bodies are not read here. Going on without a length would take the body's bytes
        // for the next request, so the client is told to send one.
        if (request->has_header("Transfer-Encoding")) {
            dispatch(connection, std::move(request), 411);
            return;
        }
        std::size_t length = 0;
        if (request->has_header("Content-Length")) {
            const std::string text = request->get_header_value("Content-Length");
            bool same = true;
            // A repeated Content-Length is accepted only if the text is identical; "5" and "05"
            // are refused. Two readings of the length would mean two opinions on where the next
            // request begins.
            for (std::size_t i = 1; i < request->get_header_value_count("Content-Length"); ++i) {
                same = same && request->get_header_value("Content-Length", i) == text;
            }
            // Digits only, so signs and blanks are refused, and at most 12 of them: the largest
            // value is 999,999,999,999, which stoull reads without overflow.
            const bool digits =
                !text.empty() && text.size() <= 12 &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits || !same) {
                dispatch(connection, std::move(request), 400);
                return;
            }
            length = std::stoull(text);
        }
        const auto question = request->target.find('?');
        const std::string rawPath = request->target.substr(0, question);
        // The larger limit needs a PUT and a path that ends in the suffix with something before
        // it; a path equal to the suffix keeps the normal limit. The path is compared as sent,
        // before percent-decoding.
        const bool large = !settings_.largeBodySuffix.empty() && request->method == "PUT" &&
                           rawPath.size() > settings_.largeBodySuffix.size() &&
                           rawPath.ends_with(settings_.largeBodySuffix);
        if (length > (large ? settings_.largeBodyBytes : settings_.maxBodyBytes)) {
            // Refused unread: the body never arrives here.
            dispatch(connection, std::move(request), 413);
            return;
        }
        if (rawPath.empty() || rawPath.front() != '/') {
            dispatch(connection, std::move(request), 400);
            return;
        }
        // false leaves a plus sign in the path as it is; turning it into a space belongs to query
        // strings.
        request->path = httplib::detail::decode_url(rawPath, false);
        if (question != std::string::npos) {
            httplib::detail::parse_query_text(request->target.substr(question + 1),
                                              request->params);
        }
        connection.in.erase(0, headEnd + 4);
        // Such a client holds its body back until it is told to go on; if the whole body is here
        // already, nothing is said. `out` is emptied afterwards so that the interim line does not
        // become part of the real answer.
        if (length > 0 && connection.in.size() < length &&
            equalsNoCase(request->get_header_value("Expect"), "100-continue")) {
            connection.out = "HTTP/1.1 100 Continue\r\n\r\n";
            connection.sent = 0;
            connection.writeSome();
            connection.out.clear();
            connection.sent = 0;
        }
        connection.pending = std::move(request);
        connection.bodyLength = length;
        connection.state = State::Body;
    }
    if (connection.state == State::Body) {
        if (connection.in.size() < connection.bodyLength) {
            return;
        }
        // Exactly `bodyLength` bytes are taken. For a request without a body that is 0, and it is
        // dispatched in the same call in which its head was complete.
        connection.pending->body = connection.in.substr(0, connection.bodyLength);
        connection.in.erase(0, connection.bodyLength);
        dispatch(connection, std::move(connection.pending), 0);
    }
}

// Hands a request over for answering. A `refusal` other than 0 is the status to answer with
// instead of routing. An oversized or malformed head has no request object, so an empty one with
// the peer's address is made for the hooks and the logger.
void HttpFront::dispatch(Connection& connection, std::unique_ptr<httplib::Request> request,
                         int refusal)
{
    if (!request) {
        request = std::make_unique<httplib::Request>();
        request->remote_addr = connection.peer;
        request->remote_port = connection.peerPort;
    }
    if (refusal != 0) {
        // The rest of the stream cannot be trusted to start at a request.
        connection.closeAfter = true;
        connection.drainAfter = connection.ssl == nullptr;
        connection.in.clear();
    }
    connection.state = Connection::State::Busy;
    // Set only while a worker parses in linger(): the job goes straight back to that worker, which
    // holds the connection already, and neither the queue nor the event mask is touched.
    if (takeover_ != nullptr) {
        *takeover_ = Job{&connection, std::move(request), refusal, Clock::now()};
        return;
    }
    // Everything the loop has to set comes before the push, because from then on a worker may be
    // using the connection.
    connection.held = true;
    watch(connection, 0);
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(Job{&connection, std::move(request), refusal, Clock::now()});
        ++queued_;
    }
    jobReady_.notify_one();
}

// Waits for jobs and answers them one at a time. The thread ends only when the queue is empty, so
// jobs queued before `workersDone_` was set are still answered.
void HttpFront::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex_);
            jobReady_.wait(lock, [this] { return workersDone_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            --queued_;
        }
        answer(job);
    }
}

// One pointer per thread, so a worker that parses for itself does not divert requests that a loop
// dispatches at the same moment.
thread_local HttpFront::Job* HttpFront::takeover_ = nullptr;

// Answers the job and whatever linger() picks up after it, then gives the connection back. It is
// put on the list before the wake-up, so the loop finds it there; after the push this thread must
// not use it.
void HttpFront::answer(Job& job)
{
    respond(job);
    while (linger(job)) {
        respond(job);
    }
    Connection& connection = *job.connection;
    Loop& owner = *connection.loop;
    {
        std::lock_guard lock(owner.returnedMutex);
        owner.returned.push_back(&connection);
    }
    wake(owner);
}

// Waits briefly for the next request on the same connection and puts it into `job`. False means
// the connection goes back to the loop, in whatever state it has by then.
bool HttpFront::linger(Job& job)
{
    Connection& connection = *job.connection;
    // Not tried when the loop has something left to do (a rest to write, a close, a drain,
    // pipelined bytes), during a stop, or while other jobs are queued: a waiting request goes
    // before one that may never come.
    if (connection.broken || connection.sent < connection.out.size() || connection.closeAfter ||
        connection.drainAfter || !connection.in.empty() || stopping_ || queued_.load() > 0 ||
        settings_.linger.count() <= 0) {
        return false;
    }
    // A player's next request mostly follows the answer within a fraction of a millisecond:
    // taken here, it skips two thread wake-ups. A client slower than this goes back to the
    // loop, so it never holds a worker for longer.
    pollfd ready{connection.fd, POLLIN, 0};
    // poll counts whole milliseconds. A linger below one would be cut to 0, which does not wait at
    // all, so it is raised to 1.
    const int waitMs = static_cast<int>(std::max<std::int64_t>(
        1, std::chrono::duration_cast<std::chrono::milliseconds>(settings_.linger).count()));
    if (poll(&ready, 1, waitMs) <= 0) {
        return false;
    }
    connection.out.clear();
    connection.sent = 0;
    // parse() starts a new request, and its deadline, only from Idle; left at Busy it would ignore
    // the bytes just read.
    connection.state = Connection::State::Idle;
    if (connection.readSome() == Io::Closed) {
        connection.broken = true;
        return false;
    }
    if (connection.in.empty()) {
        return false;
    }
    Job next;
    takeover_ = &next;
    parse(connection);
    takeover_ = nullptr;
    if (next.connection == nullptr) {
        // Only part of a request so far: the loop reads the rest, under its deadlines.
        return false;
    }
    job = std::move(next);
    return true;
}

// Builds and sends the answer on the worker's thread. A refused request skips the pre-routing hook
// and the routes but still passes the post-routing hook, the error handler and the logger, so
// refusals look like other errors and are logged.
void HttpFront::respond(Job& job)
{
    Connection& connection = *job.connection;
    httplib::Request& request = *job.request;
    httplib::Response response;
    answering = job.readAt;
    if (job.refusal != 0) {
        response.status = job.refusal;
    } else if (!preRouting_ || preRouting_(request, response) != HandlerResponse::Handled) {
        bool routed = false;
        for (const Route& candidate : routes_) {
            // The pattern must match the whole path, not a part of it. `matches` points into
            // request.path, so the path must stay unchanged while a handler uses its captures.
            if (candidate.method != request.method ||
                !std::regex_match(request.path, request.matches, candidate.pattern)) {
                continue;
            }
            routed = true;
            try {
                candidate.handler(request, response);
            } catch (...) {
                if (exceptionHandler_) {
                    exceptionHandler_(request, response, std::current_exception());
                } else {
                    response.status = 500;
                }
            }
            break;
        }
        if (!routed) {
            // 404 also covers a known path with another method, since method and pattern are
            // tested together. A status of -1 means that no handler set one and becomes 200.
            response.status = 404;
        } else if (response.status == -1) {
            response.status = 200;
        }
    }
    if (response.status == -1) {
        response.status = 200;
    }
    if (postRouting_) {
        postRouting_(request, response);
    }
    if (response.status >= 400 && errorHandler_) {
        errorHandler_(request, response);
    }
    if (logger_) {
        logger_(request, response);
    }
    // 204 and 304 carry no body by the HTTP rules, so neither a length nor the body is sent for
    // them, even if a handler filled one in.
    const bool bodyless = response.status == 204 || response.status == 304;
    std::string& out = connection.out;
    out.clear();
    connection.sent = 0;
    out += "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        // These two headers are decided here from the real body size and the state of the
        // connection; a handler's copy would send them twice or contradict them.
        if (equalsNoCase(name, "Content-Length") || equalsNoCase(name, "Connection")) {
            continue;
        }
        out += name + ": " + value + "\r\n";
    }
    if (!bodyless) {
        out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    }
    if (connection.closeAfter || stopping_) {
        // Noted on the connection as well as said in the header, so that returned() really closes
        // it when the answer was built during a stop.
        connection.closeAfter = true;
        out += "Connection: close\r\n";
    }
    out += "\r\n";
    if (!bodyless) {
        out += response.body;
    }
    // Most answers fit the socket buffer and leave here at once. What does not fit stays in `out`
    // with `sent` marking the place, and the loop carries on from there.
    connection.broken = connection.writeSome() == Io::Closed;
}

// Decides on the loop's thread what follows an answer. The order counts: a failed socket first,
// then the unsent rest, then drain or close, and only then the next request. writable() comes back
// here once the rest is out.
void HttpFront::returned(Connection& connection)
{
    connection.held = false;
    if (connection.broken) {
        closeConnection(connection);
        return;
    }
    if (connection.sent < connection.out.size()) {
        connection.state = Connection::State::Writing;
        connection.since = Clock::now();
        // TLS may need to read before it can write on, so there both directions are watched.
        watch(connection, connection.ssl != nullptr ? EPOLLIN | EPOLLOUT : EPOLLOUT);
        return;
    }
    if (connection.drainAfter && !stopping_) {
        // Ends only the sending side: the client gets the whole answer and then an end of stream,
        // while its body is still read until it closes or `drainTime` is over.
        shutdown(connection.fd, SHUT_WR);
        connection.state = Connection::State::Draining;
        connection.since = Clock::now();
        watch(connection, EPOLLIN);
        return;
    }
    if (connection.closeAfter || stopping_) {
        closeConnection(connection);
        return;
    }
    if (connection.state == Connection::State::Head ||
        connection.state == Connection::State::Body) {
        // A worker read the start of the next request: the rest comes here, its deadline
        // counted from that start.
        watch(connection, EPOLLIN);
        return;
    }
    connection.out.clear();
    connection.sent = 0;
    connection.state = Connection::State::Idle;
    connection.since = Clock::now();
    watch(connection, EPOLLIN);
    // A client may have sent its next request already (pipelining).
    parse(connection);
}

// Continues an answer the worker could not finish. While some is still left nothing changes, and
// the write deadline keeps counting from when the loop took over.
void HttpFront::writable(Connection& connection)
{
    const Io io = connection.writeSome();
    if (io == Io::Closed) {
        closeConnection(connection);
    } else if (io == Io::Done) {
        connection.broken = false;
        returned(connection);
    }
}

// Closes connections whose current phase has lasted too long. The body deadline counts from the
// first byte of the head, because `since` is not moved between the two. Closing waits until the
// walk is over, as it erases from the map.
void HttpFront::expire(Loop& self)
{
    using State = Connection::State;
    const auto now = Clock::now();
    std::vector<Connection*> late;
    for (auto& [fd, connection] : self.connections) {
        if (connection->held) {
            continue; // a worker holds it, `since` included
        }
        const State state = connection->state;
        const auto age = now - connection->since;
        bool over = false;
        switch (state) {
        case State::Handshake:
        case State::Head:
            over = age > settings_.headerTimeout;
            break;
        case State::Body:
            over = age > settings_.bodyTimeout;
            break;
        case State::Idle:
            over = age > settings_.idleTimeout;
            break;
        case State::Writing:
            over = age > settings_.writeTimeout;
            break;
        case State::Draining:
            over = age > drainTime;
            break;
        case State::Busy:
            break;
        }
        if (over) {
            late.push_back(connection.get());
        }
    }
    for (Connection* connection : late) {
        closeConnection(*connection);
    }
}

} // namespace scores
