/*
 * Answers web requests from a handler function during the frame's input phase. Start records a
 * request's data and queues it; Pump offers it to the handler once and completes it with the
 * answer, or keeps it queued until it is aborted or times out.
 */
#include "engine/net/InProcessTransport.h"

#include <algorithm>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace Engine {

InProcessTransport::InProcessTransport(Handler handler) : handler_(std::move(handler))
{
    hook_ = Application::AddFrameHook(FramePhase::Input, [this] { Pump(); });
}

InProcessTransport::~InProcessTransport()
{
    Application::RemoveFrameHook(FramePhase::Input, hook_);
}

void InProcessTransport::Start(std::shared_ptr<WebRequest> request)
{
    // The copy is taken before the next line moves request away.
    sent_.push_back(request->data());
    pending_.push_back({std::move(request), Time::realtimeSinceStartupAsDouble(), false});
}

void InProcessTransport::Cancel(WebRequest& request)
{
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.request.get() == &request; }),
        pending_.end());
}

void InProcessTransport::Pump()
{
    // Requests started while answering wait for the next pump.
    auto batch = std::move(pending_);
    // A moved-from vector has no promised content, so it is emptied before a handler can add to
    // it.
    pending_.clear();
    std::vector<Pending> keep;
    double now = Time::realtimeSinceStartupAsDouble();
    for (auto& p : batch) {
        // A request aborted during this pump sits in the batch, where Cancel cannot find it; this
        // test drops it.
        if (p.request->isDone())
            continue;
        if (!p.asked) {
            p.asked = true;
            std::optional<WebResponseData> answer;
            try {
                answer = handler_ ? handler_(p.request->data()) : std::nullopt;
            } catch (const std::exception& e) {
                answer = WebResponseData{0, {}, {}, std::string("Transport failure: ") + e.what()};
            }
            // The same largest answer as over the network.
            if (answer && answer->body.size() > MaxResponseBytes())
                answer = WebResponseData{
                    0, {}, {}, "the answer is larger than " + std::to_string(MaxResponseBytes()) + " bytes"};
            if (answer) {
                p.request->Complete(std::move(*answer));
                continue;
            }
        }
        int timeout = p.request->timeout();
        // With a timeout of 5 seconds and a start at 10, the request fails at the first pump past
        // 15. Zero means no limit.
        if (timeout > 0 && now - p.startTime > timeout) {
            p.request->Complete({0, {}, {}, "Request timeout"});
            continue;
        }
        keep.push_back(std::move(p));
    }
    // Older requests go ahead of those added during the pump, which keeps the order sent.
    keep.insert(keep.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_ = std::move(keep);
}

} // namespace Engine
