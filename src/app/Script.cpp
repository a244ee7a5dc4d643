#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"

#include <sstream>

namespace app {

namespace {

std::string trim(const std::string& s)
{
    // '\r' counts as blank, so a script with Windows line ends reads the same.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

std::variant<std::vector<ScriptCommand>, ScriptError> parseScript(const std::string& text)
{
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // expect-text compares whole texts, so '#' only starts a comment at the line's start
        // or after white space.
        std::string line = raw;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line = line.substr(0, i);
                break;
            }
        }
        line = trim(line);
        if (line.empty()) {
            continue;
        }
        const auto space = line.find_first_of(" \t");
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.verb = line.substr(0, space);
        cmd.rest = space == std::string::npos ? std::string{} : trim(line.substr(space + 1));
        // The runner's table of commands is the one list of them.
        if (ScriptRunner::verbNamed(cmd.verb) == nullptr) {
            return ScriptError{lineNo, "unknown command '" + cmd.verb + "'"};
        }
        commands.push_back(std::move(cmd));
    }
    return commands;
}

} // namespace app
