// A process whose installed transport was first looked up before the engine's state existed, so the
// holder of the transport outlives that state. It must still exit cleanly (run under the sanitizers).
#include <cstdio>
#include <memory>

#include "engine/core/Application.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/WebTransport.h"

int main(int argc, char**)
{
    // Looked up first: the transport's holder is made before the engine's state.
    Engine::WebTransport::SetCurrent(nullptr);
    Engine::WebTransport::SetCurrent(std::make_shared<Engine::InProcessTransport>(
        [](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> { return std::nullopt; }));
    Engine::Application::Tick(1.0f / 60.0f);
    // With an argument the program tears down as the game does: transports before the engine.
    if (argc > 1)
        Engine::WebTransport::ReleaseAll();
    std::puts("exit");
    return 0;
}
