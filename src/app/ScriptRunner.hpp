#pragma once

#include "app/Script.hpp"
#include "app/ScriptHost.hpp"
#include "engine/core/Log.hpp"

#include <string>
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

  private:
    /// Runs one command; returns the failure reason, or an empty string.
    std::string execute(const ScriptCommand& cmd, bool& quit);
    /// `drag OBJECT FRACTION`: press on the slider's handle, move to the fraction, release.
    std::string drag(const std::string& rest);
    std::string runUntil(const std::string& rest, bool logWanted);
    std::string dump(const std::string& path);
    /// set-int and expect-int: the stored int through the player data's own write and read.
    std::string storedInt(const std::string& rest, bool write);

    ScriptHost& host_;
    std::vector<std::string> log_;
    std::size_t logCursor_ = 0;
    platform::Log::Sink previousSink_;
};

} // namespace app
