#include "app/CommandLine.hpp"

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

} // namespace

std::string usageText()
{
    return "usage: banana-racer [--data-dir DIR] [--seed N] [--headless] [--script FILE] "
           "[--frame-dt S]\n"
           "                    [--race TRACK LEVEL] [--ads ready|none|fail|skip|finish]\n"
           "                    [--services ok|refuse|fail] [--services-url URL|local]\n"
           "                    [--window WxH] [--fullscreen] [--help] [--version]\n";
}

std::variant<Options, CommandLineError> parseCommandLine(const std::vector<std::string>& args)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](int count = 1) -> const std::string* {
            if (i + static_cast<std::size_t>(count) >= args.size()) {
                return nullptr;
            }
            return &args[i + 1];
        };
        const auto missing = [&] { return CommandLineError{a + " needs a value"}; };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--data-dir") {
            const std::string* v = value();
            if (v == nullptr || v->empty()) {
                return missing();
            }
            o.dataDir = *v;
            ++i;
        } else if (a == "--script") {
            const std::string* v = value();
            if (v == nullptr || v->empty()) {
                return missing();
            }
            o.script = *v;
            ++i;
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
            ++i;
        } else if (a == "--frame-dt") {
            const std::string* v = value();
            if (v == nullptr) {
                return missing();
            }
            if (!parseFloat(*v, o.frameDt) || o.frameDt <= 0.0f || o.frameDt > 1.0f) {
                return CommandLineError{"--frame-dt needs seconds above 0 and at most 1, not '" +
                                        *v + "'"};
            }
            ++i;
        } else if (a == "--race") {
            if (i + 2 >= args.size()) {
                return CommandLineError{"--race needs a track and a level"};
            }
            int track = 0;
            if (!parseInt(args[i + 1], track) || track < 0 || track > 2) {
                return CommandLineError{"--race needs a track from 0 to 2, not '" + args[i + 1] +
                                        "'"};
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
            ++i;
        } else if (a == "--services") {
            const std::string* v = value();
            if (v == nullptr) {
                return missing();
            }
            if (!oneOf(*v, {"ok", "refuse", "fail"})) {
                return CommandLineError{"--services takes ok, refuse or fail, not '" + *v + "'"};
            }
            o.services = *v;
            ++i;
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
            ++i;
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
            ++i;
        } else {
            return CommandLineError{"unknown argument '" + a + "'"};
        }
    }
    return o;
}

} // namespace app
