#include "scores/Validation.hpp"

#include <array>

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

struct CharacterRange {
    char32_t first;
    char32_t last;
};

/// The scripts a new name may be written in, as closed ranges of code points: those the game
/// draws with the fonts it depends on (docs/scores-api.md lists them; the game keeps the same
/// table, src/engine/services/NameCharacters.hpp). Names stored before the table stay as
/// they are: only new sign-ins and renames are checked.
constexpr std::array<CharacterRange, 40> acceptedRanges{{
    // Latin: printable ASCII (less the markup characters, refused on their own), Latin-1 less the
    // no-break and soft hyphens, Latin Extended-A and -B, the combining accents and Latin
    // Extended Additional; with them the general punctuation and currency signs any script uses.
    {0x20, 0x25},
    {0x27, 0x3B},
    {0x3D, 0x3D},
    {0x3F, 0x7E},
    {0xA1, 0xAC},
    {0xAE, 0x24F},
    {0x300, 0x36F},
    {0x1E00, 0x1EFF},
    {0x2010, 0x2027},
    {0x2030, 0x205E},
    {0x20A0, 0x20BF},
    // Greek and Greek Extended.
    {0x370, 0x3FF},
    {0x1F00, 0x1FFF},
    // Cyrillic and its supplement.
    {0x400, 0x52F},
    // Hebrew: points, letters and punctuation.
    {0x591, 0x5F4},
    // Arabic and its supplement, less the invisible number signs and the letter mark.
    {0x606, 0x61B},
    {0x61D, 0x6DC},
    {0x6DE, 0x6FF},
    {0x750, 0x77F},
    // Devanagari.
    {0x900, 0x97F},
    // Thai.
    {0xE01, 0xE3A},
    {0xE3F, 0xE5B},
    // Korean: the jamo, the compatibility jamo and the syllables.
    {0x1100, 0x11FF},
    {0x3131, 0x318E},
    {0xAC00, 0xD7A3},
    // Japanese kana, with the CJK punctuation they are written with.
    {0x3001, 0x303F},
    {0x3041, 0x3096},
    {0x3099, 0x30FF},
    // Chinese: the unified ideographs.
    {0x4E00, 0x9FFF},
    // Full-width forms and half-width katakana.
    {0xFF01, 0xFF9F},
    // Monochrome emoji: symbols, dingbats, pictographs, emoticons, transport and the supplement,
    // with the two presentation selectors that may follow them.
    {0x2600, 0x26FF},
    {0x2700, 0x27BF},
    {0xFE0E, 0xFE0F},
    {0x1F300, 0x1F5FF},
    {0x1F600, 0x1F64F},
    {0x1F680, 0x1F6FF},
    {0x1F900, 0x1F9FF},
    // Arabic presentation forms, as some keyboards send them.
    {0xFB50, 0xFDFB},
    {0xFE70, 0xFEFC},
    // Hebrew presentation forms.
    {0xFB1D, 0xFB4F},
}};

bool accepted(char32_t code)
{
    for (const CharacterRange& range : acceptedRanges) {
        if (code >= range.first && code <= range.last) {
            return true;
        }
    }
    return false;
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
        if (!accepted(*code)) {
            return "name has a character outside the accepted scripts";
        }
        visible = visible || *code != ' ';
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

namespace {

/// A decimal number of 1 to 7 digits at `at`, followed by one space; moves `at` past both.
std::optional<std::int64_t> spacedNumber(std::string_view text, std::size_t& at)
{
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 8) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0 || digits > 7 || (digits > 1 && text[at - digits] == '0') ||
        at >= text.size() || text[at] != ' ') {
        return std::nullopt;
    }
    ++at;
    return value;
}

} // namespace

std::optional<std::int64_t> ghostLapMs(std::string_view ghost)
{
    constexpr std::string_view head = "ghost1 ";
    constexpr std::size_t poseChars = 12;
    if (ghost.substr(0, head.size()) != head) {
        return std::nullopt;
    }
    std::size_t at = head.size();
    const auto ms = spacedNumber(ghost, at);
    const auto poses = ms ? spacedNumber(ghost, at) : std::nullopt;
    if (!ms || !poses || !scoreInRange(*ms) || *poses < 1 ||
        ghost.size() - at != static_cast<std::size_t>(*poses) * poseChars) {
        return std::nullopt;
    }
    for (const char c : ghost.substr(at)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return std::nullopt;
        }
    }
    return ms;
}

BoardKind boardKind(std::string_view board)
{
    constexpr std::string_view lapPrefix = "lapTrack";
    if (board.size() <= lapPrefix.size() || board.substr(0, lapPrefix.size()) != lapPrefix) {
        return BoardKind::score;
    }
    for (const char c : board.substr(lapPrefix.size())) {
        if (c < '0' || c > '9') {
            return BoardKind::score;
        }
    }
    return BoardKind::lap;
}

std::int64_t shownScore(std::string_view board, std::int64_t stored)
{
    return boardKind(board) == BoardKind::lap ? storedLap(stored) : stored;
}

std::int64_t storedScore(std::string_view board, std::int64_t submitted)
{
    return boardKind(board) == BoardKind::lap ? storedLap(submitted) : submitted;
}

} // namespace scores
