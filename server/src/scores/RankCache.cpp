/*
 * Mirrors boards in Redis as sorted sets, so that a page with its ranks takes one script call, and
 * keeps shared token buckets there. Each operation takes a link from a fixed pool and gives it
 * back. While Redis is down, callers get nothing or false, and new connections wait for a short
 * pause. A failed write sets mustRebuild_, which stops read in this process until maintain takes
 * over: it removes the ready marks, copies each board from the source into a second set and hash,
 * and swaps them in.
 */
#include "scores/RankCache.hpp"

#include <hiredis/hiredis.h>
#include <openssl/sha.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <sys/time.h>

namespace scores {

namespace {

/// Keeps the better of the held and the given place of a player in one board's set and hash
/// (KEYS 1 and 2), and in the copy being rebuilt (KEYS 3 and 4) while KEYS 5 marks a rebuild.
/// ARGV: player, level, member.
constexpr const char* writeScript = R"lua(
local function put(z, h)
  local held = redis.call('HGET', h, ARGV[1])
  if held then
    local bar = string.find(held, '|', 1, true)
    if tonumber(string.sub(held, 1, bar - 1)) >= tonumber(ARGV[2]) then return end
    redis.call('ZREM', z, string.sub(held, bar + 1))
  end
  redis.call('ZADD', z, -tonumber(ARGV[2]), ARGV[3])
  redis.call('HSET', h, ARGV[1], ARGV[2] .. '|' .. ARGV[3])
end
put(KEYS[1], KEYS[2])
if redis.call('EXISTS', KEYS[5]) == 1 then put(KEYS[3], KEYS[4]) end
return 1
)lua";

/// A page (ARGV offset, limit), its first entry's rank, the total and a player's own place
/// (ARGV 3, or empty), from one board's set and hash (KEYS 1 and 2), in one round trip; nil
/// while the board's ready mark (KEYS 3) is missing.
constexpr const char* readScript = R"lua(
if redis.call('EXISTS', KEYS[3]) == 0 then return nil end
local total = redis.call('ZCARD', KEYS[1])
local first = tonumber(ARGV[1])
local page = redis.call('ZRANGE', KEYS[1], first, first + tonumber(ARGV[2]) - 1, 'WITHSCORES')
local firstRank = 0
if #page > 0 then firstRank = redis.call('ZCOUNT', KEYS[1], '-inf', '(' .. page[2]) + 1 end
local ownLevel = ''
local ownRank = 0
if ARGV[3] ~= '' then
  local held = redis.call('HGET', KEYS[2], ARGV[3])
  if held then
    ownLevel = string.sub(held, 1, string.find(held, '|', 1, true) - 1)
    ownRank = redis.call('ZCOUNT', KEYS[1], '-inf', '(' .. (-tonumber(ownLevel))) + 1
  end
end
return {total, page, firstRank, ownLevel, ownRank}
)lua";

/// A token bucket (KEYS 1) shared by every process, on Redis's own clock. ARGV: rate per
/// second, burst. 1 when a token was taken.
constexpr const char* bucketScript = R"lua(
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local rate = tonumber(ARGV[1])
local burst = tonumber(ARGV[2])
local held = redis.call('HMGET', KEYS[1], 'tokens', 'at')
local tokens = tonumber(held[1]) or burst
local at = tonumber(held[2]) or now
tokens = math.min(burst, tokens + math.max(0, now - at) * rate / 1000)
local taken = 0
if tokens >= 1 then
  tokens = tokens - 1
  taken = 1
end
redis.call('HSET', KEYS[1], 'tokens', tostring(tokens), 'at', now)
redis.call('PEXPIRE', KEYS[1], math.ceil(burst / rate * 1000) + 1000)
return taken
)lua";

/// Rows sent to Redis in one pipeline while rebuilding.
constexpr int rebuildBatch = 2000;

/// How long one process may hold a board's rebuild before another may take it over.
constexpr const char* rebuildLockMs = "120000";

