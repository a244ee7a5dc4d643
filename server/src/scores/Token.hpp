#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scores {

/// A player's secret as handed out at sign-in: "<player id>.<64 hex digits>". The id part
/// lets the server find the one stored hash to compare against, so the secret itself is never
/// looked up by value (no timing oracle on an index).
struct Token {
    std::int64_t player = 0;
    std::string secret; ///< 64 lowercase hex digits: 256 bits from the OS.
};

/// 256 bits from the operating system's generator, as 64 lowercase hex digits. Throws when the
/// OS cannot deliver: a guessable token must never be handed out.
std::string randomSecret();

/// SHA-256 of the text, as 64 lowercase hex digits: the only form a secret is stored in.
std::string sha256Hex(std::string_view text);

/// Compares two texts in time that depends only on their lengths.
bool constantTimeEquals(std::string_view a, std::string_view b);

/// The text form given to the client.
std::string formatToken(const Token& token);

/// Reads a token's text form; nothing for anything malformed.
std::optional<Token> parseToken(std::string_view text);

/// Reads "Bearer <token>" from an Authorization header value.
std::optional<Token> parseBearer(std::string_view header);

} // namespace scores
