/*
 * Splits what a run prints between the player's terminal and a log file by moving file
 * descriptors. A quiet start keeps a duplicate of standard error, puts the file in its place and
 * sends notices to the duplicate; the destructor undoes this. The descriptor for `say` is shared
 * by the whole process, so `say` needs no object and works before, during and after a quiet run.
 */
#include "app/PlayerTerminal.hpp"

#include "engine/core/Log.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

/// Where `say` writes: the terminal's descriptor while standard error is the log file.
int& terminalFd()
{
    // 2 also marks that standard error has not been redirected; `say` tests for it.
    static int fd = 2;
    return fd;
}

void writeLine(int fd, std::string_view text)
{
#ifdef __EMSCRIPTEN__
    (void)fd;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
#else
    std::string out(text);
    out.push_back('\n');
    std::size_t done = 0;
    // A write may take only part of the line: if 4 of 10 bytes go out, the next call starts at
    // offset 4 with 6 left.
    while (done < out.size()) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
#endif
}

} // namespace

fs::path PlayerTerminal::defaultLogPath()
{
    // Only an absolute path counts: with XDG_STATE_HOME set to `state`, HOME is tried next.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg == '/') {
        return fs::path(xdg) / "banana-racer" / "log.txt";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return fs::path(home) / ".local" / "state" / "banana-racer" / "log.txt";
    }
    return {};
}

std::unique_ptr<PlayerTerminal> PlayerTerminal::start(const fs::path& logPath, bool verbose)
{
    auto terminal = std::unique_ptr<PlayerTerminal>(new PlayerTerminal);
#ifndef __EMSCRIPTEN__
    if (logPath.empty()) {
        return terminal;
    }
    std::error_code ec;
    fs::create_directories(logPath.parent_path(), ec);
    const int file = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        return terminal;
    }
    if (verbose) {
        // The log on both: the terminal as standard error, the file through the log's sink.
        terminal->fileCopy_ = std::make_unique<platform::LogSink>(
            [file](std::string_view text) { writeLine(file, text); });
        return terminal;
    }
    // Text still buffered belongs to the terminal, so it must leave before descriptor 2 changes.
    std::fflush(stderr);
    // Asking for 3 or higher keeps the duplicate off the standard descriptors, so it can never
    // equal the 2 that means not redirected.
    terminal->savedTerminal_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (terminal->savedTerminal_ < 0 || ::dup2(file, 2) < 0) {
        ::close(file);
        return terminal;
    }
    ::close(file);
    terminalFd() = terminal->savedTerminal_;
    terminal->notices_ = std::make_unique<platform::LogNotices>([](std::string_view text) {
        writeLine(terminalFd(), "banana-racer: " + std::string(text));
    });
#else
    (void)logPath;
    (void)verbose;
#endif
    return terminal;
}

PlayerTerminal::~PlayerTerminal()
{
#ifndef __EMSCRIPTEN__
    if (savedTerminal_ >= 0) {
        // The notices write to the saved descriptor, so they must stop before it is closed.
        notices_.reset();
        std::fflush(stderr);
        ::dup2(savedTerminal_, 2);
        ::close(savedTerminal_);
        terminalFd() = 2;
    }
#endif
}

void PlayerTerminal::say(std::string_view line)
{
    if (terminalFd() != 2) {
        // The log keeps a copy, so the file tells the whole story.
        platform::Log::line(line);
    }
    writeLine(terminalFd(), line);
}

} // namespace app
