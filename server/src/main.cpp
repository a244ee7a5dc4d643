// banana-racer-scores: the online score server of Banana Racer.
#include "scores/ScoreServer.hpp"
#include "scores/ScoreStore.hpp"
#include "scores/ServerConfig.hpp"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

int main(int argc, char** argv)
{
    scores::ServerConfig config;
    try {
        const auto parsed =
            scores::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (std::holds_alternative<scores::HelpRequest>(parsed)) {
            std::cout << scores::usage();
            return 0;
        }
        config = std::get<scores::ServerConfig>(parsed);
    } catch (const std::invalid_argument& e) {
        std::cerr << "banana-racer-scores: " << e.what() << '\n' << scores::usage();
        return 2;
    }

    // The termination signals are taken by one waiting thread, not by a handler, so stopping
    // may lock and join: every thread made from here on inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Every open connection is a descriptor: take all the system allows this process, so that
    // --max-connections rather than the usual 1,024 is what bounds them.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    try {
        const auto store = scores::openStore(config);
        scores::ScoreServer server(config, *store, std::cerr);
        const int port = server.bind();
        std::cerr << "banana-racer-scores: listening on "
                  << (config.cert.empty() ? "http" : "https") << "://" << config.host << ":" << port
                  << " with "
                  << (scores::isPostgresUrl(config.db) ? "PostgreSQL" : "SQLite " + config.db)
                  << std::endl;
        if (server.metricsPort() != 0) {
            std::cerr << "banana-racer-scores: metrics on http://" << config.metricsHost << ":"
                      << server.metricsPort() << "/metrics" << std::endl;
        }
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            std::cerr << "banana-racer-scores: stopping, answering the requests in flight"
                      << std::endl;
            server.stop();
        });
        server.run();
        // run() also returns when listening fails; wake the waiter so it can be joined.
        kill(getpid(), SIGTERM);
        waiter.join();
        std::cerr << "banana-racer-scores: stopped" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "banana-racer-scores: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
