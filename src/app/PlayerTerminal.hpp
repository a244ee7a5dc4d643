#pragma once

#include "engine/core/Log.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

namespace app {

/// What a window run writes on the terminal it was started from: only what a player needs (an
/// error, the game's own notices such as playing silent). The whole log, the sound and video
/// libraries' own messages included, goes to a file in the state folder; `--verbose` copies
/// the log to the terminal as well. Headless and scripted runs keep everything on standard
/// error (tests read it) and make no PlayerTerminal.
class PlayerTerminal {
  public:
    /// `$XDG_STATE_HOME/banana-racer/log.txt`, else `~/.local/state/banana-racer/log.txt`;
    /// empty when neither folder is known.
    static std::filesystem::path defaultLogPath();

    /// Starts the log file at `logPath` (written anew each run). Quiet: standard error itself
    /// goes to the file from here on, so that no library's messages reach the terminal, and
    /// only notices and `say` do. Verbose: the log goes to both. Without a file that can be
    /// written, everything stays on the terminal.
    static std::unique_ptr<PlayerTerminal> start(const std::filesystem::path& logPath,
                                                 bool verbose);
    /// Puts standard error back on the terminal.
    ~PlayerTerminal();
    PlayerTerminal(const PlayerTerminal&) = delete;
    PlayerTerminal& operator=(const PlayerTerminal&) = delete;

    /// One line on the player's terminal (and in the log), wherever standard error goes now.
    static void say(std::string_view line);

  private:
    PlayerTerminal() = default;
    /// The log's copy in the file of a verbose run, whose standard error stays the terminal.
    std::unique_ptr<platform::LogSink> fileCopy_;
    /// Where a quiet run's notices go: the terminal it keeps.
    std::unique_ptr<platform::LogNotices> notices_;
#ifndef __EMSCRIPTEN__
    /// The terminal's own standard error while a quiet run writes the log in its place; -1
    /// when standard error is the terminal. (A browser has no terminal to keep.)
    int savedTerminal_ = -1;
#endif
};

} // namespace app
