/*
 * Tests the two parsers that turn text into a run of the game: command-line arguments into
 * options, and script text into commands. Both return a variant of a result or an error, so the
 * tests settle which one is held before they read it. Two of the tests draw their cases from the
 * program's own usage text and verb table, which ties the documentation to what the parsers
 * accept.
 */
#include "app/CommandLine.hpp"
#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

TEST(CommandLine, ReadsEveryOption)
{
    // Flags without a value stand between flags with one, and --race takes two, so a wrong count
    // would shift everything after it.
    auto r = app::parseCommandLine({"--data-dir",
                                    "/tmp/x",
                                    "--seed",
                                    "42",
                                    "--headless",
                                    "--script",
                                    "a.script",
                                    "--frame-dt",
                                    "0.02",
                                    "--race",
                                    "2",
                                    "15",
                                    "--ads",
                                    "skip",
                                    "--services",
                                    "refuse",
                                    "--window",
                                    "450x800",
                                    "--fullscreen",
                                    "--services-url",
                                    "https://scores.example"});
    ASSERT_TRUE(std::holds_alternative<app::Options>(r));
    const auto& o = std::get<app::Options>(r);
    EXPECT_EQ(*o.dataDir, "/tmp/x");
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.frameDt, 0.02f);
    EXPECT_EQ(*o.raceTrack, 2);
    EXPECT_EQ(o.raceLevel, 15);
    EXPECT_EQ(o.ads, "skip");
    EXPECT_EQ(o.services, "refuse");
    EXPECT_EQ(o.servicesUrl, "https://scores.example");
    EXPECT_EQ(o.windowWidth, 450);
    EXPECT_TRUE(o.fullscreen);
}

TEST(CommandLine, BadArgumentsGiveAReason)
{
    // Mixes an unknown flag, missing values and values that are refused. The three --race rows try
    // track 3, a missing level and level 0; a frame step of 0 and an address with the ftp scheme
    // fail too.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--seed"},
        {"--seed", "-3"},
        {"--frame-dt", "0"},
        {"--race", "3", "1"},
        {"--race", "0"},
        {"--race", "0", "0"},
        {"--ads", "maybe"},
        {"--services", "x"},
        {"--window", "big"},
        {"--data-dir"},
        {"--services-url"},
        {"--services-url", "ftp://x"},
    };
    for (const auto& args : bad) {
        auto r = app::parseCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<app::CommandLineError>(r)) << args.front();
        EXPECT_FALSE(std::get<app::CommandLineError>(r).reason.empty());
    }
}

TEST(CommandLine, TakesEveryValueAfterAnEqualsSignToo)
{
    // --race keeps its separate words here because it takes two values, which a single '=' cannot
    // carry.
    auto r = app::parseCommandLine({"--data-dir=/tmp/x", "--seed=42", "--script=a.script",
                                    "--frame-dt=0.02", "--ads=skip", "--services=refuse",
                                    "--window=540x960", "--services-url=http://127.0.0.1:9/a=b",
                                    "--race", "1", "4", "--verbose"});
    // The reason in the message is read only when the assertion fails, which is when the variant
    // holds the error.
    ASSERT_TRUE(std::holds_alternative<app::Options>(r))
        << std::get<app::CommandLineError>(r).reason;
    const auto& o = std::get<app::Options>(r);
    EXPECT_EQ(*o.dataDir, "/tmp/x");
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.script, "a.script");
    EXPECT_FLOAT_EQ(o.frameDt, 0.02f);
    EXPECT_EQ(o.ads, "skip");
    EXPECT_EQ(o.services, "refuse");
    // Only the first '=' splits: an address keeps its own.
    EXPECT_EQ(o.servicesUrl, "http://127.0.0.1:9/a=b");
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    EXPECT_EQ(*o.raceTrack, 1);
    EXPECT_EQ(o.raceLevel, 4);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.headless);
}

TEST(CommandLine, RefusesAnEqualsSignWhereNoSingleValueGoes)
{
    // The rows mix flags that take no value, --race with its two, empty values after the '=', and
    // values that are wrong in either form.
    const std::vector<std::vector<std::string>> bad = {
        {"--headless=1"}, {"--fullscreen=yes"}, {"--verbose=no"}, {"--race=0", "3"},
        {"--data-dir="},  {"--window="},        {"--seed=x"},     {"--window=big"},
    };
    for (const auto& args : bad) {
        auto r = app::parseCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<app::CommandLineError>(r)) << args.front();
        // The reason has to name the flag without its value: for "--race=0" the text looked for is
        // "--race".
        EXPECT_NE(std::get<app::CommandLineError>(r).reason.find(
                      args.front().substr(0, args.front().find('='))),
                  std::string::npos)
            << std::get<app::CommandLineError>(r).reason;
    }
}

