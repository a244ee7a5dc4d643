#pragma once

#include "online/ServerAddress.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// One request to the score server, as the online provider hands it to a transport.
struct HttpRequest {
    /// "GET", "POST", "PUT" or "DELETE".
    std::string method;
    /// From the server's origin on: its base path, the route and any query
    /// ("/v1/boards/CgkIbananaBeach1?limit=3").
    std::string path;
    /// Extra headers, such as {"Authorization", "Bearer <token>"}. Values never hold a line break
    /// (the provider checks the token before it travels).
    std::vector<std::pair<std::string, std::string>> headers;
    /// JSON text, or empty for no body. A body goes as `Content-Type: application/json`.
    std::string body;
    /// The whole exchange (connecting, sending, the answer to its last byte) ends by then.
    std::chrono::steady_clock::time_point deadline;
};

/// What came of a request: the answer's status and body, or status 0 with `error` saying why
/// there is no answer (refused, timed out, cut short).
struct HttpResponse {
    int status = 0;
    std::string body;
    std::string error;
};

/// How the online provider reaches the score server: the desktop build sends with cpp-httplib
/// on threads of its own (HttplibTransport.cpp); a browser build can send with the page's fetch.
///
/// Contract for an implementation:
/// - `send` returns at once; requests run side by side, none waits for another.
/// - `done` runs exactly once per request, from any thread (the provider moves the answer to the
///   main thread itself), never inside `send`.
/// - By the request's deadline `done` has run: a server that does not answer, or answers one byte
///   at a time, gives status 0 with an error then.
/// - An answer's body is cut off at `maxBodyBytes`: a longer one is status 0 ("answer too
///   long"), so a hostile server cannot fill the memory.
/// - Destroying the transport cuts every request short; `done` may still run while the
///   destructor waits for them, and never after it has returned.
/// The transport knows nothing of tokens or JSON: it carries what it is given, and logs nothing
/// of a request's headers or body.
class HttpTransport {
  public:
    using Done = std::function<void(HttpResponse)>;

    /// The longest answer body a transport takes, in bytes (a page of 100 board entries is
    /// about 10 KiB).
    static constexpr std::size_t maxBodyBytes = 256 * 1024;

    virtual ~HttpTransport() = default;
    /// Starts `request`; `done` gets its outcome later.
    virtual void send(HttpRequest request, Done done) = 0;
};

/// The build's transport to the server at `address` (cpp-httplib on the desktop, with the
/// system's CA certificates for https).
std::unique_ptr<HttpTransport> makeHttpTransport(const ServerAddress& address);

} // namespace platform
