/*
 * Carries the outcome of a local check as a shared immutable object. Ok() hands out the same
 * passing instance each time, while Reject() makes a new one with its cause.
 */
#pragma once
// The result of a command's local rule check.
#include <memory>

#include "player/model/RejectCause.h"

namespace Game::Api::Commands {

class Validation
{
public:
    explicit Validation(RejectCause cause) : success(false), cause(cause) {}
    // The one shared passing check.
    static const std::shared_ptr<const Validation>& Ok();

    bool Success() const { return success; }
    RejectCause Cause() const { return cause; }

private:
    // The cause is only a filler here; read Cause() only when Success() is false.
    Validation() : success(true), cause(RejectCause::NotAllowed) {}
    bool success;
    RejectCause cause;
};

using ValidationPtr = std::shared_ptr<const Validation>;

inline const ValidationPtr& Validation::Ok()
{
    // Built with new because std::make_shared cannot reach the private constructor.
    static const ValidationPtr ok(new Validation());
    return ok;
}

inline ValidationPtr Reject(RejectCause cause)
{
    return std::make_shared<const Validation>(cause);
}

} // namespace Game::Api::Commands
