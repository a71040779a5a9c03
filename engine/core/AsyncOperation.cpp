/*
 * Completes an operation in two steps: Finish queues it with the World once, and CompleteNow marks
 * it done before raising completed.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/World.h"

namespace Engine {

void AsyncOperation::Finish()
{
    if (done_ || finishing_)
        return;
    finishing_ = true;
    World::Get().QueueFinished(shared_from_this());
}

void AsyncOperation::CompleteNow()
{
    if (done_)
        return;
    done_ = true;
    finishing_ = false;
    completed_.Invoke(*this);
}

} // namespace Engine