TEST(Script, ParsesCommandsAndCommentsAndRejectsUnknownVerbs)
{
    auto ok = app::parseScript("# a comment\n\nwait 1.5\nexpect-text textPlace 1  # trailing\n"
                               "until-log timeRace: 30\n");
    ASSERT_TRUE((std::holds_alternative<std::vector<app::ScriptCommand>>(ok)));
    const auto& cmds = std::get<std::vector<app::ScriptCommand>>(ok);
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].line, 3);
    // The trailing comment and the spaces before it are gone from the argument.
    EXPECT_EQ(cmds[1].rest, "textPlace 1");
    EXPECT_EQ(cmds[2].verb, "until-log");

    auto bad = app::parseScript("wait 1\njump 3\n");
    ASSERT_TRUE(std::holds_alternative<app::ScriptError>(bad));
    EXPECT_EQ(std::get<app::ScriptError>(bad).line, 2);
}

TEST(CommandLine, RecordAndReplayTakeAFile)
{
    const auto r = app::parseCommandLine({"--record", "a.race", "--replay", "b.race"});
    ASSERT_TRUE(std::holds_alternative<app::Options>(r));
    EXPECT_EQ(std::get<app::Options>(r).record, "a.race");
    EXPECT_EQ(std::get<app::Options>(r).replay, "b.race");
    for (const char* flag : {"--record", "--replay"}) {
        const auto missing = app::parseCommandLine({flag});
        ASSERT_TRUE(std::holds_alternative<app::CommandLineError>(missing)) << flag;
        // An empty file name is refused just like a missing one.
        const auto empty = app::parseCommandLine({flag, ""});
        ASSERT_TRUE(std::holds_alternative<app::CommandLineError>(empty)) << flag;
    }
}

// The usage line and --help are written from the table of flags the parser reads: every flag
// they show is one the parser knows, and every flag of the usage line is explained in --help.
TEST(CommandLine, TheHelpShowsTheFlagsTheParserReads)
{
    const std::string help = app::helpText();
    ASSERT_NE(help.find(app::usageText()), std::string::npos);
    std::set<std::string> inUsage;
    std::istringstream usage(app::usageText());
    for (std::string word; usage >> word;) {
        if (word.rfind("[--", 0) == 0) {
            // Takes the flag without its brackets: "[--headless]" has its ']' at index 11, so 10
            // characters are kept from index 1. A word such as "[--seed" has neither stop
            // character, and the huge count made from npos lets substr run to the end.
            inUsage.insert(word.substr(1, word.find_first_of(" ]") - 1));
        }
    }
    // Every flag the game reads; --verbose keeps a window run's whole log on the terminal.
    EXPECT_EQ(inUsage.size(), 16u);
    for (const std::string& flag : inUsage) {
        // The line break, the two spaces and the closing space tie the match to the flag's own
        // entry, so --services is not found in --services-url.
        EXPECT_NE(help.find("\n  " + flag + " "), std::string::npos) << flag;
        // A flag that needs a value gives an error here too; only the "unknown argument" reason
        // would show that the parser lacks it.
        const auto r = app::parseCommandLine({flag});
        if (const auto* error = std::get_if<app::CommandLineError>(&r)) {
            EXPECT_EQ(error->reason.find("unknown argument"), std::string::npos) << flag;
        }
    }
}

// The script reader knows exactly the runner's commands, each documented once.
TEST(Script, EveryCommandOfTheRunnersTableIsReadAndDocumented)
{
    std::set<std::string_view> names;
    for (const auto& verb : app::ScriptRunner::verbs()) {
        // The insert reports false for a name already in the set, which catches a verb listed
        // twice.
        EXPECT_TRUE(names.insert(verb.name).second) << verb.name;
        EXPECT_FALSE(verb.help.empty()) << verb.name;
        const auto parsed = app::parseScript(std::string(verb.name) + " x\n");
        EXPECT_TRUE((std::holds_alternative<std::vector<app::ScriptCommand>>(parsed))) << verb.name;
    }
    // A lower bound, so commands may be added without touching this test, but dropping below 18
    // fails it.
    EXPECT_GE(names.size(), 18u);
}

} // namespace
