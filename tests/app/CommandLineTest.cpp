#include "app/CommandLine.hpp"
#include "app/Script.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption)
{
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
    auto r = app::parseCommandLine({"--data-dir=/tmp/x", "--seed=42", "--script=a.script",
                                    "--frame-dt=0.02", "--ads=skip", "--services=refuse",
                                    "--window=540x960", "--services-url=http://127.0.0.1:9/a=b",
                                    "--race", "1", "4", "--verbose"});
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
    const std::vector<std::vector<std::string>> bad = {
        {"--headless=1"}, {"--fullscreen=yes"}, {"--verbose=no"}, {"--race=0", "3"},
        {"--data-dir="},  {"--window="},        {"--seed=x"},     {"--window=big"},
    };
    for (const auto& args : bad) {
        auto r = app::parseCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<app::CommandLineError>(r)) << args.front();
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
    EXPECT_EQ(cmds[1].rest, "textPlace 1");
    EXPECT_EQ(cmds[2].verb, "until-log");

    auto bad = app::parseScript("wait 1\njump 3\n");
    ASSERT_TRUE(std::holds_alternative<app::ScriptError>(bad));
    EXPECT_EQ(std::get<app::ScriptError>(bad).line, 2);
}

} // namespace
