#include "online/OnlineGameServices.hpp"

#include "devices/sqlite/ServicesStore.hpp"
#include "engine/core/Log.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace platform {

namespace {

using nlohmann::json;

/// Where Debian keeps the system's CA certificates.
constexpr const char* caBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr const char* caFolder = "/etc/ssl/certs";

/// Settings of services.sqlite3 this provider keeps, per server address.
constexpr const char* tokenSettingPrefix = "onlineToken ";

httplib::Headers bearer(const std::string& token)
{
    return {{"Authorization", "Bearer " + token}};
}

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

std::int64_t playerOfToken(const std::string& token)
{
    try {
        return std::stoll(token.substr(0, token.find('.')));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

OnlineGameServices::OnlineGameServices(ServicesStore& store, const std::string& url,
                                       std::unique_ptr<TokenKeyring> keyring)
    : store_(store), url_(url), keyring_(std::move(keyring))
{
    const ParsedAddress parsed = parseServerAddress(url);
    address_ = parsed.address;
    if (!address_) {
        Log::line("services: cannot use the score server " + url + ": " + parsed.problem);
    } else {
        Log::line("services: online provider, score server " + url);
    }
    displayName_ = store_.setting(ServicesStore::displayNameKey);
    // A token kept in the file (no keyring on an earlier run) is handed to the worker now: the
    // store is read on the main thread only.
    session_.token = store_.setting(tokenKey());
    session_.player = playerOfToken(session_.token);
    worker_ = std::thread([this] { workerLoop(); });
}

OnlineGameServices::~OnlineGameServices()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
        if (httplib::Client* client = activeClient_.load()) {
            // Cuts a request in flight short instead of waiting out its timeout.
            client->stop();
        }
    }
    wake_.notify_all();
    worker_.join();
}

std::string OnlineGameServices::tokenKey() const
{
    return tokenSettingPrefix + url_;
}

void OnlineGameServices::post(Task task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void OnlineGameServices::workerLoop()
{
    // Without a usable address every request fails at once: the client points nowhere and no
    // request is ever sent (each one checks the address first).
    httplib::Client client(address_ ? address_->origin() : std::string("http://127.0.0.1:1"));
    client.set_connection_timeout(timeoutSeconds, 0);
    client.set_read_timeout(timeoutSeconds, 0);
    client.set_write_timeout(timeoutSeconds, 0);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    if (address_ && address_->scheme == "https") {
        client.enable_server_certificate_verification(true);
        if (std::filesystem::exists(caBundle)) {
            client.set_ca_cert_path(caBundle, caFolder);
        }
    }
    activeClient_ = &client;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) {
                break;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task(client, session_);
    }
    std::lock_guard lock(mutex_);
    activeClient_ = nullptr;
}

bool OnlineGameServices::createPlayer(httplib::Client& client, Session& session,
                                      const std::string& name)
{
    if (!address_) {
        return false;
    }
    const json body = name.empty() ? json::object() : json{{"name", name}};
    const auto reply =
        client.Post((address_->basePath + "/v1/players").c_str(), body.dump(), "application/json");
    if (!reply || reply->status != 201) {
        return false;
    }
    const json answer = json::parse(reply->body, nullptr, false);
    if (!answer.is_object() || !answer["token"].is_string() || !answer["name"].is_string()) {
        return false;
    }
    session.token = answer["token"].get<std::string>();
    session.player = playerOfToken(session.token);
    keepToken(session);
    const std::string drawn = answer["name"].get<std::string>();
    const std::int64_t player = session.player;
    deliver([this, drawn, player] {
        displayName_ = drawn;
        store_.setSetting(ServicesStore::displayNameKey, drawn);
        Log::line("services: signed in as player " + std::to_string(player));
    });
    return true;
}

void OnlineGameServices::keepToken(Session& session)
{
    if (!session.keyringChecked) {
        session.keyringChecked = true;
        session.keyring = keyring_->available();
    }
    if (session.keyring && keyring_->save(url_, session.token)) {
        deliver([this] { store_.eraseSetting(tokenKey()); });
        return;
    }
    deliver([this, token = session.token] { store_.setSetting(tokenKey(), token); });
}

int OnlineGameServices::authenticated(
    httplib::Client& client, Session& session,
    const std::function<int(httplib::Client&, const std::string&)>& request,
    const std::string& name)
{
    if (!address_ || session.token.empty()) {
        return 0;
    }
    const int status = request(client, session.token);
    if (status != 401) {
        return status;
    }
    // The server no longer knows this token (its database was replaced, say): a new player,
    // once, and the request again.
    if (!createPlayer(client, session, name)) {
        return 0;
    }
    return request(client, session.token);
}

void OnlineGameServices::setUp() {}

bool OnlineGameServices::isSignedIn() const
{
    return signedIn_;
}

void OnlineGameServices::signIn(ResultCallback done)
{
    const std::string name = displayName_;
    post([this, done = std::move(done), name](httplib::Client& client, Session& session) {
        if (!session.keyringChecked) {
            session.keyringChecked = true;
            session.keyring = keyring_->available();
            if (session.keyring) {
                if (auto kept = keyring_->load(url_)) {
                    session.token = *kept;
                    session.player = playerOfToken(*kept);
                }
            }
        }
        bool ok = false;
        if (session.token.empty()) {
            ok = createPlayer(client, session, name);
        } else {
            const int status = authenticated(
                client, session,
                [this](httplib::Client& c, const std::string& token) {
                    const auto reply =
                        c.Get((address_->basePath + "/v1/players/me").c_str(), bearer(token));
                    return reply ? reply->status : 0;
                },
                name);
            ok = status == 200;
        }
        deliver([this, done, ok] {
            signedIn_ = signedIn_ || ok;
            done(ok);
        });
    });
}

void OnlineGameServices::reportScore(std::int64_t score, const std::string& boardId,
                                     ResultCallback done)
{
    if (!signedIn_) {
        deliver([done = std::move(done)] { done(false); });
        return;
    }
    const std::string name = displayName_;
    post([this, score, boardId, name, done = std::move(done)](httplib::Client& client,
                                                              Session& session) {
        const std::string path =
            address_ ? address_->basePath + "/v1/boards/" + pathPart(boardId) + "/scores"
                     : std::string();
        const int status = authenticated(
            client, session,
            [&](httplib::Client& c, const std::string& token) {
                const auto reply = c.Post(path.c_str(), bearer(token),
                                          json{{"score", score}}.dump(), "application/json");
                return reply ? reply->status : 0;
            },
            name);
        deliver([done, ok = status == 200] { done(ok); });
    });
}

void OnlineGameServices::readBoard(const std::string& boardId, int count, PageCallback done)
{
    const std::string name = displayName_;
    post([this, boardId, count, name, done = std::move(done)](httplib::Client& client,
                                                              Session& session) {
        const std::string path = address_
                                     ? address_->basePath + "/v1/boards/" + pathPart(boardId) +
                                           "?limit=" + std::to_string(std::clamp(count, 1, 100))
                                     : std::string();
        std::string body;
        const auto read = [&](httplib::Client& c, const std::string& token) {
            const auto reply =
                token.empty() ? c.Get(path.c_str()) : c.Get(path.c_str(), bearer(token));
            if (reply) {
                body = reply->body;
            }
            return reply ? reply->status : 0;
        };
        // Before any sign-in the board is read without a token (and without an own entry).
        const int status = !address_               ? 0
                           : session.token.empty() ? read(client, "")
                                                   : authenticated(client, session, read, name);
        BoardPage page;
        page.boardId = boardId;
        bool ok = false;
        const json answer = status == 200 ? json::parse(body, nullptr, false) : json();
        if (answer.is_object() && answer["entries"].is_array()) {
            try {
                for (const json& entry : answer["entries"]) {
                    page.top.push_back({entry.at("rank").get<std::int64_t>(),
                                        entry.at("name").get<std::string>(),
                                        entry.at("score").get<std::int64_t>(),
                                        entry.at("player").get<std::int64_t>()});
                }
                const json& me = answer["me"];
                if (me.is_object()) {
                    page.own = BoardEntry{
                        me.at("rank").get<std::int64_t>(), me.at("name").get<std::string>(),
                        me.at("score").get<std::int64_t>(), me.at("player").get<std::int64_t>()};
                }
                page.playerCount = answer.value("total", std::int64_t{0});
                ok = true;
            } catch (const json::exception&) {
                page = BoardPage{boardId, {}, std::nullopt, 0};
            }
        }
        deliver([done, ok, page = std::move(page)]() mutable {
            // Scripted runs wait on this line: a board's answer arrives in wall-clock time.
            Log::line(std::string(ok ? "services: read board " : "services: cannot read board ") +
                      page.boardId);
            done(ok, std::move(page));
        });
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
    post([this, trimmed, done = std::move(done)](httplib::Client& client, Session& session) {
        const int status = authenticated(
            client, session,
            [&](httplib::Client& c, const std::string& token) {
                const auto reply =
                    c.Put((address_->basePath + "/v1/players/me").c_str(), bearer(token),
                          json{{"name", trimmed}}.dump(), "application/json");
                return reply ? reply->status : 0;
            },
            trimmed);
        deliver([this, done, trimmed, ok = status == 200] {
            if (ok) {
                displayName_ = trimmed;
                store_.setSetting(ServicesStore::displayNameKey, trimmed);
            }
            done(ok);
        });
    });
}

} // namespace platform
