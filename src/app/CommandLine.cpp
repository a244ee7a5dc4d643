#include "app/CommandLine.hpp"

#include "app/AssetDir.hpp"
#include "scene/TrackData.hpp"

#include <charconv>
#include <cmath>

namespace app {

namespace {

bool parseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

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

bool oneOf(const std::string& value, std::initializer_list<const char*> choices)
{
    for (const char* c : choices) {
        if (value == c) {
            return true;
        }
    }
    return false;
}

/// One command-line word split at its first '=' when it is a long option ("--window=540x960").
struct OptionWord {
    std::string name;
    std::optional<std::string> inlineValue;
};

OptionWord splitOptionWord(const std::string& word)
{
    const auto eq = word.find('=');
    if (word.rfind("--", 0) != 0 || eq == std::string::npos) {
        return {word, std::nullopt};
    }
    return {word.substr(0, eq), word.substr(eq + 1)};
}

/// The switches: options that are there or not and take no value.
bool takesNoValue(const std::string& name)
{
    return oneOf(name, {"--help", "--version", "--headless", "--fullscreen", "--verbose"});
}

} // namespace

std::string usageText()
{
    return "usage: banana-racer [--data-dir DIR] [--seed N] [--headless] [--script FILE] "
           "[--frame-dt S]\n"
           "                    [--race TRACK LEVEL] [--ads ready|none|fail|skip|finish]\n"
           "                    [--services ok|refuse|fail] [--services-url URL|local]\n"
           "                    [--window WxH] [--fullscreen] [--verbose] [--help] [--version]\n"
           "every option that takes a value also takes it as --name=value\n";
}

std::string helpText()
{
    return "Banana Racer: a one-touch, top-down arcade lap racer.\n"
           "Hold the touch (mouse button or space bar) to turn left, let go to turn right,\n"
           "tap quickly to ride straight and build nitro.\n\n" +
           usageText() +
           "\n"
           "  --data-dir DIR      keep the save (prefs.sqlite3) and the scores in DIR instead of\n"
           "                      $XDG_DATA_HOME/banana-racer (~/.local/share/banana-racer)\n"
           "  --seed N            seed the random generator with N, so a run can be replayed;\n"
           "                      without it the seed is drawn fresh and logged as \"seed: N\"\n"
           "  --headless          run without a window or sound card, frames as fast as possible\n"
           "  --script FILE       drive the game frame by frame from a script (wait, press,\n"
           "                      touch, expect-text, screenshot ...); exits 1 on a failing\n"
           "                      command\n"
           "  --frame-dt S        seconds of game time per headless frame (default 0.0166667)\n"
           "  --race TRACK LEVEL  skip the menus and race TRACK (0 beach, 1 log, 2 cave) at\n"
           "                      LEVEL; a level not yet unlocked, or a track not bought, is a\n"
           "                      practice race (no prize, record or unlock)\n"
           "  --ads MODE          rewarded videos: ready (play the house ad), none (never ready),\n"
           "                      fail, skip or finish (report that result at once)\n"
           "  --services MODE     leaderboards: ok, refuse (refuse the sign-in) or fail (fail\n"
           "                      every submission), whatever server is configured\n"
           "  --services-url URL  publish scores to a Banana Racer score server (remembered);\n"
           "                      'local' goes back to the scores kept on this machine\n"
           "  --window WxH        open the window at that size in pixels (e.g. 540x960)\n"
           "  --fullscreen        start in full screen (F11 toggles it); the window remembers\n"
           "                      its size, place and full screen otherwise\n"
           "  --verbose           a window run also writes its whole log to the terminal (it\n"
           "                      always goes to $XDG_STATE_HOME/banana-racer/log.txt)\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "Examples:\n"
           "  banana-racer --window=540x960\n"
           "  banana-racer --race 2 5 --seed 7\n"
           "  banana-racer --headless --data-dir /tmp/br --script scripts/first-race.script\n";
}

std::variant<Options, CommandLineError> parseCommandLine(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same option as "--name value": split it here, so each option
        // below reads its value the one way.
        const OptionWord word = splitOptionWord(args[i]);
        const std::string& a = word.name;
        // Where the value comes from: after the '=' (nothing more to skip), or the next word.
        const std::size_t skip = word.inlineValue ? 0 : 1;
        const auto value = [&]() -> const std::string* {
            if (word.inlineValue) {
                return &*word.inlineValue;
            }
            if (i + 1 >= args.size()) {
                return nullptr;
            }
            return &args[i + 1];
        };
        const auto missing = [&] { return CommandLineError{a + " needs a value"}; };
        if (word.inlineValue && takesNoValue(a)) {
            return CommandLineError{a + " takes no value, not '" + *word.inlineValue + "'"};
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data-dir") {
            const std::string* v = value();
            if (v == nullptr || v->empty()) {
                return missing();
            }
            o.dataDir = *v;
            i += skip;
        } else if (a == "--script") {
            const std::string* v = value();
            if (v == nullptr || v->empty()) {
                return missing();
            }
            o.script = *v;
            i += skip;
        } else if (a == "--seed") {
            const std::string* v = value();
            if (v == nullptr) {
                return missing();
            }
            std::uint64_t seed = 0;
            auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
            if (ec != std::errc{} || ptr != v->data() + v->size()) {
                return CommandLineError{"--seed needs a whole number from 0 up, not '" + *v + "'"};
            }
            o.seed = seed;
            i += skip;
        } else if (a == "--frame-dt") {
            const std::string* v = value();
            if (v == nullptr) {
                return missing();
            }
            if (!parseFloat(*v, o.frameDt) || o.frameDt <= 0.0f || o.frameDt > 1.0f) {
                return CommandLineError{"--frame-dt needs seconds above 0 and at most 1, not '" +
                                        *v + "'"};
            }
            i += skip;
        } else if (a == "--race") {
            if (word.inlineValue) {
                return CommandLineError{"--race takes its track and level after a space, as "
                                        "in --race 0 3"};
            }
            if (i + 2 >= args.size()) {
                return CommandLineError{"--race needs a track and a level"};
            }
            int track = 0;
            // The tracks are the game's track files: as many as it ships. Without its data
            // folder the game says so itself when it loads.
            const int tracks = scene::countTracks((assetDir() / "tracks").string());
            if (!parseInt(args[i + 1], track) || track < 0 || (tracks > 0 && track >= tracks)) {
                return CommandLineError{"--race needs a track from 0 to " +
                                        std::to_string(tracks - 1) + ", not '" + args[i + 1] + "'"};
            }
            if (!parseInt(args[i + 2], o.raceLevel) || o.raceLevel < 1) {
                return CommandLineError{"--race needs a level from 1 up, not '" + args[i + 2] +
                                        "'"};
            }
            o.raceTrack = track;
            i += 2;
        } else if (a == "--ads") {
            const std::string* v = value();
            if (v == nullptr) {
                return missing();
            }
            if (!oneOf(*v, {"ready", "none", "fail", "skip", "finish"})) {
                return CommandLineError{"--ads takes ready, none, fail, skip or finish, not '" +
                                        *v + "'"};
            }
            o.ads = *v;
            i += skip;
        } else if (a == "--services") {
            const std::string* v = value();
            if (v == nullptr) {
                return missing();
            }
            if (!oneOf(*v, {"ok", "refuse", "fail"})) {
                return CommandLineError{"--services takes ok, refuse or fail, not '" + *v + "'"};
            }
            o.services = *v;
            i += skip;
        } else if (a == "--services-url") {
            const std::string* v = value();
            if (v == nullptr) {
                return missing();
            }
            if (*v != "local" && v->rfind("https://", 0) != 0 && v->rfind("http://", 0) != 0) {
                return CommandLineError{
                    "--services-url takes an http:// or https:// address, or local, not '" + *v +
                    "'"};
            }
            o.servicesUrl = *v;
            i += skip;
        } else if (a == "--window") {
            const std::string* v = value();
            if (v == nullptr) {
                return missing();
            }
            const auto x = v->find('x');
            int w = 0;
            int h = 0;
            if (x == std::string::npos || !parseInt(v->substr(0, x), w) ||
                !parseInt(v->substr(x + 1), h) || w < 90 || h < 160 || w > 16384 || h > 16384) {
                return CommandLineError{"--window needs WIDTHxHEIGHT such as 450x800, not '" + *v +
                                        "'"};
            }
            o.windowWidth = w;
            o.windowHeight = h;
            i += skip;
        } else {
            return CommandLineError{"unknown argument '" + a + "'"};
        }
    }
    return o;
}

} // namespace app
