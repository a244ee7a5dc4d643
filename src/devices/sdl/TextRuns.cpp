/*
 * Cuts a UTF-8 line into pieces of one font and one direction in screen order, and counts or
 * shortens text by code point. Text is decoded, worked on by index and encoded again on the way
 * out, so a broken byte comes back as U+FFFD. The long path gives each code point a script and an
 * embedding level, groups neighbours that agree, then reorders whole groups; a cheaper test tells
 * whether a line holds nothing but main-font characters. The functions share no state, but cutting
 * and shortening rely on the same table of combining marks.
 */
#include "devices/sdl/TextRuns.hpp"

#include <algorithm>
#include <optional>

#ifdef BANANA_HAVE_FRIBIDI
#include <fribidi.h>
#endif

namespace platform {

namespace {

/// Decodes the UTF-8 text into code points, a broken byte as U+FFFD.
std::u32string decode(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Bytes 0x80 to 0xC1 cannot start a character, and a sequence that would run past the end
        // must not be read. Either way one byte is skipped, so decoding picks up again at the very
        // next byte.
        if (lead >= 0x80 && (lead < 0xC2 || i + length > text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

// Appends one code point as UTF-8, the branch chosen by its size. U+20AC takes the three-byte
// branch and gives E2 82 AC.
void encode(char32_t code, std::string& out)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool within(char32_t code, char32_t first, char32_t last)
{
    return code >= first && code <= last;
}

/// A mark that sits on the letter before it: it never starts a piece of its own.
bool combining(char32_t code)
{
    return within(code, 0x300, 0x36F) || within(code, 0x591, 0x5C7) || within(code, 0x610, 0x61A) ||
           within(code, 0x64B, 0x65F) || code == 0x670 || within(code, 0x6D6, 0x6ED) ||
           within(code, 0x900, 0x903) || within(code, 0x93A, 0x94F) || within(code, 0x951, 0x957) ||
           within(code, 0x962, 0x963) || code == 0xE31 || within(code, 0xE34, 0xE3A) ||
           within(code, 0xE47, 0xE4E) || within(code, 0x3099, 0x309A) ||
           within(code, 0xFE0E, 0xFE0F);
}

} // namespace

// The ranges are tried in order and the first match wins. A mark inside a script's own block, such
// as U+064B, returns with that script and `weak` false; marks outside those blocks, such as
// U+0301, reach the weak test at the end.
TextScript scriptOf(char32_t code, bool& weak)
{
    weak = false;
    if (within(code, 0x590, 0x5FF) || within(code, 0xFB1D, 0xFB4F)) {
        return TextScript::Hebrew;
    }
    if (within(code, 0x600, 0x6FF) || within(code, 0x750, 0x77F) || within(code, 0xFB50, 0xFDFF) ||
        within(code, 0xFE70, 0xFEFC)) {
        // Arabic digits and signs go with the letters, as the Arabic font draws them.
        return TextScript::Arabic;
    }
    if (within(code, 0x900, 0x97F)) {
        return TextScript::Devanagari;
    }
    if (within(code, 0xE00, 0xE7F)) {
        return TextScript::Thai;
    }
    if (within(code, 0x1100, 0x11FF) || within(code, 0x3130, 0x318F) ||
        within(code, 0xAC00, 0xD7A3)) {
        return TextScript::Hangul;
    }
    if (within(code, 0x3040, 0x30FF) || within(code, 0xFF61, 0xFF9F)) {
        return TextScript::Kana;
    }
    if (within(code, 0x3000, 0x303F) || within(code, 0x4E00, 0x9FFF) ||
        within(code, 0xFF01, 0xFF60)) {
        return TextScript::Han;
    }
    if (within(code, 0x2600, 0x27BF) || within(code, 0x1F300, 0x1F9FF)) {
        return TextScript::Emoji;
    }
    if (code < 0x80) {
        // Setting bit 0x20 folds capitals onto small letters, so one range test covers both. '['
        // becomes '{', which lies past 'z', and so counts as weak.
        weak = (code | 0x20) < 'a' || (code | 0x20) > 'z';
    } else {
        weak = combining(code) || within(code, 0xA0, 0xBF) || within(code, 0x2000, 0x206F);
    }
    return TextScript::Main;
}

bool plainLine(std::string_view utf8)
{
    // Pure ASCII, or an empty line, is settled without decoding. At the first byte above 0x7F the
    // whole line is decoded once and the answer comes from there.
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            for (const char32_t code : decode(utf8)) {
                bool weak = false;
                if (scriptOf(code, weak) != TextScript::Main) {
                    return false;
                }
            }
            return true;
        }
    }
    return true;
}

const char* scriptTag(TextScript script)
{
    switch (script) {
    case TextScript::Arabic:
        return "Arab";
    case TextScript::Hebrew:
        return "Hebr";
    case TextScript::Devanagari:
        return "Deva";
    case TextScript::Thai:
        return "Thai";
    case TextScript::Han:
        return "Hani";
    case TextScript::Kana:
        return "Kana";
    case TextScript::Hangul:
        return "Hang";
    case TextScript::Emoji:
        return "Zyyy";
    case TextScript::Main:
        break;
    }
    return "Latn";
}

std::vector<TextRun> visualRuns(std::string_view utf8)
{
    const std::u32string codes = decode(utf8);
    const std::size_t n = codes.size();
    // An empty line must leave here: the search for the highest level below dereferences its
    // result, which needs at least one piece.
    if (n == 0) {
        return {};
    }

    // Each character's script. A mark takes the script of the letter it sits on (at the start
    // of the line, of the first letter); spaces, digits and signs are the main font's, which
    // has them all (the other scripts' fonts may lack Latin digits).
    std::vector<TextScript> scripts(n, TextScript::Main);
    std::vector<bool> weak(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        bool w = false;
        scripts[i] = scriptOf(codes[i], w);
        weak[i] = w;
    }
    // Weak characters that are not marks leave `last` alone, so a mark after a digit takes the
    // script of the letter before that digit.
    std::optional<TextScript> last;
    for (std::size_t i = 0; i < n; ++i) {
        if (!weak[i]) {
            last = scripts[i];
        } else if (combining(codes[i])) {
            if (!last) {
                std::size_t next = i;
                // For U+0301 followed by a Hebrew letter the scan stops at the letter and the mark
                // becomes Hebrew. If nothing but weak characters follows, it falls back to Main.
                while (next < n && weak[next]) {
                    ++next;
                }
                last = next < n ? scripts[next] : TextScript::Main;
            }
            scripts[i] = *last;
        }
    }

    // The embedding level of each character: even left to right, odd right to left.
    std::vector<int> levels(n, 0);
#ifdef BANANA_HAVE_FRIBIDI
    std::vector<FriBidiChar> chars(codes.begin(), codes.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> fribidiLevels(n);
    // The bracket lookup reads the types this call fills in, so the two must stay in this order.
    fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data(),
                              brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Zero means FriBidi failed; the levels then stay 0 and the line is laid out left to right.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                            static_cast<FriBidiStrIndex>(n), &direction,
                                            fribidiLevels.data()) != 0) {
        for (std::size_t i = 0; i < n; ++i) {
            levels[i] = fribidiLevels[i];
        }
    }
#else
    const auto rightToLeftScript = [](TextScript script) {
        return script == TextScript::Arabic || script == TextScript::Hebrew;
    };
    // Without the bidirectional algorithm a right-to-left script still reads right to left
    // within its run; the runs stand in reading order.
    for (std::size_t i = 0; i < n; ++i) {
        levels[i] = rightToLeftScript(scripts[i]) ? 1 : 0;
    }
#endif

