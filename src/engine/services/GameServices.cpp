#include "engine/services/GameServices.hpp"

#include "engine/services/NameCharacters.hpp"

namespace platform {

namespace {

/// The number of bytes of the UTF-8 sequence starting with `lead`; 0 when it cannot lead one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

std::string GameServices::trimmedName(std::string_view name)
{
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = name.find_last_not_of(' ');
    return std::string(name.substr(first, last - first + 1));
}

bool GameServices::validDisplayName(std::string_view name)
{
    const std::string trimmed = trimmedName(name);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < trimmed.size();) {
        const auto lead = static_cast<unsigned char>(trimmed[i]);
        const std::size_t length = sequenceLength(lead);
        if (length == 0 || i + length > trimmed.size()) {
            return false;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(trimmed[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        // The score server refuses the same characters: controls, the invisible ones that
        // reorder or hide text on a board, and those that would start markup in a page.
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 ||
                             code == 0x2029 || (code >= 0x200B && code <= 0x200F) ||
                             (code >= 0x202A && code <= 0x202E) ||
                             (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF;
        const bool markup = code == '<' || code == '>' || code == '&';
        // Only the scripts the boards can draw: anything else would show as empty boxes.
        if (overlong || surrogate || control || markup || code > 0x10FFFF ||
            !acceptedInName(code)) {
            return false;
        }
        i += length;
        ++characters;
    }
    return characters >= 1 && characters <= maxNameLength;
}

} // namespace platform
