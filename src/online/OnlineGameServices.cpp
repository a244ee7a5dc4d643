#include "online/OnlineGameServices.hpp"

#include "devices/sqlite/ServicesStore.hpp"
#include "engine/core/Log.hpp"
#include "online/ServerAnswers.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

using nlohmann::json;

/// Settings of services.sqlite3 this provider keeps, per server address.
constexpr const char* tokenSettingPrefix = "onlineToken ";

/// A board id as one path segment: anything but letters, digits and "-._~" percent-encoded.
std::string pathPart(const std::string& text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0x0f];
        }
    }
    return out;
}

/// What the log says of a failed request: its status or why there was none, never its body.
std::string failureOf(const HttpResponse& reply)
{
    return reply.status != 0 ? "status " + std::to_string(reply.status) : reply.error;
}

} // namespace

OnlineGameServices::OnlineGameServices(ServicesStore& store, const std::string& url,
                                       std::unique_ptr<TokenKeyring> keyring,
                                       std::unique_ptr<HttpTransport> transport)
    : store_(store), url_(url), keyring_(std::move(keyring)), transport_(std::move(transport))
{
    const ParsedAddress parsed = parseServerAddress(url);
    address_ = parsed.address;
    if (!address_) {
        Log::line("services: cannot use the score server " + url + ": " + parsed.problem);
    } else {
        Log::line("services: online provider, score server " + url);
        if (!transport_) {
            transport_ = makeHttpTransport(*address_);
        }
    }
    displayName_ = store_.setting(ServicesStore::displayNameKey);
    // A token kept in the file (no keyring on an earlier run); one that is not of the server's
    // form is no token (it would travel in a header).
    token_ = store_.setting(tokenKey());
    if (!token_.empty() && !serveranswers::validToken(token_)) {
        Log::line("services: the kept token is not one the server issues; signing in afresh");
        token_.clear();
    }
#ifndef __EMSCRIPTEN__
    keyringThread_ = std::thread([this] { keyringLoop(); });
#endif
}

OnlineGameServices::~OnlineGameServices()
{
    // Requests in flight are cut short first: their answers would land in this provider.
    transport_.reset();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        keyringJobs_.clear();
    }
    wake_.notify_all();
#ifndef __EMSCRIPTEN__
    keyringThread_.join();
#endif
}

std::string OnlineGameServices::tokenKey() const
{
    return tokenSettingPrefix + url_;
}

OnlineGameServices::Clock::time_point OnlineGameServices::deadline() const
{
    return Clock::now() + std::chrono::seconds(requestSeconds);
}

void OnlineGameServices::onKeyringThread(std::function<void()> job)
{
#ifdef __EMSCRIPTEN__
    // A page has no threads and no keyring (the token stays in services.sqlite3 in the page's
    // storage), so a keyring job never waits: it runs at once, and its results still reach the
    // game at a later pump.
    job();
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        keyringJobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void OnlineGameServices::keyringLoop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !keyringJobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(keyringJobs_.front());
            keyringJobs_.pop_front();
        }
        job();
    }
}

void OnlineGameServices::whenTokenKnown(std::function<void()> then)
{
    if (keyringChecked_) {
        // Never inside the caller's call: results come from a later pump.
        deliver(std::move(then));
        return;
    }
    afterKeyring_.push_back(std::move(then));
    if (keyringChecking_) {
        return;
    }
    keyringChecking_ = true;
    onKeyringThread([this] {
        const bool available = keyring_->available();
        std::optional<std::string> kept = available ? keyring_->load(url_) : std::nullopt;
        deliver([this, available, kept = std::move(kept)] {
            keyringChecked_ = true;
            keyringChecking_ = false;
            keyringAvailable_ = available;
            if (kept && serveranswers::validToken(*kept)) {
                token_ = *kept;
            }
            std::vector<std::function<void()>> waiting;
            waiting.swap(afterKeyring_);
            for (auto& next : waiting) {
                next();
            }
        });
    });
}

void OnlineGameServices::send(const std::string& method, const std::string& route,
                              const std::string& body, const std::string& token,
                              Clock::time_point until, Answer then)
{
    if (!address_ || !transport_) {
        deliver([then = std::move(then)] { then({0, {}, "no usable server address"}); });
        return;
    }
    HttpRequest request;
    request.method = method;
    request.path = address_->basePath + route;
    if (!token.empty()) {
        request.headers.emplace_back("Authorization", "Bearer " + token);
    }
    request.body = body;
    request.deadline = until;
    transport_->send(std::move(request), [this, then = std::move(then)](HttpResponse reply) {
        deliver([then, reply = std::move(reply)] { then(reply); });
    });
}

