#pragma once

#include <array>

namespace platform {

/// The characters a display name may hold: the scripts the game can draw with the fonts it
/// depends on (docs/scores-api.md lists them; the score server keeps the same table). Each entry
/// is a closed range of code points.
struct NameCharacterRange {
    char32_t first;
    char32_t last;
};

inline constexpr std::array<NameCharacterRange, 40> nameCharacterRanges{{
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

/// Whether a name may hold the character.
constexpr bool acceptedInName(char32_t code)
{
    for (const NameCharacterRange& range : nameCharacterRanges) {
        if (code >= range.first && code <= range.last) {
            return true;
        }
    }
    return false;
}

} // namespace platform
