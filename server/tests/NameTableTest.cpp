#include "scores/Validation.hpp"

// The game's own table of the characters a name may hold, read as a header only: the game and
// the server each keep a copy, and a name one of them takes and the other refuses would be typed
// in the game and then refused at sign-in.
#include "NameCharacters.hpp"

#include <gtest/gtest.h>

#include <string>

namespace scores::test {
namespace {

std::string utf8(char32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

TEST(NameTable, TheServerTakesExactlyTheCharactersTheGameLetsAPlayerType)
{
    int differing = 0;
    for (char32_t code = 0x20; code <= 0x10FFFF && differing < 10; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue; // no character: not valid UTF-8 on its own
        }
        // After a letter, so a space or a combining mark is judged as part of a name.
        const bool server = !nameProblem("a" + utf8(code)).has_value();
        const bool game = platform::acceptedInName(code);
        if (server != game) {
            ++differing;
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code) << ": the server "
                          << (server ? "takes" : "refuses") << " it, the game "
                          << (game ? "takes" : "refuses") << " it";
        }
    }
}

} // namespace
} // namespace scores::test
