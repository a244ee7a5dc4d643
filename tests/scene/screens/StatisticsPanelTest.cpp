/*
 * Reads the statistics panel on the level screen line by line and compares the exact text. A test
 * first writes player data or stored records, then calls open, which picks the level and presses
 * the toggle. The arrows then move the selection while the panel stays open, and an option changed
 * later is followed by closing and reopening the panel.
 */
#include "scene/screens/ScreensScene.hpp"

#include "engine/core/Object.hpp"
#include "playerdata/PlayerData.hpp"

#include <string>

namespace screenscene {
namespace {

// The trailing slash lets a line's name be appended directly.
constexpr const char* panel = "LvlNrInterface/StatisticsInterface/statisticsPanel/";
constexpr const char* hint = "LvlNrInterface/bottomBar/tapForLvlInfo";
constexpr const char* toggle = "LvlNrInterface/bottomBar/statisticsBtn";

/// The level screen with the statistics panel opened on a chosen level.
struct StatisticsPanel : ScreensScene {
    void open(std::int32_t selected, std::int32_t highest)
    {
        // The levels are set before the screen opens, and the highest one leaves room for the next
        // arrow: open(20, 23) allows three steps.
        playerData->setMaxLvl(highest);
        playerData->setActualLvl(selected);
        openLevelScreen();
        ASSERT_EQ(press(toggle), "");
    }
    std::string line(const std::string& name) { return textOf(panel + name); }
};

TEST_F(StatisticsPanel, TheToggleSwapsThePanelAndTheHint)
{
    openLevelScreen();
    EXPECT_FALSE(shown(std::string(panel) + "textNrLvl"));
    EXPECT_TRUE(shown(hint));
    press(toggle);
    EXPECT_TRUE(shown(std::string(panel) + "textNrLvl"));
    EXPECT_FALSE(shown(hint));
    press(toggle);
    EXPECT_FALSE(shown(std::string(panel) + "textNrLvl"));
    EXPECT_TRUE(shown(hint));
}

TEST_F(StatisticsPanel, ItDescribesTheSelectedLevelAndFollowsTheArrows)
{
    open(20, 23);
    EXPECT_EQ(line("textNrLvl"), "20");
    // The expected prizes fit n * (n + 1) / 2: level 20 gives 20 * 21 / 2 = 210, and level 21
    // gives 21 * 22 / 2 = 231.
    EXPECT_EQ(line("textPrize"), "210$");
    EXPECT_EQ(line("raceRecNrOppTitle"), "best race 10 foe");
    EXPECT_EQ(line("lapRecEverText"), "00:00:000");

    press("LvlNrInterface/levelGroup/nextLvlBtn");
    EXPECT_EQ(line("textNrLvl"), "21");
    EXPECT_EQ(line("textPrize"), "231$");
    EXPECT_EQ(line("raceRecNrOppTitle"), "best race 1 foe");
    press("LvlNrInterface/levelGroup/nextLvlBtn");
    press("LvlNrInterface/levelGroup/nextLvlBtn");
    // The foe number runs from 1 to 10 and starts over: level 20 has 10, 21 has 1 and 23 has 3.
    EXPECT_EQ(line("raceRecNrOppTitle"), "best race 3 foe");
}

TEST_F(StatisticsPanel, RecordsShowAsMinutesSecondsAndMilliseconds)
{
    // Milliseconds are cut, not rounded: 83.4567 is one minute and 23.4567 seconds, shown as 456.
    // Minutes may pass two digits, as 9998.5 = 166 * 60 + 38.5, while 9999 itself stands for no
    // record and shows zeros.
    store.setFloat("lapRecord", 83.4567f);
    store.setFloat("actualLvlLapRecord0V4", 9998.5f);
    store.setFloat("actualLvlRecord0V4", 605.25f);
    store.setFloat("numberOpponentsRaceRecord0V4", 9999.0f);
    open(4, 4);
    EXPECT_EQ(line("lapRecEverText"), "01:23:456");
    EXPECT_EQ(line("lapRecThisLvl"), "166:38:500") << "just below 9999 is still a record";
    EXPECT_EQ(line("raceRecThisLvl"), "10:05:250");
    EXPECT_EQ(line("raceRecNrOpp"), "00:00:000");
}

TEST_F(StatisticsPanel, TheWonAfterLineNeedsTheOptionAndAWin)
{
    playerData->setLvlRaceCountFL(2, true);
    for (int i = 0; i < 3; ++i) {
        playerData->addLvlRaceCount(2);
    }
    open(2, 3);
    EXPECT_FALSE(shown(std::string(panel) + "textWonAfterCountLvlInfo"))
        << "hidden with the more-statistics option off";

    playerData->setOptMoreStats(true);
    // Closing and reopening the panel brings in the option that changed while it was open.
    press(toggle);
    press(toggle);
    EXPECT_TRUE(shown(std::string(panel) + "textWonAfterCountLvlInfo"));
    EXPECT_EQ(line("textWonAfterCountLvlInfo"), "won after 3th race");
    // The shadow is a separate text object and has to carry the same words.
    EXPECT_EQ(line("textWonAfterCountLvlInfo/textWonAfterCountLvlInfoShadow"),
              "won after 3th race");

    press("LvlNrInterface/levelGroup/nextLvlBtn");
    EXPECT_FALSE(shown(std::string(panel) + "textWonAfterCountLvlInfo")) << "level 3 was not won";
}

} // namespace
} // namespace screenscene