// A steady clock, because the value only times the pause between connection attempts and must not
// jump when the system time is set. It cannot be compared with stored times.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// EVALSHA names a script by this digest: 40 hex digits, two for each byte, so 10 becomes 0a. The
// third char of pair holds the terminator.
std::string sha1Hex(const std::string& text)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    char pair[3];
    for (const unsigned char byte : digest) {
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

// Redis orders members of equal score by their bytes, and the zero padding makes that the numeric
// order: earlier achievement first, then lower player id, as in the SQL page. Player 42 at
// 1700000000000 gives 1700000000000, a colon, 17 zeros and 42. The longest text two 64-bit numbers
// can give is 41 characters, so the buffer holds it.
std::string member(std::int64_t player, std::int64_t achievedMs)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%013lld:%019lld", static_cast<long long>(achievedMs),
                  static_cast<long long>(player));
    return text;
}

// Undoes member: the text after the colon is read as decimal, so the leading zeros do not matter.
std::int64_t playerOf(const std::string& text)
{
    return std::stoll(text.substr(text.find(':') + 1));
}

// Redis Cluster hashes only the part in braces, so the keys of one board share a slot, as scripts
// and renames over several keys require. The -new pair is the copy that maintain fills before the
// swap.
struct Keys {
    explicit Keys(const std::string& board)
        : set("banana:ranks:{" + board + "}"), places("banana:places:{" + board + "}"),
          ready("banana:ready:{" + board + "}"), newSet("banana:ranks-new:{" + board + "}"),
          newPlaces("banana:places-new:{" + board + "}"),
          rebuilding("banana:rebuilding:{" + board + "}")
    {
    }
    std::string set, places, ready, newSet, newPlaces, rebuilding;
};

struct ReplyFree {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

} // namespace

/// One connection to Redis; dropped and made again once it breaks.
class RankCache::Link {
  public:
    explicit Link(std::string address) : address_(std::move(address)) { connect(); }
    ~Link()
    {
        if (context_ != nullptr) {
            redisFree(context_);
        }
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // hiredis keeps err set after a failure or a timeout and such a context cannot be used again,
    // so the link has to be replaced.
    bool usable() const { return context_ != nullptr && context_->err == 0; }

    /// One command, every argument bound as it is; nothing when the link broke.
    Reply command(const std::vector<std::string>& args)
    {
        // Correct only with no replies outstanding: replies come in the order of the commands, so
        // an unread one would be taken for this command's answer.
        append(args);
        return reply();
    }
    // Lengths go along with the pointers, so arguments may hold spaces or zero bytes. hiredis
    // copies them into its output buffer, so args need not outlive the call. Each append needs one
    // later reply.
    void append(const std::vector<std::string>& args)
    {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& arg : args) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(),
                               lengths.data());
    }
    // Sends what is still buffered, then waits for the oldest outstanding reply. An error that
    // Redis reports is a reply like others; null means that the link failed.
    Reply reply()
    {
        void* raw = nullptr;
        if (redisGetReply(context_, &raw) != REDIS_OK) {
            return nullptr;
        }
        return Reply(static_cast<redisReply*>(raw));
    }

    /// Runs a script by its digest, loading it the first time Redis does not know it. A link
    /// kept from before Redis restarted fails on its first use: it connects once more then.
    Reply script(const char* text, const std::string& sha, std::vector<std::string> keysAndArgs,
                 int keys)
    {
        // A lost reply does not tell whether the script ran. For the write script a second run is
        // harmless: it finds the same level held and returns.
        Reply answer = scriptOnce(text, sha, keysAndArgs, keys);
        if (!answer && reconnect()) {
            answer = scriptOnce(text, sha, keysAndArgs, keys);
        }
        return answer;
    }

  private:
    bool reconnect()
    {
        if (context_ != nullptr) {
            redisFree(context_);
            context_ = nullptr;
        }
        connect();
        return usable();
    }

    // The prefix test picks out the one error that sending the full text cures; EVAL also stores
    // the script, so later calls by digest succeed. Other error replies go back to the caller, who
    // has to check the type.
    Reply scriptOnce(const char* text, const std::string& sha,
                     const std::vector<std::string>& keysAndArgs, int keys)
    {
        std::vector<std::string> args = {"EVALSHA", sha, std::to_string(keys)};
        args.insert(args.end(), keysAndArgs.begin(), keysAndArgs.end());
        Reply answer = command(args);
        if (answer && answer->type == REDIS_REPLY_ERROR &&
            std::string(answer->str).rfind("NOSCRIPT", 0) == 0) {
            args[0] = "EVAL";
            args[1] = text;
            answer = command(args);
        }
        return answer;
    }

    void connect()
    {
        // 200 milliseconds to connect and, below, one second per command: a Redis that hangs
        // delays a request by a bounded time and then counts as a broken link.
        const timeval connectTimeout{0, 200'000};
        if (!address_.empty() && address_.front() == '/') {
            context_ = redisConnectUnixWithTimeout(address_.c_str(), connectTimeout);
        } else {
            // Splits at the last colon: cache:6380 gives host cache and port 6380, while cache
            // alone gets Redis's usual port 6379.
            const auto colon = address_.rfind(':');
            const std::string host = address_.substr(0, colon);
            const int port =
                colon == std::string::npos ? 6379 : std::stoi(address_.substr(colon + 1));
            context_ = redisConnectWithTimeout(host.c_str(), port, connectTimeout);
        }
        if (context_ != nullptr && context_->err == 0) {
            const timeval commandTimeout{1, 0};
            redisSetTimeout(context_, commandTimeout);
        }
    }

    std::string address_;
    redisContext* context_ = nullptr;
};