void OnlineGameServices::createPlayer(Clock::time_point until, std::function<void(bool)> then)
{
    afterCreate_.push_back(std::move(then));
    if (creating_) {
        return;
    }
    creating_ = true;
    const json body = displayName_.empty() ? json::object() : json{{"name", displayName_}};
    send("POST", "/v1/players", body.dump(), "", until, [this](const HttpResponse& reply) {
        const auto signedIn =
            reply.status == 201 ? serveranswers::readSignIn(reply.body) : std::nullopt;
        if (signedIn) {
            token_ = signedIn->token;
            keepToken();
            displayName_ = signedIn->name;
            store_.setSetting(ServicesStore::displayNameKey, displayName_);
            Log::line("services: signed in as player " + std::to_string(signedIn->player));
        } else {
            Log::line("services: cannot sign in (" +
                      (reply.status == 201 ? std::string("an answer that is not a sign-in")
                                           : failureOf(reply)) +
                      ")");
        }
        creating_ = false;
        std::vector<std::function<void(bool)>> waiting;
        waiting.swap(afterCreate_);
        for (auto& next : waiting) {
            next(signedIn.has_value());
        }
    });
}

void OnlineGameServices::authenticated(const std::string& method, const std::string& route,
                                       const std::string& body, Clock::time_point until,
                                       Answer then)
{
    whenTokenKnown([this, method, route, body, until, then = std::move(then)] {
        if (token_.empty()) {
            then({0, {}, "not signed in"});
            return;
        }
        const std::string used = token_;
        send(method, route, body, used, until,
             [this, method, route, body, until, used, then](const HttpResponse& reply) {
                 if (reply.status != 401) {
                     then(reply);
                     return;
                 }
                 if (token_.empty()) {
                     // Signed out meanwhile: nobody is to be signed in behind the player's back.
                     then(reply);
                     return;
                 }
                 const auto again = [this, method, route, body, until, then] {
                     send(method, route, body, token_, until, then);
                 };
                 if (token_ != used) {
                     // Another request has signed in afresh meanwhile.
                     again();
                     return;
                 }
                 // The server no longer knows this token (its database was replaced, or the
                 // token expired or was revoked): a new player, once, and the request again.
                 createPlayer(until, [then, again](bool ok) {
                     if (ok) {
                         again();
                     } else {
                         then({0, {}, "cannot sign in again"});
                     }
                 });
             });
    });
}

void OnlineGameServices::keepToken()
{
    if (!keyringAvailable_) {
        store_.setSetting(tokenKey(), token_);
        return;
    }
    onKeyringThread([this, token = token_] {
        const bool saved = keyring_->save(url_, token);
        deliver([this, saved, token] {
            if (saved) {
                store_.eraseSetting(tokenKey());
            } else {
                store_.setSetting(tokenKey(), token);
            }
        });
    });
}

void OnlineGameServices::forgetPlayer()
{
    token_.clear();
    signedIn_ = false;
    displayName_.clear();
    store_.eraseSetting(tokenKey());
    store_.eraseSetting(ServicesStore::displayNameKey);
    if (keyringAvailable_) {
        onKeyringThread([this] { keyring_->erase(url_); });
    }
}

void OnlineGameServices::setUp() {}

bool OnlineGameServices::isSignedIn() const
{
    return signedIn_;
}

void OnlineGameServices::signIn(ResultCallback done)
{
    const auto until = deadline();
    whenTokenKnown([this, until, done = std::move(done)] {
        const auto finish = [this, done](bool ok) {
            signedIn_ = signedIn_ || ok;
            done(ok);
        };
        if (token_.empty()) {
            createPlayer(until, finish);
            return;
        }
        authenticated(
            "GET", "/v1/players/me", "", until, [this, finish](const HttpResponse& reply) {
                const auto name =
                    reply.status == 200 ? serveranswers::readPlayerName(reply.body) : std::nullopt;
                if (name && *name != displayName_) {
                    // Renamed elsewhere: the server's name is the player's.
                    displayName_ = *name;
                    store_.setSetting(ServicesStore::displayNameKey, displayName_);
                }
                finish(name.has_value());
            });
    });
}

