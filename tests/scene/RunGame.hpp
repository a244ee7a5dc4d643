#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

/// Runs the real game binary as a player or CI would, for end-to-end tests.
namespace testrun {

/// A fresh folder removed at the end of the test.
class TempDir {
  public:
    TempDir()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("banana-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct RunResult {
    int exitCode = -1;
    /// Standard output and standard error together.
    std::string output;
};

inline std::string quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

/// Runs banana-racer with the arguments; a non-empty script is written to the folder and
/// passed with --script.
inline RunResult runGame(std::vector<std::string> args, const std::string& script,
                         const TempDir& dir, bool withScript = true)
{
    if (withScript) {
        const auto file = dir.path() / "run.script";
        std::ofstream(file) << script;
        args.push_back("--script");
        args.push_back(file.string());
    }
    std::string command = quote(BANANA_BINARY);
    for (const auto& a : args) {
        command += " " + quote(a);
    }
    command += " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace testrun
