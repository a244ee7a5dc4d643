/*
 * Turns the text of server answers into checked values. Each reader passes the body through a
 * depth scan and a parse that does not throw, then fetches its fields with helpers that return
 * nothing for a missing or ill-typed member. One bad required field discards the whole answer. The
 * player id of a sign-in is taken from the front of the token, not from a field of its own.
 */
#include "online/ServerAnswers.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <limits>

namespace platform::serveranswers {

namespace {

using nlohmann::json;

/// No answer of the server nests deeper than a page's entry inside the page.
constexpr int maxDepth = 8;
/// Hex digits of a token's secret.
constexpr std::size_t secretDigits = 64;

/// Whether the JSON text nests no deeper than `maxDepth`, looked at before it is parsed (a
/// parser and the values it builds follow the nesting).
bool shallow(std::string_view text)
{
    // Brackets inside strings must not count, so the scan follows quotes and backslashes too. In
    // {"a":"[\"["} the depth stays at 1, since the escaped quote does not end the string.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Eight open levels pass; the ninth is refused.
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            // Stray closers can take the depth below zero; the parser then refuses such text.
            --depth;
        }
    }
    return true;
}

/// The answer as a JSON object, or nothing.
std::optional<json> objectOf(std::string_view body)
{
    if (!shallow(body)) {
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object, so the next check catches both cases.
    json value = json::parse(body.begin(), body.end(), nullptr, false);
    if (!value.is_object()) {
        return std::nullopt;
    }
    return value;
}

/// The member `key` of `object` as a whole number that fits 64 bits, or nothing.
std::optional<std::int64_t> integerAt(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    // The unsigned case comes first because is_number_integer is true for unsigned values as well,
    // and 9223372036854775808 would then turn negative in the conversion. A number written as 5.0
    // is a float and matches neither case.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    if (it->is_number_integer()) {
        return it->get<std::int64_t>();
    }
    return std::nullopt;
}

/// The member `key` of `object` as a string, or nothing.
std::optional<std::string> textAt(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

/// The member `key` as a name a player could have.
std::optional<std::string> nameAt(const json& object, const char* key)
{
    auto name = textAt(object, key);
    if (!name || !GameServices::validDisplayName(*name)) {
        return std::nullopt;
    }
    return name;
}

/// One board entry: a rank from 1, a player's name, a score, the player's id.
std::optional<BoardEntry> entryOf(const json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto rank = integerAt(value, "rank");
    const auto name = nameAt(value, "name");
    const auto score = integerAt(value, "score");
    const auto player = integerAt(value, "player");
    // Rank and player id start at 1, but a score may be zero or negative.
    if (!rank || *rank < 1 || !name || !score || !player || *player < 1) {
        return std::nullopt;
    }
    return BoardEntry{*rank, *name, *score, *player};
}

} // namespace

bool validToken(std::string_view token)
{
    // At most 18 digits keeps the id within 64 signed bits, as 999999999999999999 is below the
    // limit of about 9.22e18. For id 42 the whole token must be 2 + 1 + 64 = 67 characters long.
    const auto dot = token.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 18 ||
        token.size() != dot + 1 + secretDigits) {
        return false;
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char can hold,
        // hence the cast.
        const auto c = static_cast<unsigned char>(token[i]);
        const bool ok = i < dot    ? std::isdigit(c) != 0
                        : i == dot ? c == '.'
                                   : std::isxdigit(c) != 0;
        if (!ok) {
            return false;
        }
    }
    // Refusing a leading zero gives each id a single spelling and keeps the id at 1 or more, so 0
    // is free to mean "no player".
    return token[0] != '0';
}

std::int64_t playerOfToken(std::string_view token)
{
    if (!validToken(token)) {
        return 0;
    }
    std::int64_t player = 0;
    // The digits accumulate from the left: "42" goes 0, 4, 42. The length limit in validToken
    // rules out overflow.
    for (const char c : token.substr(0, token.find('.'))) {
        player = player * 10 + (c - '0');
    }
    return player;
}

std::optional<SignedIn> readSignIn(std::string_view body)
{
    const auto answer = objectOf(body);
    if (!answer) {
        return std::nullopt;
    }
    auto token = textAt(*answer, "token");
    auto name = nameAt(*answer, "name");
    if (!token || !validToken(*token) || !name) {
        return std::nullopt;
    }
    // The id has to be read before the token is moved into the result on the next line.
    const std::int64_t player = playerOfToken(*token);
    return SignedIn{std::move(*token), player, std::move(*name)};
}

std::optional<std::string> readPlayerName(std::string_view body)
{
    const auto answer = objectOf(body);
    if (!answer) {
        return std::nullopt;
    }
    return nameAt(*answer, "name");
}

bool readSubmitted(std::string_view body, const std::string& boardId)
{
    const auto answer = objectOf(body);
    // A missing board is an empty optional, which never equals the wanted id. The score only has
    // to be present as a whole number, so a score of 0 still confirms.
    return answer && textAt(*answer, "board") == boardId && integerAt(*answer, "score");
}

std::optional<BoardPage> readBoardPage(std::string_view body, const std::string& boardId, int asked)
{
    const auto answer = objectOf(body);
    if (!answer) {
        return std::nullopt;
    }
    const auto entries = answer->find("entries");
    // A negative count is treated as 0, so only an empty list passes; cast directly, -1 would
    // become a huge limit.
    if (entries == answer->end() || !entries->is_array() ||
        entries->size() > static_cast<std::size_t>(std::max(asked, 0))) {
        return std::nullopt;
    }
    BoardPage page;
    page.boardId = boardId;
    for (const json& value : *entries) {
        auto entry = entryOf(value);
        if (!entry) {
            return std::nullopt;
        }
        page.top.push_back(std::move(*entry));
    }
    // An absent or null "me" leaves the page without an own entry, while a malformed one discards
    // the page.
    const auto me = answer->find("me");
    if (me != answer->end() && !me->is_null()) {
        page.own = entryOf(*me);
        if (!page.own) {
            return std::nullopt;
        }
    }
    // The total may be left out, but if present it must be a whole number from 0.
    if (answer->contains("total")) {
        const auto total = integerAt(*answer, "total");
        if (!total || *total < 0) {
            return std::nullopt;
        }
        page.playerCount = *total;
    }
    return page;
}

} // namespace platform::serveranswers
