/*
 * Plays a list of script commands against a running game. Each command's verb is looked up in one
 * table, and its handler gets the rest of the line as text and returns an empty string for success
 * or the reason that ends the run. Handlers act through the host, and several just queue input for
 * the next frame, so a script follows them with a command that runs frames. Commands that name an
 * object look it up afresh in the current scene, since a reload replaces the scene. Log lines
 * gather from construction on, and until-log reads them through a cursor that moves forward, so a
 * line consumed by one wait cannot satisfy a later one.
 */
#include "app/ScriptRunner.hpp"
#include "engine/audio/AudioDevice.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "playerdata/PlayerData.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

namespace app {

namespace {

// Cuts at each '/' and keeps empty names: "A/B" gives "A" and "B", "A/" gives "A" and an empty
// name, and an empty text gives one empty name. The result therefore has at least one part.
std::vector<std::string> splitPath(const std::string& ref)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test is <= so that a '/' at the very end still yields its empty last name: for "A/",
    // start becomes 2, equal to the size, and one more part is pushed.
    while (start <= ref.size()) {
        const auto slash = ref.find('/', start);
        parts.push_back(
            ref.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

/// Whether `object` is named by the path's last name and the other names are its ancestors in
/// order, each above the one after it; the scene's root never matches. Matching each name to
/// its nearest fitting ancestor finds a match whenever there is one.
bool matchesPath(const platform::Object& object, const std::vector<std::string>& parts)
{
    // The empty check has to come first, because back() on an empty vector is undefined. A null
    // parent marks the root, which is ruled out here as the target and in the climb below as an
    // ancestor.
    if (parts.empty() || object.parent() == nullptr || object.name() != parts.back()) {
        return false;
    }
    const platform::Object* o = object.parent();
    // Walks the remaining names from the last to the first while climbing from the object's
    // parent. For "A/C" and an object C under B under A, the climb starts at B, passes it since it
    // is not A, and matches at A.
    for (auto it = std::next(parts.rbegin()); it != parts.rend(); ++it) {
        while (o != nullptr && o->parent() != nullptr && o->name() != *it) {
            o = o->parent();
        }
        if (o == nullptr || o->parent() == nullptr) {
            return false;
        }
        // Moves above the ancestor just matched so that one object cannot serve for two names:
        // "A/A/C" needs two different objects called A above C.
        o = o->parent();
    }
    return true;
}

// Appends matches in depth-first order, a parent before its descendants. Inactive objects are
// included. A destroyed object is skipped together with everything below it.
void collect(platform::Object& object, const std::vector<std::string>& parts,
             std::vector<platform::Object*>& out)
{
    for (const auto& child : object.children()) {
        if (child->destroyed()) {
            continue;
        }
        if (matchesPath(*child, parts)) {
            out.push_back(child.get());
        }
        collect(*child, parts, out);
    }
}

/// The longest wait a script may ask for: a day of game frames. Longer (or infinite) limits
/// would make a scripted run hang or overflow its frame count.
constexpr float maxScriptSeconds = 86400.0f;

/// Real seconds an `until` waits at least (or its whole limit, if shorter) for what a worker
/// thread delivers, however fast the frames run.
constexpr float asyncGraceSeconds = 15.0f;

std::string secondsError(const std::string& text)
{
    return "seconds must be a number from 0 to " +
           std::to_string(static_cast<int>(maxScriptSeconds)) + ", not '" + text + "'";
}

/// Reads "[SECONDS]" off the end of the rest of a line; the remainder is the subject. A tail
/// that reads as a number but is not a usable time (inf, nan, beyond a day) is an error rather
/// than part of the subject.
std::string splitLimit(const std::string& rest, std::string& subject, float& seconds)
{
    // Starts with the whole text as the subject and leaves `seconds` alone, so the caller's
    // default limit holds unless a usable number is found. "Start Button 5" becomes "Start Button"
    // with 5 seconds. A name that itself ends in a number needs an explicit limit: "Level 2 30"
    // waits for "Level 2", while "Level 2" waits 2 seconds for "Level".
    subject = rest;
    const auto space = rest.find_last_of(" \t");
    // A single word is the subject even if it is a number, so "5" names an object and is not a
    // limit.
    if (space == std::string::npos) {
        return {};
    }
    const std::string tail = rest.substr(space + 1);
    try {
        std::size_t used = 0;
        const double s = std::stod(tail, &used);
        // std::stod stops at the first character it cannot use: "3rd" reads as 3 with one
        // character used. Such a tail is a word of the subject, not a limit.
        if (used != tail.size()) {
            return {};
        }
        if (!std::isfinite(s) || s <= 0.0 || s > maxScriptSeconds) {
            return secondsError(tail);
        }
        // Searching back from the separator drops a whole run of blanks: "Menu  5" with two spaces
        // gives "Menu". If nothing but blanks comes before the number, the search gives npos, npos
        // + 1 wraps to 0, and the subject is empty, which runUntil reports.
        subject = rest.substr(0, rest.find_last_not_of(" \t", space) + 1);
        seconds = static_cast<float>(s);
    } catch (const std::out_of_range&) {
        // A number too large for a double, such as 1e999, is still meant as a time and so is an
        // error. This handler has to stand before the general one, which takes a tail that is no
        // number at all and leaves it in the subject.
        return secondsError(tail);
    } catch (const std::exception&) {
    }
    return {};
}

// Accepts a number from 0 to the script maximum that fills the text to its end, so "5s" is
// refused. `out` may have been written even when the result is false, so use it after a true
// result. Besides wait, drag reads its fraction through this.
bool parseSeconds(const std::string& text, float& out)
{
    try {
        std::size_t used = 0;
        const double s = std::stod(text, &used);
        out = static_cast<float>(s);
        return used == text.size() && std::isfinite(s) && s >= 0.0 && s <= maxScriptSeconds;
    } catch (const std::exception&) {
        return false;
    }
}

// Turns the two characters \n into a line break, so that a one-line command can state a text of
// several lines. Other backslashes stay as they are, including one at the end, where the bounds
// check stops the look at the next character.
std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Compares the exact spelling, so "space" is unknown while "Space" is found. "Esc" and "Escape"
// give the same key.
std::optional<platform::Key> keyNamed(const std::string& name)
{
    using platform::Key;
    static const std::pair<const char*, Key> keys[] = {
        {"R", Key::R},       {"Escape", Key::Escape},       {"Esc", Key::Escape},
        {"F11", Key::F11},   {"Space", Key::Space},         {"Enter", Key::Enter},
        {"Left", Key::Left}, {"Right", Key::Right},         {"Up", Key::Up},
        {"Down", Key::Down}, {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
    };
    for (const auto& [n, k] : keys) {
        if (name == n) {
            return k;
        }
    }
    return std::nullopt;
}

/// A controller button by SDL's own name for it (`SDL_GameControllerGetStringForButton`), the
/// triggers by their axes' names.
std::optional<platform::PadButton> padButtonNamed(const std::string& name)
{
    using platform::PadButton;
    // The names are matched exactly, so "A" is not "a". The triggers sit in the same table because
    // the host takes them as buttons that are down or up.
    static const std::pair<const char*, PadButton> buttons[] = {
        {"a", PadButton::A},
        {"b", PadButton::B},
        {"x", PadButton::X},
        {"y", PadButton::Y},
        {"back", PadButton::Back},
        {"guide", PadButton::Guide},
        {"start", PadButton::Start},
        {"leftstick", PadButton::LeftStick},
        {"rightstick", PadButton::RightStick},
        {"leftshoulder", PadButton::LeftShoulder},
        {"rightshoulder", PadButton::RightShoulder},
        {"dpup", PadButton::DpadUp},
        {"dpdown", PadButton::DpadDown},
        {"dpleft", PadButton::DpadLeft},
        {"dpright", PadButton::DpadRight},
        {"lefttrigger", PadButton::LeftTrigger},
        {"righttrigger", PadButton::RightTrigger},
    };
    for (const auto& [n, b] : buttons) {
        if (name == n) {
            return b;
        }
    }
    return std::nullopt;
}

} // namespace

// The sink's callback writes to log_ through `this`, so log_ is declared before logSink_: it
// exists before the sink does and is destroyed after it. Each line is stored as a string of its
// own, because the view need not outlive the call.
ScriptRunner::ScriptRunner(ScriptHost& host)
    : host_(host), logSink_([this](std::string_view line) { log_.emplace_back(line); })
{
}

ScriptRunner::~ScriptRunner() = default;

// Collects all matches, inactive ones too, and narrows them by activity when there are several.
// `error` is left untouched on success.
platform::Object* ScriptRunner::resolve(platform::Scene& scene, const std::string& ref,
                                        std::string& error)
{
    const auto parts = splitPath(ref);
    std::vector<platform::Object*> found;
    collect(scene.root(), parts, found);
    if (found.empty()) {
        error = "no object '" + ref + "'";
        return nullptr;
    }
    // A single match is returned even when it is inactive; this is what lets expect-inactive name
    // a hidden object and until tell "hidden" from "active".
    if (found.size() == 1) {
        return found.front();
    }
    // Several share the name: the one that is shown wins, as a player would pick it.
    std::vector<platform::Object*> shown;
    for (auto* o : found) {
        if (o->activeInHierarchy()) {
            shown.push_back(o);
        }
    }
    // With three objects called "Play" of which one is active, that one is returned. With none or
    // two active the name stays ambiguous and the count in the message covers all three.
    if (shown.size() == 1) {
        return shown.front();
    }
    error = std::to_string(found.size()) + " objects match '" + ref +
            "'; name it by a path such as '" + found.front()->path() + "'";
    return nullptr;
}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands)
{
    for (const auto& cmd : commands) {
        bool quit = false;
        const std::string failure = execute(cmd, quit);
        // The failure is looked at before the quit request, so a command that fails in the same
        // step as the game quits still gives exit code 1.
        if (!failure.empty()) {
            std::fprintf(stderr, "script:%d: %s\n", cmd.line, failure.c_str());
            return 1;
        }
        // Quitting, by the script or by the game itself, counts as success, and the commands after
        // it are not run, expectations included.
        if (quit || host_.quitRequested()) {
            return 0;
        }
    }
    return 0;
}

std::span<const ScriptRunner::Verb> ScriptRunner::verbs()
{
    // The table is static, so the span returned here and the pointers from verbNamed stay valid
    // after the call. A new command needs a row here and a handler of the same signature; execute
    // finds it by its name.
    static const Verb table[] = {
        {"wait", "SECONDS", "run frames for that many seconds of unscaled time",
         &ScriptRunner::wait},
        {"until", "OBJECT [SECONDS]", "run frames until OBJECT is active (default limit 60 s)",
         &ScriptRunner::until},
        {"until-log", "TEXT [SECONDS]",
         "run frames until a log line containing TEXT has been written", &ScriptRunner::untilLog},
        {"press", "OBJECT", "click the button on OBJECT; fails unless it is shown and pressable",
         &ScriptRunner::press},
        {"touch", "down|up", "the primary touch", &ScriptRunner::touch},
        {"key", "NAME", "a key pressed in this frame (e.g. R)", &ScriptRunner::key},
        {"key-down", "NAME", "a key held from this frame on (a held Space is the touch)",
         &ScriptRunner::keyDown},
        {"key-up", "NAME", "a held key released", &ScriptRunner::keyUp},
        {"pad", "BUTTON down|up",
         "a game controller's button (a, b, start, dpup, lefttrigger, ...)", &ScriptRunner::pad},
        {"autopilot", "on|off", "the player's rider steers by the computer aim step",
         &ScriptRunner::autopilot},
        {"frame-time", "real|fixed",
         "frames last as long as they really take (a window's uneven pace) or --frame-dt; wait "
         "and until still count fixed frames",
         &ScriptRunner::frameTime},
        {"expect-text", "OBJECT TEXT",
         "the text on OBJECT equals TEXT (rest of the line, \\n allowed)",
         &ScriptRunner::expectText},
        {"expect-active", "OBJECT", "OBJECT is active in the hierarchy",
         &ScriptRunner::expectActive},
        {"expect-inactive", "OBJECT", "OBJECT is not active in the hierarchy",
         &ScriptRunner::expectInactive},
        {"screenshot", "FILE.png", "the current frame, also in headless runs",
         &ScriptRunner::screenshot},
        {"dump", "FILE.json", "every object, inactive ones too, with what a player sees of it",
         &ScriptRunner::dumpCommand},
        {"set-int", "KEY VALUE", "store an int through the player data's own write path",
         &ScriptRunner::setInt},
        {"expect-int", "KEY VALUE", "the stored int, read through the player data, equals VALUE",
         &ScriptRunner::expectInt},
        {"drag", "OBJECT FRACTION", "press on a slider, move to that fraction of it, release",
         &ScriptRunner::drag},
        {"type", "TEXT", "type the text into the focused text field", &ScriptRunner::type},
        {"mute-effects", "on|off", "the music heard alone, exactly as loud as beside the effects",
         &ScriptRunner::muteEffects},
        {"layout", "SCREEN",
         "no pressable control over another or off the frame, no text out of its box, on the "
         "screens shown now; a failure names SCREEN",
         &ScriptRunner::layout},
        {"quit", "", "end the run here (exit code 0)", &ScriptRunner::quitCommand},
    };
    return table;
}

const ScriptRunner::Verb* ScriptRunner::verbNamed(std::string_view name)
{
    for (const Verb& verb : verbs()) {
        if (name == verb.name) {
            return &verb;
        }
    }
    return nullptr;
}

std::string ScriptRunner::execute(const ScriptCommand& cmd, bool& quit)
{
    const Verb* verb = verbNamed(cmd.verb);
    if (verb == nullptr) {
        return "unknown command '" + cmd.verb + "'";
    }
    // Cleared before each handler so that the value copied to `quit` afterwards comes from this
    // command alone.
    quit_ = false;
    std::string failure = (this->*verb->run)(cmd.rest);
    quit = quit_;
    return failure;
}

std::string ScriptRunner::wait(const std::string& rest)
{
    float seconds = 0.0f;
    if (!parseSeconds(rest, seconds)) {
        return "wait: " + secondsError(rest);
    }
    // Time is turned into a whole number of frames, rounded to the nearest: 0.5 s at 0.02 s a
    // frame is 25 frames, and 0.004 s is none. The limit on seconds keeps the count within an int:
    // a full day at 0.02 s is 4,320,000 frames.
    const int frames = static_cast<int>(std::lround(seconds / host_.frameDt()));
    // A game that quits in the middle ends the wait early without a failure; run() then sees the
    // request and returns 0.
    for (int i = 0; i < frames && !host_.quitRequested(); ++i) {
        host_.runFrame();
    }
    return {};
}

std::string ScriptRunner::until(const std::string& rest)
{
    return runUntil(rest, false);
}

std::string ScriptRunner::untilLog(const std::string& rest)
{
    return runUntil(rest, true);
}

// Tries once, in the scene as it is now. A control that appears later has to be awaited with until
// first.
std::string ScriptRunner::press(const std::string& rest)
{
    std::string error;
    platform::Object* o = resolve(host_.scene(), rest, error);
    if (o == nullptr) {
        return error;
    }
    if (auto reason = host_.press(*o)) {
        return "cannot press '" + rest + "': " + *reason;
    }
    return {};
}

std::string ScriptRunner::touch(const std::string& rest)
{
    // The word is checked before the host is called, so a misspelt state fails the run and does
    // not pass for "up".
    if (rest != "down" && rest != "up") {
        return "touch takes down or up, not '" + rest + "'";
    }
    host_.setTouch(rest == "down");
    return {};
}

std::string ScriptRunner::type(const std::string& rest)
{
    if (rest.empty()) {
        return "type needs the text to type";
    }
    // The text goes to the host as written: unlike in expect-text, a \n stays a backslash and an
    // n.
    host_.typeText(rest);
    return {};
}

std::string ScriptRunner::key(const std::string& rest)
{
    const auto key = keyNamed(rest);
    if (!key) {
        return "unknown key '" + rest + "'";
    }
    host_.pressKey(*key);
    return {};
}

std::string ScriptRunner::frameTime(const std::string& rest)
{
    if (rest != "real" && rest != "fixed") {
        return "frame-time takes real or fixed, not '" + rest + "'";
    }
    host_.setRealFrameTimes(rest == "real");
    return {};
}

std::string ScriptRunner::keyDown(const std::string& rest)
{
    return holdKey(rest, true);
}

std::string ScriptRunner::keyUp(const std::string& rest)
{
    return holdKey(rest, false);
}

std::string ScriptRunner::holdKey(const std::string& rest, bool down)
{
    const auto key = keyNamed(rest);
    if (!key) {
        return "unknown key '" + rest + "'";
    }
    host_.holdKey(*key, down);
    return {};
}

std::string ScriptRunner::pad(const std::string& rest)
{
    // Splits at the first space, and the state must be exactly the word after it. With no space,
    // substr takes the whole text as the name and the state is empty, so "a" alone fails with the
    // down-or-up message.
    const auto space = rest.find(' ');
    const std::string name = rest.substr(0, space);
    const std::string state = space == std::string::npos ? "" : rest.substr(space + 1);
    const auto button = padButtonNamed(name);
    if (!button) {
        return "unknown controller button '" + name + "' (a, b, x, y, start, dpup, ...)";
    }
    if (state != "down" && state != "up") {
        return "pad " + name + " takes down or up, not '" + state + "'";
    }
    host_.padButton(*button, state == "down");
    return {};
}

std::string ScriptRunner::autopilot(const std::string& rest)
{
    if (rest != "on" && rest != "off") {
        return "autopilot takes on or off, not '" + rest + "'";
    }
    host_.setAutopilot(rest == "on");
    return {};
}

std::string ScriptRunner::expectText(const std::string& rest)
{
    // The first blank ends the object's name, so a name with spaces cannot be used here. All that
    // follows the blank is the expected text, further spaces included: "Title Game\nOver" expects
    // "Game" and "Over" on two lines.
    const auto space = rest.find_first_of(" \t");
    const std::string ref = rest.substr(0, space);
    const std::string want =
        space == std::string::npos ? std::string{} : unescape(rest.substr(space + 1));
    std::string error;
    platform::Object* o = resolve(host_.scene(), ref, error);
    if (o == nullptr) {
        return error;
    }
    const auto text = host_.textOf(*o);
    // An object without a text is a failure of its own, distinct from one whose text is empty; the
    // latter passes when no expected text is given.
    if (!text) {
        return "'" + ref + "' shows no text";
    }
    if (*text != want) {
        return "'" + ref + "' shows \"" + *text + "\", expected \"" + want + "\"";
    }
    return {};
}

std::string ScriptRunner::expectActive(const std::string& rest)
{
    return expectShown(rest, true);
}

std::string ScriptRunner::expectInactive(const std::string& rest)
{
    return expectShown(rest, false);
}

// An object that is missing or ambiguous fails both ways, so expect-inactive also demands that the
// object exists.
std::string ScriptRunner::expectShown(const std::string& rest, bool want)
{
    std::string error;
    platform::Object* o = resolve(host_.scene(), rest, error);
    if (o == nullptr) {
        return error;
    }
    if (o->activeInHierarchy() != want) {
        return "'" + rest + "' is " + (want ? "inactive" : "active");
    }
    return {};
}

std::string ScriptRunner::screenshot(const std::string& rest)
{
    if (rest.empty()) {
        return "screenshot needs a file name";
    }
    if (auto reason = host_.screenshot(rest)) {
        return "screenshot failed: " + *reason;
    }
    return {};
}

std::string ScriptRunner::dumpCommand(const std::string& rest)
{
    if (rest.empty()) {
        return "dump needs a file name";
    }
    return dump(rest);
}

std::string ScriptRunner::muteEffects(const std::string& rest)
{
    // For measuring the mix: the music heard alone, exactly as loud as beside the effects.
    if (rest != "on" && rest != "off") {
        return "mute-effects takes on or off, not '" + rest + "'";
    }
    // Without an audio device there is nothing to mute and the command succeeds, so the same
    // script also runs where there is no sound.
    if (platform::AudioDevice* audio = host_.scene().context().audio) {
        audio->setEffectsMuted(rest == "on");
    }
    return {};
}

// The name is not looked up and does not choose what is checked; it just labels the failure. Bring
// the wanted screen up before this command.
std::string ScriptRunner::layout(const std::string& rest)
{
    // The screen as it stands: no pressable control over another or off the frame, no text
    // out of its box. The name says which screen the script means.
    if (rest.empty()) {
        return "layout needs the name of the screen";
    }
    const std::vector<std::string> problems = host_.layoutProblems();
    if (problems.empty()) {
        return {};
    }
    std::string reason = "layout of " + rest + ":";
    for (const std::string& problem : problems) {
        reason += "\n  " + problem;
    }
    return reason;
}

std::string ScriptRunner::setInt(const std::string& rest)
{
    return storedInt(rest, true);
}

std::string ScriptRunner::expectInt(const std::string& rest)
{
    return storedInt(rest, false);
}

std::string ScriptRunner::quitCommand(const std::string&)
{
    quit_ = true;
    return {};
}

std::string ScriptRunner::drag(const std::string& rest)
{
    // Splits at the last blank, so the object's name may hold spaces: "Music Slider 0.25" gives
    // "Music Slider" and 0.25.
    const auto space = rest.find_last_of(" \t");
    float fraction = 0.0f;
    // The seconds parser already refuses negative, infinite and non-numeric values, which leaves
    // the upper bound of 1 to check here. The npos test comes first so that substr is not reached
    // without a separator.
    if (space == std::string::npos || !parseSeconds(rest.substr(space + 1), fraction) ||
        fraction > 1.0f) {
        return "drag needs an object and a fraction from 0 to 1, not '" + rest + "'";
    }
    const std::string ref = rest.substr(0, rest.find_last_not_of(" \t", space) + 1);
    std::string error;
    platform::Object* o = resolve(host_.scene(), ref, error);
    if (o == nullptr) {
        return error;
    }
    platform::Vec2 from;
    platform::Vec2 to;
    // Both points are worked out before the first frame, and the object is not touched after that,
    // because a frame may reload the scene and destroy it.
    if (auto reason = platform::UiSystem::dragPoints(*o, fraction, from, to)) {
        return "cannot drag '" + ref + "': " + *reason;
    }
    // A finger takes the handle, slides over a few frames, and lets go at the target.
    using Kind = platform::PointerEvent::Kind;
    // The host delivers a pointer event in the next frame, so each event gets a frame of its own;
    // the control sees press, moves and release one after another.
    host_.pointer({Kind::Down, from});
    host_.runFrame();
    constexpr int moves = 4;
    for (int i = 1; i <= moves; ++i) {
        // t takes the values 0.25, 0.5, 0.75 and 1. From x = 100 to x = 300 the moves land on 150,
        // 200, 250 and 300, so the pointer is already at the target when it lets go.
        const float t = static_cast<float>(i) / moves;
        host_.pointer({Kind::Move, from + (to - from) * t});
        host_.runFrame();
    }
    host_.pointer({Kind::Up, to});
    // Lets the release take effect before the next command looks at the result.
    host_.runFrame();
    return {};
}

std::string ScriptRunner::runUntil(const std::string& rest, bool logWanted)
{
    std::string subject;
    float limit = 60.0f;
    if (std::string error = splitLimit(rest, subject, limit); !error.empty()) {
        return error;
    }
    if (subject.empty()) {
        return logWanted ? "until-log needs a text" : "until needs an object";
    }
    // Tells whether the awaited thing has happened. For the log it has a side effect: the cursor
    // moves past every line it reads, so a second wait for the same text needs a newer line. With
    // lines "a", "b", "a", a wait for "b" leaves the cursor at the third line, which then
    // satisfies a wait for "a".
    const auto satisfied = [&]() {
        if (logWanted) {
            for (; logCursor_ < log_.size(); ++logCursor_) {
                if (log_[logCursor_].find(subject) != std::string::npos) {
                    ++logCursor_;
                    return true;
                }
            }
            return false;
        }
        // The error is dropped on purpose: an object that is missing or still ambiguous may become
        // findable in a later frame, so it counts as "not yet". Looking it up each time also copes
        // with a reloaded scene.
        std::string ignored;
        platform::Object* o = resolve(host_.scene(), subject, ignored);
        return o != nullptr && o->activeInHierarchy();
    };
    // Headless frames run far faster than real time, but what a worker thread brings (a score
    // server's answer) takes real time: the wait also lasts at least `asyncGrace` on the wall
    // clock (or the limit, if shorter) before it gives up, pausing a little between frames then.
    const auto wallStart = std::chrono::steady_clock::now();
    // A limit of 60 s gives a floor of 15 real seconds, and a limit of 5 s gives a floor of 5.
    const auto wallFloor = std::chrono::duration<float>(std::min(limit, asyncGraceSeconds));
    float waited = 0.0f;
    // Checked before any frame runs, so a condition that already holds costs no frame, and log
    // lines written during earlier commands count if the cursor has not passed them.
    bool met = satisfied();
    while (!met && !host_.quitRequested()) {
        // Giving up takes both clocks. If the frames for a 60 s limit are done after 3 real
        // seconds, the loop goes on running frames, with short sleeps, for about 12 more. Frames
        // that run slower than real time have passed the floor by then and the wait ends at once.
        if (waited >= limit) {
            if (std::chrono::steady_clock::now() - wallStart >= wallFloor) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        host_.runFrame();
        // Counts the configured frame duration, not the measured one, so the limit means the same
        // number of frames under frame-time real.
        waited += host_.frameDt();
        met = satisfied();
    }
    // A game that quits before the condition holds goes on to the failure below, unlike in wait,
    // where quitting is a success.
    if (met) {
        return {};
    }
    return (logWanted ? "no log line with '" + subject + "'"
                      : "'" + subject + "' did not become active") +
           " within " + std::to_string(static_cast<int>(limit)) + " s";
}

std::string ScriptRunner::dump(const std::string& path)
{
    nlohmann::json objects = nlohmann::json::array();
    // A std::function is used because the lambda has to call itself by name. It writes out the
    // children of the object it is given, so the scene's root does not appear in the list, and
    // each parent comes before its descendants.
    std::function<void(const platform::Object&)> visit = [&](const platform::Object& o) {
        for (const auto& child : o.children()) {
            if (child->destroyed()) {
                continue;
            }
            const auto p = child->position();
            nlohmann::json entry = {{"path", child->path()},
                                    {"name", child->name()},
                                    {"tag", child->tag()},
                                    {"layer", child->layer()},
                                    {"active", child->activeInHierarchy()},
                                    {"position", {p.x, p.y, p.z}},
                                    {"rotation", child->rotation()}};
            // The key is left out when there is no text, so a reader can tell "no text" from an
            // empty one. "sprite", "alpha" and "interactable" follow the same rule.
            if (auto text = host_.textOf(*child)) {
                entry["text"] = *text;
            }
            const platform::Sprite* sprite = nullptr;
            // One source supplies the picture, in this order: an image, then a sprite renderer,
            // then a particle system. The particle count and sizes therefore appear just for
            // objects that have neither of the first two.
            if (const auto* image = child->get<platform::Image>()) {
                sprite = image->sprite();
                entry["alpha"] = image->color().a;
            } else if (const auto* renderer = child->get<platform::SpriteRenderer>()) {
                sprite = renderer->sprite();
            } else if (const auto* particles = child->get<platform::ParticleSystem>()) {
                // The particles' picture: a rider's dust shows its dust style.
                sprite = particles->renderer().material;
                nlohmann::json sizes = nlohmann::json::array();
                for (const auto& particle : particles->particles()) {
                    sizes.push_back(particles->currentSize(particle));
                }
                entry["particleCount"] = particles->particleCount();
                entry["particleSizes"] = std::move(sizes);
            }
            if (sprite != nullptr) {
                entry["sprite"] = sprite->name();
            }
            // Runs after the image branch, so on an object with both an image and a text the
            // "alpha" written is the text's.
            if (const auto* text = child->get<platform::Text>()) {
                entry["alpha"] = text->color().a;
            }
            if (const auto* control = child->get<platform::Selectable>()) {
                entry["interactable"] = control->interactable();
                if (control->focused()) {
                    // Only where the keyboard's or a controller's focus shows.
                    entry["focused"] = true;
                }
            }
            objects.push_back(std::move(entry));
            visit(*child);
        }
    };
    visit(host_.scene().root());
    // Opened after the walk is complete; an existing file of that name is replaced. No frame runs
    // during the walk, so the entries all describe the same moment.
    std::ofstream out(path);
    if (!out) {
        return "cannot write '" + path + "'";
    }
    out << nlohmann::json{{"objects", objects}}.dump(1) << '\n';
    return out ? std::string{} : "cannot write '" + path + "'";
}

std::string ScriptRunner::storedInt(const std::string& rest, bool write)
{
    const char* verb = write ? "set-int" : "expect-int";
    const auto space = rest.find_first_of(" \t");
    const std::string key = rest.substr(0, space);
    const std::string number = space == std::string::npos
                                   ? std::string{}
                                   : rest.substr(rest.find_first_not_of(" \t", space));
    std::int32_t value = 0;
    try {
        std::size_t used = 0;
        const long long parsed = std::stoll(number, &used);
        // Reading into a long long lets the range be checked before narrowing: 3000000000 parses
        // but exceeds 2147483647 and is refused. Throwing here sends it, like "12abc" or a missing
        // number, to the one message below.
        if (used != number.size() || parsed < std::numeric_limits<std::int32_t>::min() ||
            parsed > std::numeric_limits<std::int32_t>::max()) {
            throw std::out_of_range("int");
        }
        value = static_cast<std::int32_t>(parsed);
    } catch (const std::exception&) {
        return std::string(verb) + " needs a key and an int, not '" + rest + "'";
    }
    auto* data = host_.scene().root().getInChildren<playerdata::PlayerData>();
    if (data != nullptr && !data->hasStore()) {
        // A script that starts with set-int: the first frame starts the player data.
        host_.runFrame();
        // Looked up again because the frame may have replaced the scene, which would leave the
        // earlier pointer dangling. That frame also delivers input queued by the commands before
        // this one.
        data = host_.scene().root().getInChildren<playerdata::PlayerData>();
    }
    // Covers both a scene without player data and one whose data still has no store after the
    // extra frame; just one frame is tried.
    if (data == nullptr || !data->hasStore()) {
        return std::string(verb) + ": the game has no player data";
    }
    if (write) {
        if (!data->setStoredInt(key, value)) {
            return "set-int " + key + ": the stored value failed its check and the store was wiped";
        }
        return {};
    }
    const std::int32_t stored = data->getStoredInt(key);
    if (stored != value) {
        return "'" + key + "' is " + std::to_string(stored) + ", expected " + std::to_string(value);
    }
    return {};
}

} // namespace app