void OnlineGameServices::reportScore(std::int64_t score, const std::string& boardId,
                                     ResultCallback done)
{
    // A best lap goes to the track's lap board like a level to its board: the server keeps the
    // shortest (an older server without lap boards answers 404, and the lap stays in the save).
    if (!signedIn_) {
        deliver([done = std::move(done)] { done(false); });
        return;
    }
    authenticated("POST", "/v1/boards/" + pathPart(boardId) + "/scores",
                  json{{"score", score}}.dump(), deadline(),
                  [boardId, done = std::move(done)](const HttpResponse& reply) {
                      const bool ok =
                          reply.status == 200 && serveranswers::readSubmitted(reply.body, boardId);
                      if (!ok) {
                          Log::line("services: cannot send a score to " + boardId + " (" +
                                    failureOf(reply) + ")");
                      }
                      done(ok);
                  });
}

void OnlineGameServices::sendLapGhost(const std::string& boardId, const std::string& ghost,
                                      ResultCallback done)
{
    if (!signedIn_ || !isLapBoard(boardId)) {
        deliver([done = std::move(done)] { done(false); });
        return;
    }
    authenticated("PUT", "/v1/boards/" + pathPart(boardId) + "/ghost",
                  json{{"ghost", ghost}}.dump(), deadline(),
                  [boardId, done = std::move(done)](const HttpResponse& reply) {
                      const bool ok = reply.status == 200;
                      Log::line(ok ? "services: sent the ghost to " + boardId
                                   : "services: cannot send the ghost to " + boardId + " (" +
                                         failureOf(reply) + ")");
                      done(ok);
                  });
}

void OnlineGameServices::readBoard(const std::string& boardId, int count, PageCallback done)
{
    const int asked = std::clamp(count, 1, 100);
    const std::string route = "/v1/boards/" + pathPart(boardId) + "?limit=" + std::to_string(asked);
    const auto until = deadline();
    const Answer read = [boardId, asked, done = std::move(done)](const HttpResponse& reply) {
        auto page = reply.status == 200 ? serveranswers::readBoardPage(reply.body, boardId, asked)
                                        : std::nullopt;
        // Scripted runs wait on this line: a board's answer arrives in wall-clock time.
        Log::line(page ? "services: read board " + boardId
                       : "services: cannot read board " + boardId + " (" +
                             (reply.status == 200 ? std::string("an answer that is not a page")
                                                  : failureOf(reply)) +
                             ")");
        done(page.has_value(), page ? std::move(*page) : BoardPage{boardId, {}, std::nullopt, 0});
    };
    whenTokenKnown([this, route, until, read] {
        // Before any sign-in the board is read without a token (and without an own entry).
        if (token_.empty()) {
            send("GET", route, "", "", until, read);
        } else {
            authenticated("GET", route, "", until, read);
        }
    });
}

std::string OnlineGameServices::displayName() const
{
    return displayName_;
}

void OnlineGameServices::setDisplayName(const std::string& name, ResultCallback done)
{
    if (!validDisplayName(name) || !signedIn_) {
        deliver([done = std::move(done)] { done(false); });
        return;
    }
    const std::string trimmed = trimmedName(name);
    authenticated("PUT", "/v1/players/me", json{{"name", trimmed}}.dump(), deadline(),
                  [this, done = std::move(done)](const HttpResponse& reply) {
                      const auto kept = reply.status == 200
                                            ? serveranswers::readPlayerName(reply.body)
                                            : std::nullopt;
                      if (kept) {
                          displayName_ = *kept;
                          store_.setSetting(ServicesStore::displayNameKey, *kept);
                      }
                      done(kept.has_value());
                  });
}

bool OnlineGameServices::canSignOut() const
{
    return address_.has_value();
}

void OnlineGameServices::signOut(ResultCallback done)
{
    const auto until = deadline();
    whenTokenKnown([this, until, done = std::move(done)] {
        const std::string token = token_;
        // The token leaves this machine whatever the server says; the server is told so that it
        // stops working everywhere at once.
        forgetPlayer();
        Log::line("services: signed out");
        if (token.empty()) {
            done(true);
            return;
        }
        send("DELETE", "/v1/players/me/token", "", token, until, [done](const HttpResponse& reply) {
            // 401: the server had already let the token go (expired, or revoked before).
            const bool ok = reply.status == 204 || reply.status == 401;
            if (!ok) {
                Log::line("services: the server could not be told of the sign-out (" +
                          failureOf(reply) + "); the token expires there unused");
            }
            done(ok);
        });
    });
}

} // namespace platform
