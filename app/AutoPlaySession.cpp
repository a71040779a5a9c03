// The session's driver: its steps one after another, each logged with its outcome and time, the pictures
// and the finish. The steps themselves are in AutoPlaySteps.cpp.
#include "app/AutoPlaySession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/AutoPlayWaits.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "services/debug/CheatTool.h"

namespace Game::Program {

namespace {

using Clock = std::chrono::steady_clock;
// The longest a step may take (the longest takes under 40 s on a loaded machine).
constexpr double kStepLimitSeconds = 150;

} // namespace

namespace {

// The names keep the order of the steps, so the name at index i belongs to the step at index i.
// Run reads both lists with one index and depends on this.
std::vector<std::string> NamesOf(const auto& steps)
{
    std::vector<std::string> out;
    for (const auto& step : steps)
        out.push_back(step.name);
    return out;
}

} // namespace

// The list is built on the first call and kept for the life of the program, so the reference
// handed out stays valid after the session is gone.
const std::vector<std::string>& AutoPlaySession::StepNames()
{
    static const std::vector<std::string> names = NamesOf(Steps());
    return names;
}

const std::vector<std::string>& AutoPlaySession::PlayerStepNames()
{
    static const std::vector<std::string> names = NamesOf(PlayerSteps());
    return names;
}

AutoPlaySession::AutoPlaySession(Context c) : context(std::move(c)) {}

// The time scale is global to the engine. A session destroyed in the middle of a sped-up step
// would otherwise leave the game running fast.
AutoPlaySession::~AutoPlaySession()
{
    Engine::Time::SetTimeScale(1.0f);
}

// Each call resumes the routine up to its next yield, so a whole scenario is spread over many
// frames. The routine is created on the first call and not in the constructor. Once finished is
// set, later calls return at once.
void AutoPlaySession::Tick()
{
    if (finished)
        return;
    if (!started) {
        started = true;
        routine = Run();
    }
    try {
        // An exception thrown inside a step comes out here. It counts as a failure and ends the
        // session, so the remaining steps and the closing summary line of Run are not reached.
        if (!routine.MoveNext())
            finished = true;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Autoplay stopped by an exception: ") + e.what());
        ++failures;
        finished = true;
    }
    // This also covers the end by exception, where the reset in Run after each step is skipped.
    if (finished)
        Engine::Time::SetTimeScale(1.0f);
}

double AutoPlaySession::Elapsed() const
{
    return std::chrono::duration<double>(Clock::now() - stepStart).count();
}

// This only records the outcome and does not end the step: the caller has to co_return itself. The
// last call of NotAvailable or Fail before the step ends decides how the step is counted and which
// reason is logged.
void AutoPlaySession::NotAvailable(const std::string& why)
{
    outcome = Outcome::NotAvailable;
    reason = why;
}

void AutoPlaySession::Fail(const std::string& why)
{
    outcome = Outcome::Failed;
    reason = why;
}

void AutoPlaySession::Shot(const std::string& name)
{
    // A name is used once per session. It is noted before the picture is attempted, so a picture
    // that could not be written is not tried again.
    if (context.screenshotDir.empty() || std::find(shotsTaken.begin(), shotsTaken.end(), name) != shotsTaken.end())
        return;
    shotsTaken.push_back(name);
    if (!context.screenshot) {
        Engine::Debug::Log("Autoplay screenshot " + name + ": not available (nothing is drawn without OpenGL)");
        return;
    }
    // With the error code, a directory that cannot be created throws nothing; an exception here
    // would stop the whole session in Tick.
    std::error_code ec;
    std::filesystem::create_directories(context.screenshotDir, ec);
    const std::string file = (std::filesystem::path(context.screenshotDir) / (name + ".png")).string();
    if (context.screenshot(file))
        Engine::Debug::Log("Autoplay screenshot " + name + ": " + file);
}

Engine::Routine AutoPlaySession::Run()
{
    if (!Engine::Application::isDebugBuild()) {
        Engine::Debug::LogError("Automated play acts only in debug builds");
        ++failures;
        co_return;
    }
    // The task data's automation steps act from now on; the player's session plays without them.
    if (!context.playerInput)
        Services::CheatTool::Instance().SetAutoTutorial(true);
    const auto& steps = context.playerInput ? PlayerSteps() : Steps();
    const auto& names = context.playerInput ? PlayerStepNames() : StepNames();
    const auto sessionStart = Clock::now();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string& name = names[i];
        Engine::Debug::Log("Autoplay step " + std::to_string(i + 1) + "/" + std::to_string(steps.size()) + ": " + name);
        // A step that calls neither Fail nor NotAvailable therefore counts as done.
        outcome = Outcome::Done;
        reason.clear();
        stepStart = Clock::now();
        {
            // A step's own waits end in their time; this ends one stuck where none of them looks.
            const Deadline limit(kStepLimitSeconds);
            // The inner block destroys the step's routine and its locals before the outcome is
            // counted, also when the limit cut it off halfway.
            Engine::Routine step = (this->*steps[i].run)();
            while (step.MoveNext()) {
                if (limit.Passed()) {
                    Fail("still running after " + std::to_string(static_cast<int>(kStepLimitSeconds)) + " s");
                    break;
                }
                co_yield nullptr;
            }
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f s", Elapsed());
        switch (outcome) {
        case Outcome::Done:
            ++done;
            Engine::Debug::Log("Autoplay step " + name + ": done (" + seconds + ")");
            break;
        case Outcome::NotAvailable:
            ++skipped;
            Engine::Debug::Log("Autoplay step " + name + ": not available (" + reason + ")");
            break;
        case Outcome::Failed:
            ++failures;
            Engine::Debug::LogError("Autoplay step " + name + ": failed (" + reason + ")");
            break;
        }
        // A step may end while it has the clock sped up, for example by failing during a win
        // played at 4.
        Engine::Time::SetTimeScale(1.0f);
        // A step that failed leaves the game where the next steps cannot start from; the comparison still runs.
        if (outcome == Outcome::Failed && i + 1 < steps.size()) {
            // With 18 steps and a failure at index 4, indices 5 to 16 are counted as skipped, i
            // becomes 16, and the loop's increment leads to index 17, the last step. A failure at
            // index 16 skips nothing and goes on to 17.
            for (std::size_t j = i + 1; j + 1 < steps.size(); ++j) {
                ++skipped;
                Engine::Debug::Log("Autoplay step " + names[j] + ": not available (an earlier step failed)");
            }
            i = steps.size() - 2;
        }
    }
    char total[32];
    std::snprintf(total, sizeof total, "%.1f s", std::chrono::duration<double>(Clock::now() - sessionStart).count());
    Engine::Debug::Log("Autoplay finished: " + std::to_string(done) + " steps done, " + std::to_string(skipped) +
                       " not available, " + std::to_string(failures) + " failed, in " + total);
}

} // namespace Game::Program