namespace {
// Computed on first use and then shared; C++ makes this initialisation safe between threads.
const std::string& writeSha()
{
    static const std::string sha = sha1Hex(writeScript);
    return sha;
}
const std::string& readSha()
{
    static const std::string sha = sha1Hex(readScript);
    return sha;
}
const std::string& bucketSha()
{
    static const std::string sha = sha1Hex(bucketScript);
    return sha;
}
} // namespace

// The slots start as null and take connects when it draws one, so construction succeeds without
// Redis. At least one slot is needed, or take waits forever.
RankCache::RankCache(std::string address, int connections) : address_(std::move(address))
{
    for (int i = 0; i < connections; ++i) {
        idle_.push_back(nullptr);
    }
}

// Defined here because destroying the pooled links needs the full Link type, which only this file
// has.
RankCache::~RankCache() = default;

// Returns a usable link, or null when Redis cannot be reached. With null the slot is already back
// in the pool; with a link the caller must give it back. Connecting happens outside the mutex, so
// it does not block the other slots.
std::unique_ptr<RankCache::Link> RankCache::take()
{
    std::unique_ptr<Link> link;
    {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [this] { return !idle_.empty(); });
        link = std::move(idle_.back());
        idle_.pop_back();
    }
    if (!link || !link->usable()) {
        // While Redis is down, calls inside the pause return at once instead of each waiting out
        // the connect timeout.
        if (!up_ && nowMs() < retryAtMs_.load()) {
            give(std::move(link));
            return nullptr;
        }
        link = std::make_unique<Link>(address_);
        if (!link->usable()) {
            give(nullptr);
            failed();
            return nullptr;
        }
    }
    return link;
}

// A broken link goes back as null, so the number of slots stays the same and take connects again
// when it draws that one.
void RankCache::give(std::unique_ptr<Link> link)
{
    if (link && !link->usable()) {
        link.reset();
    }
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(link));
    }
    free_.notify_one();
}

// Marks Redis as down and starts a pause of 500 milliseconds before take connects anew.
void RankCache::failed()
{
    up_ = false;
    retryAtMs_ = nowMs() + 500;
}

