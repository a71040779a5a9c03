/*
 * Runs a Server behind an HttpListener on a separate thread. The constructor opens the server,
 * binds the port, starts the thread and returns once the listener runs. If the store reports a
 * corrupt database file, the file is renamed and opening is tried once more. Stop ends the
 * listener first, then joins the thread.
 */
#include "devserver/core/EmbeddedServer.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "devserver/core/HttpListener.h"

namespace Devserver {

std::string EmbeddedServer::SetAsideDatabase(const std::string& path)
{
    namespace fs = std::filesystem;
    for (int n = 1;; ++n) {
        std::string aside = path + ".corrupt." + std::to_string(n);
        std::error_code ec;
        // A number is taken if any of the three names exists, so a leftover "-wal" file alone
        // moves the search on to the next number.
        if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec) || fs::exists(aside + "-shm", ec))
            continue;
        fs::rename(path, aside, ec);
        if (ec)
            throw StoreError("cannot set the database " + path + " aside: " + ec.message());
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(path + suffix, ec))
                fs::rename(path + suffix, aside + suffix, ec);
        return aside;
    }
}

std::unique_ptr<Server> EmbeddedServer::OpenServer(ServerOptions options, std::string& setAside)
{
    try {
        // Passes a copy, because the retry below still needs the options.
        return std::make_unique<Server>(options);
    } catch (const StoreError& error) {
        // An in-memory database has no file to move, so its errors are passed on, as are those
        // that do not report corruption.
        if (!error.Corrupt() || options.databasePath == ":memory:")
            throw;
        setAside = SetAsideDatabase(options.databasePath);
        if (options.log)
            options.log("The database " + options.databasePath + " cannot be read (" + error.what() +
                        "); it was kept as " + setAside + " and a new one was started");
        return std::make_unique<Server>(std::move(options));
    }
}

EmbeddedServer::EmbeddedServer(ServerOptions options, int port)
    : server_(OpenServer(std::move(options), setAside_)), listener_(std::make_unique<HttpListener>(*server_))
{
    port_ = listener_->Bind(port);
    thread_ = std::thread([this] {
        listener_->Run();
        finished_ = true;
    });
    // Stop() is only safe once the listener runs, so wait for it here.
    while (!listener_->IsRunning()) {
        if (finished_) {
            // A throwing constructor skips the destructor, and destroying a joinable std::thread
            // terminates the program, so the join must come first.
            thread_.join();
            throw std::runtime_error("the embedded server could not start listening");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

EmbeddedServer::~EmbeddedServer()
{
    Stop();
}

std::string EmbeddedServer::Url() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void EmbeddedServer::Stop()
{
    if (listener_)
        listener_->Stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace Devserver