    // Runs of one script and one level, in reading order.
    struct Piece {
        std::size_t begin;
        std::size_t end;
        int level;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < n; ++i) {
        // The comparison is with the piece's first character, whose script becomes the run's. A
        // mark joins whatever its own script, so U+3099 after a Han character stays in the Han
        // piece. A change of level cuts even before a mark.
        const bool joins = !pieces.empty() && levels[i] == pieces.back().level &&
                           (scripts[i] == scripts[pieces.back().begin] || combining(codes[i]));
        if (joins) {
            pieces.back().end = i + 1;
        } else {
            pieces.push_back({i, i + 1, levels[i]});
        }
    }

    // Reversal of the runs from the highest level down to the lowest odd level (rule L2).
    const int highest =
        std::max_element(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
            return a.level < b.level;
        })->level;
    // With no odd level this stays above `highest`, and the loop below does nothing.
    int lowestOdd = highest + 1;
    for (const Piece& p : pieces) {
        if (p.level % 2 == 1) {
            lowestOdd = std::min(lowestOdd, p.level);
        }
    }
    // Pieces A B C D at levels 1, 2, 2, 1 become A C B D in the pass for level 2 and D B C A in
    // the pass for level 1: B and C, turned twice, stand left to right again. Characters inside a
    // piece keep their reading order.
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < pieces.size();) {
            if (pieces[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level) {
                ++j;
            }
            std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                         pieces.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }

    std::vector<TextRun> runs;
    for (const Piece& p : pieces) {
        TextRun run;
        for (std::size_t i = p.begin; i < p.end; ++i) {
            encode(codes[i], run.text);
        }
        run.script = scripts[p.begin];
        run.rightToLeft = p.level % 2 == 1;
        runs.push_back(std::move(run));
    }
    return runs;
}

std::size_t characterCount(std::string_view utf8)
{
    // An accent stored as its own code point counts too: e followed by U+0301 gives 2.
    return decode(utf8).size();
}

std::string firstCharacters(std::string_view text, std::size_t characters)
{
    const std::u32string codes = decode(text);
    std::size_t keep = std::min(characters, codes.size());
    // If the first code point to be dropped is a mark, its letter goes as well. With a, b, e,
    // U+0301 and a limit of 3, `keep` falls from 3 to 2 and the result is "ab". When the whole
    // text fits, the size test stops the loop before it indexes past the end.
    while (keep > 0 && keep < codes.size() && combining(codes[keep])) {
        --keep;
    }
    std::string out;
    for (std::size_t i = 0; i < keep; ++i) {
        encode(codes[i], out);
    }
    return out;
}

} // namespace platform