// A write that does not get through is not queued. It is counted, and mustRebuild_ turns read off
// in this process, since Redis now lacks a place that the source may hold.
void RankCache::apply(const std::string& board, std::int64_t player, std::int64_t level,
                      std::int64_t achievedMs)
{
    auto link = take();
    if (!link) {
        ++missed_;
        mustRebuild_ = true;
        return;
    }
    const Keys keys(board);
    // Five keys, then three arguments. The script also writes to the copy being rebuilt while the
    // rebuilding mark exists, so this write survives the swap.
    const Reply answer =
        link->script(writeScript, writeSha(),
                     {keys.set, keys.places, keys.newSet, keys.newPlaces, keys.rebuilding,
                      std::to_string(player), std::to_string(level), member(player, achievedMs)},
                     5);
    const bool ok = answer && answer->type != REDIS_REPLY_ERROR;
    give(std::move(link));
    if (!ok) {
        ++missed_;
        mustRebuild_ = true;
        failed();
        return;
    }
    up_ = true;
}

std::optional<RankCache::Page> RankCache::read(const std::string& board, std::int64_t limit,
                                               std::int64_t offset,
                                               std::optional<std::int64_t> player)
{
    if (mustRebuild_) {
        // This process missed writes: its answers could lack them until the rebuild.
        return std::nullopt;
    }
    auto link = take();
    if (!link) {
        return std::nullopt;
    }
    const Keys keys(board);
    const Reply answer =
        link->script(readScript, readSha(),
                     {keys.set, keys.places, keys.ready, std::to_string(offset),
                      std::to_string(limit), player ? std::to_string(*player) : std::string()},
                     3);
    // The reply owns its memory, so it stays readable after the link has gone to another thread.
    give(std::move(link));
    if (!answer || answer->type == REDIS_REPLY_ERROR) {
        failed();
        return std::nullopt;
    }
    up_ = true;
    if (answer->type != REDIS_REPLY_ARRAY || answer->elements != 5) {
        return std::nullopt; // the board is not ready
    }
    Page page;
    page.total = answer->element[0]->integer;
    const redisReply* entries = answer->element[1];
    // WITHSCORES gives member and score in turn, hence the step of two. Levels are stored negated
    // so that ascending order puts the best first: level 250 is held as -250 and turned back here.
    for (std::size_t i = 0; i + 1 < entries->elements; i += 2) {
        page.entries.push_back(
            Place{playerOf(entries->element[i]->str), -std::stoll(entries->element[i + 1]->str)});
    }
    // Players strictly better than the first entry, plus one: with levels 90, 90, 80 and offset 2
    // the script counts 2 and gives rank 3. An empty page gives 0.
    page.firstRank = answer->element[2]->integer;
    const std::string ownLevel = answer->element[3]->str != nullptr ? answer->element[3]->str : "";
    if (!ownLevel.empty()) {
        page.own = OwnPlace{answer->element[4]->integer, std::stoll(ownLevel)};
    }
    return page;
}

// Gives nothing when Redis cannot answer, which is distinct from a refusal. With 2 tokens per
// second and a burst of 5, an empty bucket holds 0.5 after 250 milliseconds and refuses, and 1
// after 500 and grants. Its key expires 3500 milliseconds after the last use, when it would be
// full anyway, and a missing key counts as full.
std::optional<bool> RankCache::takeToken(const std::string& key, double perSecond, double burst)
{
    auto link = take();
    if (!link) {
        return std::nullopt;
    }
    const Reply answer =
        link->script(bucketScript, bucketSha(),
                     {"banana:limit:" + key, std::to_string(perSecond), std::to_string(burst)}, 1);
    give(std::move(link));
    if (!answer || answer->type != REDIS_REPLY_INTEGER) {
        failed();
        return std::nullopt;
    }
    up_ = true;
    return answer->integer == 1;
}

