#pragma once

#include "app/Script.hpp"
#include "app/ScriptHost.hpp"
#include "engine/core/Log.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Object;
class Scene;
} // namespace platform

namespace app {

/// Plays a parsed script against a host. A failing command prints "script:LINE: reason" to
/// standard error and the run ends with exit code 1; a script that runs to its end gives 0.
class ScriptRunner {
  public:
    explicit ScriptRunner(ScriptHost& host);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Runs the commands in order; returns the process exit code.
    int run(const std::vector<ScriptCommand>& commands);

    /// Finds an object by name, or by a '/'-joined path of names in which each is a descendant
    /// (not necessarily a child) of the one before, matched from any ancestor; sets `error` when
    /// none or several match.
    static platform::Object* resolve(platform::Scene& scene, const std::string& ref,
                                     std::string& error);

    /// One command a script may use: its name, what follows it, what it does, and the handler
    /// that runs it (the rest of the line in, the failure reason or an empty string out).
    struct Verb {
        std::string_view name;
        std::string_view arguments;
        std::string_view help;
        std::string (ScriptRunner::*run)(const std::string& rest);
    };
    /// Every command a script may use.
    static std::span<const Verb> verbs();
    /// The command of that name, or nullptr.
    static const Verb* verbNamed(std::string_view name);

  private:
    /// Runs one command; returns the failure reason, or an empty string.
    std::string execute(const ScriptCommand& cmd, bool& quit);

    std::string wait(const std::string& rest);
    std::string until(const std::string& rest);
    std::string untilLog(const std::string& rest);
    std::string press(const std::string& rest);
    std::string touch(const std::string& rest);
    std::string key(const std::string& rest);
    std::string keyDown(const std::string& rest);
    std::string keyUp(const std::string& rest);
    std::string holdKey(const std::string& rest, bool down);
    std::string pad(const std::string& rest);
    std::string autopilot(const std::string& rest);
    std::string frameTime(const std::string& rest);
    std::string expectText(const std::string& rest);
    std::string expectActive(const std::string& rest);
    std::string expectInactive(const std::string& rest);
    std::string expectShown(const std::string& rest, bool want);
    std::string screenshot(const std::string& rest);
    std::string dumpCommand(const std::string& rest);
    std::string setInt(const std::string& rest);
    std::string expectInt(const std::string& rest);
    /// `drag OBJECT FRACTION`: press on the slider's handle, move to the fraction, release.
    std::string drag(const std::string& rest);
    std::string type(const std::string& rest);
    std::string muteEffects(const std::string& rest);
    /// `layout SCREEN`: the layout check (engine/ui/LayoutCheck.hpp) on what is shown now.
    std::string layout(const std::string& rest);
    std::string quitCommand(const std::string& rest);
    std::string runUntil(const std::string& rest, bool logWanted);
    std::string dump(const std::string& path);
    /// set-int and expect-int: the stored int through the player data's own write and read.
    std::string storedInt(const std::string& rest, bool write);

    ScriptHost& host_;
    std::vector<std::string> log_;
    std::size_t logCursor_ = 0;
    /// The log heard while the script runs, for until-log.
    platform::LogSink logSink_;
    /// Set by `quit`: the run ends after this command.
    bool quit_ = false;
};

} // namespace app
