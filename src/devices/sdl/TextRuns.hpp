#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The writing systems the interface draws, each with the font that carries it (docs/scores-api.md
/// lists the characters a name may hold). `Main` is what the main font draws: Latin, Greek,
/// Cyrillic and the signs every script shares.
enum class TextScript { Main, Arabic, Hebrew, Devanagari, Thai, Han, Kana, Hangul, Emoji };

/// A piece of a line in one script and one direction, drawn with one font.
struct TextRun {
    /// The run's characters in reading order (UTF-8); the shaper lays a right-to-left run out
    /// from right to left.
    std::string text;
    TextScript script = TextScript::Main;
    bool rightToLeft = false;
};

/// The script a character is drawn in; nothing of its own (a space, a digit, a sign, an accent)
/// is `Main` and `weak` is set, so it joins the run around it.
TextScript scriptOf(char32_t code, bool& weak);

/// Whether the line can be drawn by the main font in one left-to-right piece, as every text of
/// the game's own is: nothing to shape, reorder or take from another font.
bool plainLine(std::string_view utf8);

/// The line cut into runs of one script and direction, in the order they stand on the screen
/// from left to right (the Unicode bidirectional algorithm, FriBidi, on the desktop). The
/// paragraph takes the direction of its first strong letter.
std::vector<TextRun> visualRuns(std::string_view utf8);

/// The HarfBuzz (ISO 15924) tag of the script.
const char* scriptTag(TextScript script);

/// The UTF-8 of `text` cut to at most `characters` code points, not splitting a letter from the
/// accents and marks that follow it.
std::string firstCharacters(std::string_view text, std::size_t characters);

/// Code points in the UTF-8 text.
std::size_t characterCount(std::string_view utf8);

} // namespace platform
