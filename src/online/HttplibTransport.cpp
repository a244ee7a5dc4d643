/*
 * Carries each HTTP request on its own thread with its own client, while one watchdog thread
 * enforces the deadlines. `send` puts a call in the shared list, `run` performs the exchange on
 * the call's thread and marks it finished, and `watch` stops overdue calls and joins finished
 * ones. The list, the finished marks and the stop flag are shared between these threads under one
 * mutex. The destructor ends the watchdog first, then joins whatever calls are left.
 */
#include "online/HttplibTransport.hpp"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

/// Where Debian keeps the system's CA certificates.
constexpr const char* caBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr const char* caFolder = "/etc/ssl/certs";

/// How often the watchdog cuts an overdue request short again: a request still connecting when
/// it was first told to stop has no socket to shut yet.
constexpr std::chrono::milliseconds restopEvery{50};

} // namespace

// Held jointly by the list and the request's own thread, so the client outlives the exchange even
// after the list lets go. `finished` is read and changed under `mutex_` once the call is listed;
// whoever takes a call off the list joins its thread.
struct HttplibTransport::Call {
    std::unique_ptr<httplib::Client> client;
    std::chrono::steady_clock::time_point deadline;
    bool finished = false;
    std::thread thread;
};

HttplibTransport::HttplibTransport(ServerAddress address) : address_(std::move(address))
{
    watchdog_ = std::thread([this] { watch(); });
}

HttplibTransport::~HttplibTransport()
{
    std::list<std::shared_ptr<Call>> calls;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const auto& call : calls_) {
            call->client->stop();
        }
    }
    wake_.notify_all();
    // The watchdog must be gone before the list is emptied: both join threads, and a thread can be
    // joined only once.
    watchdog_.join();
    {
        std::lock_guard lock(mutex_);
        // Taken out of the list so that the joins below happen without the mutex, which `run`
        // needs to mark its call finished; holding it here would deadlock.
        calls.swap(calls_);
    }
    for (const auto& call : calls) {
        // Cut short above; a request that was still connecting then stops at its connection
        // timeout, which never lies past its deadline.
        call->client->stop();
        call->thread.join();
    }
}

void HttplibTransport::send(HttpRequest request, Done done)
{
    auto call = std::make_shared<Call>();
    call->deadline = request.deadline;
    call->client = std::make_unique<httplib::Client>(address_.origin());
    // A deadline already past gives zero, not a negative timeout. With 4.25 s left, the client
    // gets 4 seconds and 250000 microseconds.
    const auto left = std::max(std::chrono::steady_clock::duration::zero(),
                               request.deadline - std::chrono::steady_clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left - seconds);
    httplib::Client& client = *call->client;
    client.set_connection_timeout(seconds.count(), micros.count());
    client.set_read_timeout(seconds.count(), micros.count());
    client.set_write_timeout(seconds.count(), micros.count());
    client.set_keep_alive(false);
    client.set_tcp_nodelay(true);
    if (address_.scheme == "https") {
        client.enable_server_certificate_verification(true);
        if (std::filesystem::exists(caBundle)) {
            client.set_ca_cert_path(caBundle, caFolder);
        }
    }
    std::lock_guard lock(mutex_);
    // Finished calls may still be listed until the watchdog joins them, so they are left out: with
    // 16 unfinished ones the next request is turned away.
    const auto running =
        std::count_if(calls_.begin(), calls_.end(), [](const auto& c) { return !c->finished; });
    if (stopping_ || static_cast<std::size_t>(running) >= maxInFlight) {
        // Still never inside `send`: the answer comes from a thread of its own.
        call->finished = true;
        call->thread = std::thread([done = std::move(done)] {
            done({0, {}, "too many requests in flight"});
        });
        calls_.push_back(call);
        return;
    }
    call->thread = std::thread([this, call, request = std::move(request), done = std::move(done)] {
        run(call, request, done);
    });
    calls_.push_back(call);
    // The watchdog may be asleep until a later deadline, or for an hour when idle; waking it makes
    // it take this one into account.
    wake_.notify_all();
}

void HttplibTransport::run(const std::shared_ptr<Call>& call, const HttpRequest& request,
                           const Done& done)
{
    httplib::Request out;
    out.method = request.method;
    out.path = request.path;
    for (const auto& [name, value] : request.headers) {
        out.headers.emplace(name, value);
    }
    if (!request.body.empty()) {
        out.headers.emplace("Content-Type", "application/json");
        out.body = request.body;
    }
    std::string body;
    bool tooLong = false;
    out.content_receiver = [&body, &tooLong](const char* data, std::size_t length, std::uint64_t,
                                             std::uint64_t) {
        // Checked before appending, so the buffer never exceeds the limit: exactly 262144 bytes
        // pass, one more aborts the exchange.
        if (body.size() + length > maxBodyBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    const httplib::Result result = call->client->send(out);
    HttpResponse response;
    // Tested first because the aborted receiver also makes the result a failure. A complete answer
    // counts even if the deadline has just passed.
    if (tooLong) {
        response.error = "answer too long";
    } else if (std::chrono::steady_clock::now() >= call->deadline && !result) {
        response.error = "no answer in time";
    } else if (!result) {
        response.error = httplib::to_string(result.error());
    } else {
        response.status = result->status;
        response.body = std::move(body);
    }
    // Runs without the mutex, so `done` may itself call `send`, and before `finished` is set, so
    // the call keeps its place in the limit until `done` returns.
    done(std::move(response));
    {
        std::lock_guard lock(mutex_);
        call->finished = true;
    }
    wake_.notify_all();
}

void HttplibTransport::watch()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const auto now = std::chrono::steady_clock::now();
        auto next = now + std::chrono::hours(1);
        std::vector<std::shared_ptr<Call>> done;
        for (auto it = calls_.begin(); it != calls_.end();) {
            const std::shared_ptr<Call>& call = *it;
            if (call->finished) {
                // Copied before the erase, since `call` refers to the list's own element.
                done.push_back(call);
                it = calls_.erase(it);
                continue;
            }
            if (now >= call->deadline) {
                call->client->stop();
                next = std::min(next, now + restopEvery);
            } else {
                next = std::min(next, call->deadline);
            }
            ++it;
        }
        if (!done.empty()) {
            // Each has set `finished` as its last step: joining it waits a moment at most.
            lock.unlock();
            for (const auto& call : done) {
                call->thread.join();
            }
            lock.lock();
            // The list and `stopping_` may have changed while the mutex was free, and a wake-up
            // sent then is lost, so both are looked at again before sleeping.
            continue;
        }
        wake_.wait_until(lock, next);
    }
}

std::unique_ptr<HttpTransport> makeHttpTransport(const ServerAddress& address)
{
    return std::make_unique<HttplibTransport>(address);
}

} // namespace platform
