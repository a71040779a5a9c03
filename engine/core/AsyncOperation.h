#pragma once
// An engine operation that completes in a later frame.
#include <memory>

#include "engine/core/Event.h"

namespace Engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation>
{
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    void SetProgress(float p) { progress_ = p; }
    // Raised once, in the frame's async phase, when the operation completes.
    Event<AsyncOperation&>& completed() { return completed_; }

    // Engine use: the operation is finished; it reads done in this frame's async phase.
    void Finish();
    // Marks done at once and raises completed (the async phase calls this).
    void CompleteNow();

private:
    bool done_ = false;
    bool finishing_ = false;
    float progress_ = 0.0f;
    Event<AsyncOperation&> completed_;
};

} // namespace Engine
