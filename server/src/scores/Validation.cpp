/*
 * Checks display names and makes default ones. nameProblem walks the bytes one code point at a
 * time through decodeOne and returns the first reason to refuse, so length is counted in
 * characters, not bytes.
 */
#include "scores/Validation.hpp"

namespace scores {

namespace {

/// Decodes one UTF-8 sequence starting at `at`; nothing for an invalid or overlong one.
std::optional<char32_t> decodeOne(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t extra = 0;
    char32_t code = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xe0) == 0xc0) {
        extra = 1;
        code = lead & 0x1fu;
        lowest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2;
        code = lead & 0x0fu;
        lowest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3;
        code = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return std::nullopt;
    }
    // The last continuation byte must lie inside the text: a lone lead byte 0xc3 at index 3 of 4
    // needs index 4 and is refused.
    if (at + extra >= text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xc0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3fu);
    }
    // Refuses overlong forms, values past Unicode's end and surrogates. The bytes c0 af decode to
    // 0x2f, below the 0x80 that two bytes must reach.
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return std::nullopt;
    }
    at += extra + 1;
    return code;
}

// Besides the classic controls this covers line separators, zero-width characters, marks that
// change text direction and the byte order mark.
bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x200b && code <= 0x200f) || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0xfeff;
}

/// Characters that would start markup where a board is shown in a page or a rich text.
bool isMarkup(char32_t code)
{
    return code == '<' || code == '>' || code == '&';
}

} // namespace

std::optional<std::string> nameProblem(std::string_view name)
{
    if (name.empty()) {
        return "name is empty";
    }
    std::size_t chars = 0;
    bool visible = false;
    for (std::size_t at = 0; at < name.size();) {
        const auto code = decodeOne(name, at);
        if (!code) {
            return "name is not valid UTF-8";
        }
        if (isControl(*code)) {
            return "name has a control character";
        }
        if (isMarkup(*code)) {
            return "name has a markup character";
        }
        visible = visible || *code != ' ';
        // Stops at the 25th character; the number in the message must follow maxNameChars.
        if (++chars > maxNameChars) {
            return "name is longer than 24 characters";
        }
    }
    if (!visible) {
        return "name is blank";
    }
    return std::nullopt;
}

std::string defaultName(std::uint32_t random)
{
    // The remainder is 0 to 8999, so four digits always result: 12821 leaves 3821 and gives
    // "Banana 4821". Names may repeat.
    return "Banana " + std::to_string(1000 + random % 9000);
}

} // namespace scores
