// devserver --port N --db FILE [--test-mode] [--content DIR] [--quiet]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>

#include "devserver/core/HttpListener.h"
#include "devserver/core/Server.h"
#include "devserver/core/Store.h"

namespace {

void Usage()
{
    std::cerr << "usage: devserver --port N --db FILE [--test-mode] [--content DIR] [--quiet]\n"
                 "  --port N       port on 127.0.0.1 (0 picks a free one)\n"
                 "  --db FILE      SQLite database file (\":memory:\" keeps nothing)\n"
                 "  --test-mode    cheats, test receipts and sign-in tokens, /test/ controls\n"
                 "  --content DIR  content folder (default: the source tree's devserver/content)\n"
                 "  --quiet        no line per request\n";
}

} // namespace

// Exits with 2 for a bad command line, 1 when the server fails with an exception, and 0 after help
// or a normal stop.
int main(int argc, char** argv)
{
    Devserver::ServerOptions options;
    // Emptied so that the check after the loop can tell whether --db was given.
    options.databasePath.clear();
    // -1 means no port was given, as 0 is a valid choice.
    int port = -1;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "devserver: " << arg << " needs a value\n";
                std::exit(2);
            }
            // Advances the loop's own index, so the value is not read again as an option.
            return argv[++i];
        };
        if (arg == "--port") {
            std::string text = value();
            char* end = nullptr;
            long number = std::strtol(text.c_str(), &end, 10);
            // "80x" stops at the x and is refused. Empty text needs its own test, because there
            // the end pointer already stands at the terminator. A number too large for long comes
            // back as its limit and fails the range check.
            if (text.empty() || *end != '\0' || number < 0 || number > 65535) {
                std::cerr << "devserver: bad port \"" << text << "\"\n";
                return 2;
            }
            port = (int)number;
        } else if (arg == "--db") {
            options.databasePath = value();
        } else if (arg == "--content") {
            options.contentFolder = value();
        } else if (arg == "--test-mode") {
            options.testMode = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "devserver: unknown option " << arg << "\n";
            Usage();
            return 2;
        }
    }
    if (port < 0 || options.databasePath.empty()) {
        Usage();
        return 2;
    }
    // Static, so the lambda can use it without capturing it; the lock keeps lines logged at the
    // same time from mixing.
    static std::mutex logMutex;
    if (!quiet)
        options.log = [](const std::string& line) {
            std::lock_guard lock(logMutex);
            std::cerr << line << '\n';
        };

    // SIGINT and SIGTERM are taken by a thread that stops the listener cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask, so it is set before the server and listener exist. Blocked signals
    // stay pending until sigwait takes them, instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // StoreError derives from std::exception, so its handler has to stand first.
    try {
        // Declared before the listener that refers to it, and so destroyed after it.
        Devserver::Server server(options);
        Devserver::HttpListener listener(server);
        int bound = listener.Bind(port);
        // Prints the port actually bound, which differs from the requested one when that was 0.
        // std::endl flushes, so a program reading this output through a pipe sees the line at
        // once.
        std::cout << "devserver listening on http://127.0.0.1:" << bound << "/"
                  << (options.testMode ? " (test mode)" : "") << std::endl;
        std::thread watcher([&] {
            int received = 0;
            sigwait(&signals, &received);
            while (!listener.IsRunning())
                std::this_thread::yield();
            listener.Stop();
        });
        listener.Run();
        // Wake the watcher if the listener stopped on its own.
        pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
    } catch (const Devserver::StoreError& error) {
        // The standalone server never touches a database it cannot read.
        std::cerr << "devserver: " << error.what() << (error.Corrupt() ? "; the file was left as it is" : "") << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "devserver: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
