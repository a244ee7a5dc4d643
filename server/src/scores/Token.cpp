/*
 * Makes, formats and reads player tokens, and hashes and compares the secrets in them. A random
 * secret is joined to the player id by formatToken; parseBearer strips the scheme and passes the
 * rest to parseToken, which accepts only the exact form. The hash covers the hex text, not the raw
 * bytes behind it.
 */
#include "scores/Token.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>

namespace scores {

namespace {

constexpr std::size_t secretBytes = 32;

std::string hexOf(const unsigned char* bytes, std::size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(count * 2, '0');
    for (std::size_t i = 0; i < count; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0f];
    }
    return text;
}

// Upper case is refused because it would hash to something else than the lowercase text that was
// stored.
bool isHexSecret(std::string_view text)
{
    if (text.size() != secretBytes * 2) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string randomSecret()
{
    std::array<unsigned char, secretBytes> bytes{};
    if (RAND_priv_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the OS random generator failed");
    }
    return hexOf(bytes.data(), bytes.size());
}

std::string sha256Hex(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return hexOf(digest.data(), length);
}

bool constantTimeEquals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string formatToken(const Token& token)
{
    return std::to_string(token.player) + "." + token.secret;
}

std::optional<Token> parseToken(std::string_view text)
{
    const auto dot = text.find('.');
    // At most 18 digits may precede the dot, so the number fits a signed 64-bit integer, whose
    // largest value has 19.
    if (dot == std::string_view::npos || dot == 0 || dot > 18) {
        return std::nullopt;
    }
    Token token;
    const char* end = text.data() + dot;
    const auto [ptr, ec] = std::from_chars(text.data(), end, token.player);
    // Parsing must end exactly at the dot: "1 OR 1=1" stops after the first digit and is refused.
    // from_chars accepts a minus sign, so the sign is checked separately.
    if (ec != std::errc{} || ptr != end || token.player <= 0) {
        return std::nullopt;
    }
    // A second dot would land in this part and fail the hex check.
    const std::string_view secret = text.substr(dot + 1);
    if (!isHexSecret(secret)) {
        return std::nullopt;
    }
    token.secret = std::string(secret);
    return token;
}

std::optional<Token> parseBearer(std::string_view header)
{
    constexpr std::string_view scheme = "Bearer ";
    if (header.size() <= scheme.size() || header.substr(0, scheme.size()) != scheme) {
        return std::nullopt;
    }
    return parseToken(header.substr(scheme.size()));
}

} // namespace scores
