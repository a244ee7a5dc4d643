#include "devices/sdl/TextRuns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::TextRun;
using platform::TextScript;

struct RunCase {
    const char* line;
    /// The runs from left to right on the screen.
    std::vector<TextRun> runs;
};

TEST(TextRuns, NamesInEveryScriptStandInTheirVisualOrder)
{
    const std::vector<RunCase> cases = {
        {"Peel Driver", {{"Peel Driver", TextScript::Main, false}}},
        // Right to left: the first word stands on the right, each run is laid out right to left
        // by the shaper, which also joins its letters.
        {"سباق موز",
         {{"موز", TextScript::Arabic, true},
          {" ", TextScript::Main, true},
          {"سباق", TextScript::Arabic, true}}},
        // Digits in a right-to-left name read left to right, and come from the main font.
        {"בננה 12",
         {{"12", TextScript::Main, false},
          {" ", TextScript::Main, true},
          {"בננה", TextScript::Hebrew, true}}},
        // A left-to-right name with a right-to-left word keeps its own order around it.
        {"Ali سباق!",
         {{"Ali ", TextScript::Main, false},
          {"سباق", TextScript::Arabic, true},
          {"!", TextScript::Main, false}}},
        {"香蕉 Race", {{"香蕉", TextScript::Han, false}, {" Race", TextScript::Main, false}}},
        {"바나나ばなな",
         {{"바나나", TextScript::Hangul, false}, {"ばなな", TextScript::Kana, false}}},
        {"केला กล้วย 🍌",
         {{"केला", TextScript::Devanagari, false},
          {" ", TextScript::Main, false},
          {"กล้วย", TextScript::Thai, false},
          {" ", TextScript::Main, false},
          {"🍌", TextScript::Emoji, false}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<TextRun> runs = platform::visualRuns(c.line);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << i;
            EXPECT_EQ(runs[i].script, c.runs[i].script) << i;
            EXPECT_EQ(runs[i].rightToLeft, c.runs[i].rightToLeft) << i;
        }
    }
}

TEST(TextRuns, OnlyTheGamesOwnScriptsGoThePlainWay)
{
    EXPECT_TRUE(platform::plainLine("LEVEL 12: 00:13:416 +10$"));
    EXPECT_TRUE(platform::plainLine("Ünïcödé Ελένη Бананов"));
    EXPECT_FALSE(platform::plainLine("Peel סבא"));
    EXPECT_FALSE(platform::plainLine("香蕉"));
}

TEST(TextRuns, ACutNameKeepsItsLettersWhole)
{
    EXPECT_EQ(platform::firstCharacters("WWWW", 2), "WW");
    // "é" written as e and a combining accent is not split from its accent.
    EXPECT_EQ(platform::firstCharacters("Re\xCC\x81my", 2), "R");
    EXPECT_EQ(platform::firstCharacters("香蕉赛车", 3), "香蕉赛");
    EXPECT_EQ(platform::characterCount("香蕉 W"), 4u);
}

} // namespace
