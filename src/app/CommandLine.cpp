/*
 * Turns the program's arguments into an Options value, or into one line saying why they were
 * refused. A single table of flags drives the parser, the usage line and the help text, so a flag
 * added there appears in all three. The parser looks up an argument by name, checks that enough
 * values follow, and hands them to the flag's reader, which validates them and writes into the
 * Options being built. A reader's refusal travels back as text and ends the parse at once, so the
 * partly filled Options never reaches the caller.
 */
#include "app/CommandLine.hpp"

#include "app/AssetDir.hpp"
#include "scene/TrackData.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace app {

namespace {

// True only when the whole text is one number that fits an int: from_chars stops at the first
// character it cannot use, and the end check then refuses leftovers such as the "x" in "12x".
// Empty text, leading spaces and a plus sign are refused too. After "12x" `out` already holds 12,
// so callers must not use it on false.
bool parseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// stof reports unreadable or out-of-range text by throwing, which becomes false here. It also
// stops quietly at trailing characters, hence the `used` comparison, and it accepts "inf" and
// "nan", hence isfinite. `out` may have been overwritten even when the result is false.
bool parseFloat(const std::string& text, float& out)
{
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// The comparison is exact and case-sensitive, so "Ready" does not match "ready".
bool oneOf(const std::string& value, std::initializer_list<const char*> choices)
{
    for (const char* c : choices) {
        if (value == c) {
            return true;
        }
    }
    return false;
}

/// One command-line flag: how it reads its values into the options, and how the usage line and
/// --help show it. A reader returns the reason a value is refused, or nothing.
struct Flag {
    std::string_view name;
    /// Another spelling, such as "-h"; empty when there is none.
    std::string_view alias;
    /// How many arguments follow the flag.
    int values = 0;
    /// The flag with its values in the usage line; `newUsageLine` starts a fresh one before it.
    std::string_view usage;
    bool newUsageLine = false;
    /// The flag with its values in --help's left column, and what it does (lines split by
    /// '\n', indented under the first).
    std::string_view synopsis;
    std::string_view help;
    // `v` points at the first of `values` consecutive strings, so a two-value reader may use v[0]
    // and v[1]. It is null for a flag without values, whose reader must not touch it. Being a
    // plain function pointer, it takes only lambdas without captures.
    std::optional<std::string> (*read)(Options& o, const std::string* v);
    /// What a flag followed by too few values is told; empty: "FLAG needs a value".
    std::string_view missing = {};
};

std::optional<std::string> readSeed(Options& o, const std::string* v)
{
    // Parsed as unsigned 64-bit, which parseInt could not hold; from_chars accepts no minus sign
    // for an unsigned type, so "-1" is refused, not wrapped to a huge seed.
    std::uint64_t seed = 0;
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
    if (ec != std::errc{} || ptr != v->data() + v->size()) {
        return "--seed needs a whole number from 0 up, not '" + *v + "'";
    }
    o.seed = seed;
    return std::nullopt;
}

std::optional<std::string> readFrameDt(Options& o, const std::string* v)
{
    // The value is parsed straight into the options, so the range tests must come after a
    // successful parse. A refused value stays in `o`, which is harmless only because a refusal
    // discards the whole Options.
    if (!parseFloat(*v, o.frameDt) || o.frameDt <= 0.0f || o.frameDt > 1.0f) {
        return "--frame-dt needs seconds above 0 and at most 1, not '" + *v + "'";
    }
    return std::nullopt;
}

std::optional<std::string> readRace(Options& o, const std::string* v)
{
    int track = 0;
    // The tracks are the game's track files: as many as it ships. Without its data folder the
    // game says so itself when it loads.
    const int tracks = scene::countTracks((assetDir() / "tracks").string());
    // With 3 tracks, 0 to 2 pass and 3 is refused. A count of 0 switches the upper bound off, so
    // any track from 0 up is accepted at this point.
    if (!parseInt(v[0], track) || track < 0 || (tracks > 0 && track >= tracks)) {
        return "--race needs a track from 0 to " + std::to_string(tracks - 1) + ", not '" + v[0] +
               "'";
    }
    if (!parseInt(v[1], o.raceLevel) || o.raceLevel < 1) {
        return "--race needs a level from 1 up, not '" + v[1] + "'";
    }
    // Set last, once both values have passed, so a track is present only together with a checked
    // level. The level has no upper limit here.
    o.raceTrack = track;
    return std::nullopt;
}

std::optional<std::string> readAds(Options& o, const std::string* v)
{
    // The accepted words are spelled out here, in the message and in the flag table's texts; a new
    // mode has to be added to each of them.
    if (!oneOf(*v, {"ready", "none", "fail", "skip", "finish"})) {
        return "--ads takes ready, none, fail, skip or finish, not '" + *v + "'";
    }
    o.ads = *v;
    return std::nullopt;
}

std::optional<std::string> readServices(Options& o, const std::string* v)
{
    if (!oneOf(*v, {"ok", "refuse", "fail"})) {
        return "--services takes ok, refuse or fail, not '" + *v + "'";
    }
    o.services = *v;
    return std::nullopt;
}

std::optional<std::string> readServicesUrl(Options& o, const std::string* v)
{
    // rfind with position 0 can match only at the very start, which makes it a prefix test. The
    // scheme must be in lower case, and "local" must be the entire value.
    if (*v != "local" && v->rfind("https://", 0) != 0 && v->rfind("http://", 0) != 0) {
        return "--services-url takes an http:// or https:// address, or local, not '" + *v + "'";
    }
    o.servicesUrl = *v;
    return std::nullopt;
}

std::optional<std::string> readWindow(Options& o, const std::string* v)
{
    const auto x = v->find('x');
    int w = 0;
    int h = 0;
    // "540x960" splits at index 3 into 540 and 960. The npos test has to come first, because npos
    // + 1 wraps to 0 and the second substr would then read the whole text. Only the first 'x'
    // splits, so "540x960x2" fails when parseInt meets "960x2". Accepted sizes run from 90x160 to
    // 16384x16384, ends included.
    if (x == std::string::npos || !parseInt(v->substr(0, x), w) || !parseInt(v->substr(x + 1), h) ||
        w < 90 || h < 160 || w > 16384 || h > 16384) {
        return "--window needs WIDTHxHEIGHT such as 450x800, not '" + *v + "'";
    }
    o.windowWidth = w;
    o.windowHeight = h;
    return std::nullopt;
}

/// A folder or file: an empty one is no value at all.
std::optional<std::string> readPath(std::optional<std::string>& into, std::string_view flag,
                                    const std::string* v)
{
    // An empty value arrives from "--data-dir=" or from a quoted empty argument.
    if (v->empty()) {
        return std::string(flag) + " needs a value";
    }
    into = *v;
    return std::nullopt;
}

/// Every flag, in the order the usage line and --help list them.
const std::array flags = {
    Flag{"--data-dir", "", 1, "[--data-dir DIR]", false, "--data-dir DIR",
         "keep the save (prefs.sqlite3) and the scores in DIR instead of\n"
         "$XDG_DATA_HOME/banana-racer (~/.local/share/banana-racer)",
         [](Options& o, const std::string* v) { return readPath(o.dataDir, "--data-dir", v); }},
    Flag{"--seed", "", 1, "[--seed N]", false, "--seed N",
         "seed the random generator with N, so a run can be replayed;\n"
         "without it the seed is drawn fresh and logged as \"seed: N\"",
         readSeed},
    Flag{"--headless", "", 0, "[--headless]", false, "--headless",
         "run without a window or sound card, frames as fast as possible",
         [](Options& o, const std::string*) -> std::optional<std::string> {
             o.headless = true;
             return std::nullopt;
         }},
    Flag{"--script", "", 1, "[--script FILE]", false, "--script FILE",
         "drive the game frame by frame from a script (wait, press,\n"
         "touch, expect-text, screenshot ...); exits 1 on a failing\n"
         "command",
         [](Options& o, const std::string* v) { return readPath(o.script, "--script", v); }},
    Flag{"--frame-dt", "", 1, "[--frame-dt S]", false, "--frame-dt S",
         "seconds of game time per headless frame (default 0.0166667)", readFrameDt},
    Flag{"--race", "", 2, "[--race TRACK LEVEL]", true, "--race TRACK LEVEL",
         "skip the menus and race TRACK (0 beach, 1 log, 2 cave) at\n"
         "LEVEL; a level not yet unlocked, or a track not bought, is a\n"
         "practice race (no prize, record or unlock)",
         readRace, "--race needs a track and a level"},
    Flag{"--ads", "", 1, "[--ads ready|none|fail|skip|finish]", false, "--ads MODE",
         "rewarded videos: ready (play the house ad), none (never ready),\n"
         "fail, skip or finish (report that result at once)",
         readAds},
    Flag{"--services", "", 1, "[--services ok|refuse|fail]", true, "--services MODE",
         "leaderboards: ok, refuse (refuse the sign-in) or fail (fail\n"
         "every submission), whatever server is configured",
         readServices},
    Flag{"--services-url", "", 1, "[--services-url URL|local]", false, "--services-url URL",
         "publish scores to a Banana Racer score server (remembered);\n"
         "'local' goes back to the scores kept on this machine",
         readServicesUrl},
    Flag{"--window", "", 1, "[--window WxH]", true, "--window WxH",
         "open the window at that size in pixels (e.g. 540x960)", readWindow},
    Flag{"--fullscreen", "", 0, "[--fullscreen]", false, "--fullscreen",
         "start in full screen (F11 toggles it); otherwise the window\n"
         "opens with the size, place and full screen it last had",
         [](Options& o, const std::string*) -> std::optional<std::string> {
             o.fullscreen = true;
             return std::nullopt;
         }},
    Flag{"--record", "", 1, "[--record FILE]", false, "--record FILE",
         "also write each finished race's recording to FILE",
         [](Options& o, const std::string* v) { return readPath(o.record, "--record", v); }},
    Flag{"--replay", "", 1, "[--replay FILE]", false, "--replay FILE",
         "play a race recording again, to its end-of-race card; nothing\n"
         "is paid, recorded or counted",
         [](Options& o, const std::string* v) { return readPath(o.replay, "--replay", v); }},
    Flag{"--verbose", "", 0, "[--verbose]", false, "--verbose",
         "a window run writes its whole log to the terminal too (it\n"
         "always goes to $XDG_STATE_HOME/banana-racer/log.txt)",
         [](Options& o, const std::string*) -> std::optional<std::string> {
             o.verbose = true;
             return std::nullopt;
         }},
    Flag{"--help", "-h", 0, "[--help]", false, "--help", "show this help and exit",
         [](Options& o, const std::string*) -> std::optional<std::string> {
             o.help = true;
             return std::nullopt;
         }},
    Flag{"--version", "", 0, "[--version]", false, "--version", "show the version and exit",
         [](Options& o, const std::string*) -> std::optional<std::string> {
             o.version = true;
             return std::nullopt;
         }},
};

const Flag* flagNamed(const std::string& arg)
{
    for (const Flag& f : flags) {
        // Without the empty-alias test, an empty argument would equal the alias of the first flag
        // that has none and be taken for it. The returned pointer goes into the constant table, so
        // it stays valid after the call.
        if (arg == f.name || (!f.alias.empty() && arg == f.alias)) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace

std::string usageText()
{
    const std::string program = "usage: banana-racer";
    std::string text = program;
    for (const Flag& f : flags) {
        if (f.newUsageLine) {
            // The indent is as wide as the program text, 19 characters, and the space added before
            // each flag brings the new line's first flag to the same column as the one above.
            text += "\n" + std::string(program.size(), ' ');
        }
        text += " ";
        text += f.usage;
    }
    return text + "\n";
}

std::string helpText()
{
    constexpr std::size_t column = 20;
    std::string options;
    for (const Flag& f : flags) {
        std::string left(f.synopsis);
        // Pads to 20 columns, or to two spaces past a longer synopsis. "--race TRACK LEVEL" has 18
        // characters and so just fits; a longer one would push its first help line right of the
        // lines below it, which stay at 20.
        left.resize(std::max(column, left.size() + 2), ' ');
        std::string_view help = f.help;
        // The `first` condition gives a flag with empty help one pass, so its synopsis is still
        // listed.
        for (bool first = true; !help.empty() || first; first = false) {
            const auto end = std::min(help.find('\n'), help.size());
            options += "  " + (first ? left : std::string(column, ' '));
            options += help.substr(0, end);
            options += "\n";
            // Skips the text just printed and its '\n'. The last line has no '\n', so end + 1
            // would pass the end of the view, which remove_prefix does not allow; the min prevents
            // that.
            help.remove_prefix(std::min(end + 1, help.size()));
        }
    }
    return "Banana Racer: a one-touch, top-down arcade lap racer.\n"
           "Hold the touch (mouse button, space bar, or a controller's A, B, X, Y or a\n"
           "trigger) to turn left, let go to turn right, tap quickly to ride straight and\n"
           "build nitro. In the menus the arrows, Tab or a controller's d-pad move the focus\n"
           "and Enter, Space or A press; every binding is in docs/controls.md.\n\n" +
           usageText() + "Every flag of one value also takes it as --name=value.\n\n" + options +
           "\n"
           "Examples:\n"
           "  banana-racer --window=540x960\n"
           "  banana-racer --race 2 5 --seed 7\n"
           "  banana-racer --headless --data-dir /tmp/br --script "
           "tests/scripts/first-race.script\n";
}

// Arguments are read left to right and the first error wins. A flag given twice keeps its later
// value, and --help does not stop the parse, so an unknown argument after it is still an error.
std::variant<Options, CommandLineError> parseCommandLine(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same flag as "--name value" for a flag of one value.
        const auto eq = args[i].find('=');
        // Only the first '=' splits, so "--data-dir=/a=b" yields the value "/a=b". The "--" test
        // keeps the short alias out of this form: "-h=1" is looked up whole and is unknown.
        const bool inline_ = args[i].rfind("--", 0) == 0 && eq != std::string::npos;
        const std::string name = inline_ ? args[i].substr(0, eq) : args[i];
        const Flag* flag = flagNamed(name);
        if (flag == nullptr) {
            return CommandLineError{"unknown argument '" + args[i] + "'"};
        }
        const auto values = static_cast<std::size_t>(flag->values);
        if (inline_) {
            if (values != 1) {
                return CommandLineError{
                    values == 0 ? name + " takes no value, not '" + args[i].substr(eq + 1) + "'"
                                : name + " takes its values after a space, as in --race 0 3"};
            }
            const std::string value = args[i].substr(eq + 1);
            if (auto refused = flag->read(o, &value)) {
                return CommandLineError{*refused};
            }
            continue;
        }
        // The last value sits at index i + values, which must exist. For "--race 0" alone, i is 0
        // and values is 2, and 2 >= 2 reports the missing level. A flag without values always
        // passes.
        if (i + values >= args.size()) {
            return CommandLineError{flag->missing.empty() ? args[i] + " needs a value"
                                                          : std::string(flag->missing)};
        }
        // The next arguments are taken as values whatever they look like: in "--seed --headless"
        // the reader receives "--headless" and refuses it as a number.
        if (auto refused = flag->read(o, values > 0 ? &args[i + 1] : nullptr)) {
            return CommandLineError{*refused};
        }
        // Steps over the values just read; the loop's own ++i steps over the flag itself.
        i += values;
    }
    return o;
}

} // namespace app
