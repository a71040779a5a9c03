#pragma once
// Shared fixture: a fresh headless engine per test, a temporary data folder and a captured log.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/log/Debug.h"

namespace Engine::Testing {

class HeadlessTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CapturingLogHandler& log() { return *log_; }
    // Runs frames of dt unscaled seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Runs frames of dt until at least the given seconds have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    const std::string& dataPath() const { return dataPath_; }
    // Puts a text resource in the in-memory overlay.
    void SetResourceText(const std::string& path, const std::string& text);
    // The source tree's root folder.
    static std::string SourceDir();

private:
    std::shared_ptr<CapturingLogHandler> log_;
    std::string dataPath_;
};

// The lines captured, one per line, for failure messages.
std::string Dump(const CapturingLogHandler& log);

} // namespace Engine::Testing
