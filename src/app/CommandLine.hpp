#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

/// Everything the command line can set; defaults are what a player gets with no arguments.
struct Options {
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::optional<std::string> script;
    float frameDt = 1.0f / 60.0f;
    /// `--race TRACK LEVEL`: skip the menus and load that race (track counted from 0).
    std::optional<int> raceTrack;
    int raceLevel = 1;
    /// Behaviour of the house ads: "ready", "none", "fail", "skip" or "finish". Not given: a
    /// window plays the house ads ("ready"), a headless run has none.
    std::optional<std::string> ads;
    /// Forced outcome of the game services, "ok", "refuse" or "fail": a scripted local provider
    /// for this run, whatever server is remembered. Absent: the remembered provider.
    std::optional<std::string> services;
    /// `--services-url`: a score server's address to remember, or "local" to go back to the
    /// local provider. Absent: keep what is remembered.
    std::optional<std::string> servicesUrl;
    /// `--record FILE`: also write each finished race's recording to FILE.
    std::optional<std::string> record;
    /// `--replay FILE`: play that recording (in a window or headless) instead of the menus.
    std::optional<std::string> replay;
    int windowWidth = 0;
    int windowHeight = 0;
    bool fullscreen = false;
    /// `--verbose`: a window run writes its whole log to the terminal too.
    bool verbose = false;
    bool help = false;
    bool version = false;
};

/// A command line that could not be understood: the one-line reason to print before the usage.
struct CommandLineError {
    std::string reason;
};

/// Reads the arguments after the program name.
std::variant<Options, CommandLineError> parseCommandLine(const std::vector<std::string>& args);

/// The short usage printed after a bad argument.
std::string usageText();
/// What --help prints: the usage, what each option does, and examples.
std::string helpText();

} // namespace app
