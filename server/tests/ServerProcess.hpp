#pragma once

#include <array>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace scores::test {

/// banana-racer-scores run as its own process on a free loopback port.
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> args)
    {
        // Defaults first: a flag the test gives again comes later and wins.
        std::vector<std::string> all = {SCORES_BINARY};
        for (const char* flag :
             {"--listen", "127.0.0.1:0", "--quiet", "--address-rate", "1000000", "--address-burst",
              "1000000", "--token-rate", "1000000", "--token-burst", "1000000", "--signin-burst",
              "1000", "--connections-per-address", "10000"}) {
            all.emplace_back(flag);
        }
        all.insert(all.end(), args.begin(), args.end());
        args = std::move(all);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipeEnds[1], STDERR_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        output_ = fdopen(pipeEnds[0], "r");
        // The first line names the port it took.
        std::array<char, 512> line{};
        while (std::fgets(line.data(), line.size(), output_) != nullptr) {
            const std::string text(line.data());
            const auto at = text.find("listening on http");
            if (at != std::string::npos) {
                const auto colon = text.find(':', text.find("127.0.0.1", at));
                port_ = std::stoi(text.substr(colon + 1));
                return;
            }
            startOutput_ += text;
        }
        throw std::runtime_error("the server did not start: " + startOutput_);
    }
    ~ServerProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ != nullptr) {
            std::fclose(output_);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    /// Sends the signal and waits for the process; returns its exit status (-signal if killed).
    int signalAndWait(int signal)
    {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    /// The rest of what it wrote to standard error (after it exited).
    std::string remainingOutput()
    {
        std::string text;
        std::array<char, 512> line{};
        while (std::fgets(line.data(), line.size(), output_) != nullptr) {
            text += line.data();
        }
        return text;
    }

  private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
    std::string startOutput_;
};

} // namespace scores::test
