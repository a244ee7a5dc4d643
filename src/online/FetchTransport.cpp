// The web build's transport to the score server: the page's fetch (web/index.html,
// Module.scoresFetch), so a browser sends the requests itself, side by side, each cut short at
// its deadline by an AbortController, its answer read up to the longest body the provider takes.
// Answers come back through banana_web_fetch_done on the main thread, always after `send` has
// returned. Nothing of a request's headers or body is logged.
#include "online/HttpTransport.hpp"

#include <emscripten.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

// EM_ASM names its arguments $0, $1 ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace platform {

namespace {

class FetchTransport;

/// The transport whose requests are in flight, by request number; the page answers by number.
std::map<int, std::pair<FetchTransport*, HttpTransport::Done>>& pending()
{
    static std::map<int, std::pair<FetchTransport*, HttpTransport::Done>> all;
    return all;
}

class FetchTransport final : public HttpTransport {
  public:
    explicit FetchTransport(ServerAddress address) : address_(std::move(address)) {}
    ~FetchTransport() override
    {
        // Cut short: every request still out ends now with no answer, before this returns.
        for (auto it = pending().begin(); it != pending().end();) {
            if (it->second.first == this) {
                EM_ASM({ Module.scoresFetch.abort($0); }, it->first);
                Done done = std::move(it->second.second);
                it = pending().erase(it);
                done(HttpResponse{0, {}, "cut short"});
            } else {
                ++it;
            }
        }
    }

    void send(HttpRequest request, Done done) override
    {
        static int next = 0;
        const int id = ++next;
        pending()[id] = {this, std::move(done)};
        std::string headers;
        for (const auto& [name, value] : request.headers) {
            // Values never hold a line break (HttpTransport's contract).
            headers += name + "\n" + value + "\n";
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            request.deadline - std::chrono::steady_clock::now());
        const std::string url = address_.origin() + request.path;
        const int milliseconds = static_cast<int>(std::max<long long>(0, left.count()));
        EM_ASM(
            {
                Module.scoresFetch.send($0, UTF8ToString($1), UTF8ToString($2), UTF8ToString($3),
                                        UTF8ToString($4), $5, $6);
            },
            id, request.method.c_str(), url.c_str(), headers.c_str(), request.body.c_str(),
            milliseconds, static_cast<int>(maxBodyBytes));
    }

  private:
    ServerAddress address_;
};

} // namespace

std::unique_ptr<HttpTransport> makeHttpTransport(const ServerAddress& address)
{
    return std::make_unique<FetchTransport>(address);
}

} // namespace platform

extern "C" {

/// The page's answer to request `id`: its status and body, or status 0 and why there is none.
EMSCRIPTEN_KEEPALIVE void banana_web_fetch_done(int id, int status, const char* body,
                                                const char* error)
{
    auto it = platform::pending().find(id);
    if (it == platform::pending().end()) {
        return;
    }
    platform::HttpTransport::Done done = std::move(it->second.second);
    platform::pending().erase(it);
    done(
        platform::HttpResponse{status, body != nullptr ? body : "", error != nullptr ? error : ""});
}

} // extern "C"
