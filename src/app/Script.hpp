#pragma once

#include <string>
#include <variant>
#include <vector>

namespace app {

/// One command of a scripted run, with the line it came from.
struct ScriptCommand {
    int line = 0;
    std::string verb;
    /// The rest of the line after the verb, trimmed.
    std::string rest;
};

/// A script that failed to read: the line and the reason.
struct ScriptError {
    int line = 0;
    std::string reason;
};

/// Reads a script: one command a line, '#' starts a comment, blank lines are skipped.
/// Unknown verbs are errors here, so a typo fails before any frame runs.
std::variant<std::vector<ScriptCommand>, ScriptError> parseScript(const std::string& text);

} // namespace app