// Makes each board ready that is not. False means that Redis failed or that another process holds
// a rebuild, so a later call has work left. One link serves the whole pass, so its pipeline must
// be drained before other commands.
bool RankCache::maintain(const std::vector<std::string>& boards, const Source& source)
{
    auto link = take();
    if (!link) {
        return false;
    }
    // The rebuild pipelines its writes by digest, without the fallback of scriptOnce, so Redis
    // must know the script beforehand.
    link->command({"SCRIPT", "LOAD", writeScript});
    // Cleared before the work, not after: a write missed during this pass sets it again and is
    // left for the next pass.
    const bool missedWrites = mustRebuild_.exchange(false);
    bool allReady = true;
    for (const std::string& board : boards) {
        const Keys keys(board);
        if (missedWrites) {
            // Every process then reads PostgreSQL until the board is rebuilt with what this one
            // could not write.
            link->command({"DEL", keys.ready});
        }
        const Reply ready = link->command({"EXISTS", keys.ready});
        if (!ready || ready->type == REDIS_REPLY_ERROR) {
            give(std::move(link));
            // Puts back the flag taken above, since boards not yet reached still have their ready
            // marks, and keeps one set meanwhile.
            mustRebuild_ = mustRebuild_ || missedWrites;
            failed();
            return false;
        }
        if (ready->integer == 1) {
            continue;
        }
        const std::string token = std::to_string(std::random_device{}());
        // NX lets one process win, and the expiry of two minutes frees the board if that process
        // dies. The same key tells the write script to fill the new copy too, so it must be set
        // before the source is read: a write during the copying would otherwise vanish at the
        // swap.
        const Reply lock =
            link->command({"SET", keys.rebuilding, token, "NX", "PX", rebuildLockMs});
        if (!lock || lock->type != REDIS_REPLY_STATUS) {
            allReady = false; // another process rebuilds it
            continue;
        }
        const auto began = std::chrono::steady_clock::now();
        // An abandoned rebuild may have left a partial copy, whose places would mix with the new
        // ones.
        link->command({"DEL", keys.newSet, keys.newPlaces});
        int pending = 0;
        bool broken = false;
        // Reads one reply for each command sent, so the link is back in step afterwards. A missing
        // reply marks the rebuild as broken.
        const auto drain = [&] {
            for (; pending > 0; --pending) {
                const Reply answer = link->reply();
                if (!answer) {
                    broken = true;
                }
            }
        };
        try {
            source(board, [&](std::int64_t player, std::int64_t level, std::int64_t achievedMs) {
                if (broken) {
                    return;
                }
                // The new pair is passed twice only to fill the script's five keys: this file does
                // not set the :none key, so the second put is skipped. The script keeps the better
                // level, so a row from the source cannot replace a better live write.
                link->append({"EVALSHA", writeSha(), "5", keys.newSet, keys.newPlaces, keys.newSet,
                              keys.newPlaces, keys.rebuilding + ":none", std::to_string(player),
                              std::to_string(level), member(player, achievedMs)});
                // Limits what waits in the buffers: 4500 rows are drained after 2000 and 4000, and
                // the last 500 after the source ends.
                if (++pending >= rebuildBatch) {
                    drain();
                }
            });
        } catch (const std::exception&) {
            broken = true;
        }
        drain();
        if (broken || !link->usable()) {
            // Lets the next attempt start at once if the link still works; on a dead link the mark
            // stays until it expires.
            link->command({"DEL", keys.rebuilding});
            give(std::move(link));
            mustRebuild_ = true;
            failed();
            return false;
        }
        // The new copy replaces the old one in one step, with the ready mark.
        const Reply swapped = link->command(
            {"EVAL",
             "redis.call('DEL', KEYS[2], KEYS[4])"
             " if redis.call('EXISTS', KEYS[1]) == 1 then redis.call('RENAME', KEYS[1], KEYS[2]) "
             "end"
             " if redis.call('EXISTS', KEYS[3]) == 1 then redis.call('RENAME', KEYS[3], KEYS[4]) "
             "end"
             " redis.call('SET', KEYS[5], '1') redis.call('DEL', KEYS[6]) return 1",
             "6", keys.newSet, keys.set, keys.newPlaces, keys.places, keys.ready, keys.rebuilding});
        // The script tests EXISTS first because RENAME fails on a missing key, and a board without
        // scores has no new copy. A lost reply counts as failure even if the swap happened;
        // mustRebuild_ then has the next pass remove the ready mark and build again.
        if (!swapped || swapped->type == REDIS_REPLY_ERROR) {
            give(std::move(link));
            mustRebuild_ = true;
            failed();
            return false;
        }
        lastRebuild_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ++rebuilds_;
    }
    if (missedWrites) {
        missed_ = 0;
    }
    give(std::move(link));
    up_ = true;
    return allReady;
}

} // namespace scores
