#pragma once
// The game server running inside another program, on a loopback port, on its own thread.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "devserver/core/Server.h"

namespace Devserver {

class HttpListener;

class EmbeddedServer
{
public:
    // Loads the content, opens the store and starts listening on 127.0.0.1 (port 0 picks a free one).
    // A database file that is not a database is set aside (numbered, never overwritten) and a new one
    // started, so the game still starts; SetAside() names the kept file. Throws ContentError,
    // StoreError or std::runtime_error when it cannot start.
    explicit EmbeddedServer(ServerOptions options, int port = 0);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string Url() const;
    Server& Core() { return *server_; }
    // Where an unreadable database file was moved at start, or empty.
    const std::string& SetAside() const { return setAside_; }
    // Moves the file (and its journal files) to the first free "<file>.corrupt.N"; returns that name.
    static std::string SetAsideDatabase(const std::string& path);
    // Stops listening and waits for the thread; also done by the destructor.
    void Stop();

private:
    static std::unique_ptr<Server> OpenServer(ServerOptions options, std::string& setAside);

    std::string setAside_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<HttpListener> listener_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> finished_{false};
};

} // namespace Devserver
