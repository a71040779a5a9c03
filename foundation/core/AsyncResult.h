/*
 * Carries one outcome from a producer to whoever waits for it. The producer calls FillData or
 * SetError, and a waiting routine polls IsDone through keepWaiting. The two wrappers hold a source
 * and do their work inside IsDone, so they advance only when polled. Data, ErrorCode, ErrorMessage
 * and Progress read stored state without polling, so ask IsDone, Success or Failed first on a
 * wrapper.
 */
#pragma once
// The awaitable result of asynchronous work: the first completion wins.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"

namespace Corvane::Utils {
// The empty record for operations without result data.
struct Void
{
    friend bool operator==(const Void&, const Void&) { return true; }
};
} // namespace Corvane::Utils

namespace Game::Utils {

// A request handler's decision after a failed attempt.
enum class FlowDirective
{
    Retry = 0,
    Abort = 1,
};

template <typename T> class AsyncResult : public Engine::CustomYieldInstruction
{
public:
    AsyncResult() = default;
    explicit AsyncResult(std::function<float()> getProgress) : getProgress_(std::move(getProgress)) {}
    // Completed at once with data.
    static std::shared_ptr<AsyncResult> WithData(T data)
    {
        auto r = std::make_shared<AsyncResult>();
        r->FillData(std::move(data));
        return r;
    }
    // Failed at once.
    static std::shared_ptr<AsyncResult> WithError(std::string errorCode, std::string errorMessage)
    {
        auto r = std::make_shared<AsyncResult>();
        r->SetError(std::move(errorCode), std::move(errorMessage));
        return r;
    }

    void FillData(T data)
    {
        // A later completion is dropped silently: after SetError, a late FillData leaves the error
        // in place.
        if (done_)
            return;
        done_ = true;
        // This virtual call runs with done_ already set but before the new data is stored, so an
        // override must not read Data() here.
        SetSuccess(true);
        data_ = std::move(data);
        errorCode_.clear();
        errorMessage_.clear();
    }
    void SetError(std::string errorCode, std::string errorMessage)
    {
        if (done_)
            return;
        done_ = true;
        SetSuccess(false);
        // Data() stays readable after a failure and returns a default value, which requires T to
        // be default-constructible.
        data_ = T{};
        errorCode_ = std::move(errorCode);
        errorMessage_ = std::move(errorMessage);
    }

    virtual bool IsDone() { return done_; }
    bool keepWaiting() override { return !IsDone(); }
    virtual bool Success() { return success_; }
    virtual void SetSuccess(bool success) { success_ = success; }
    // IsDone is asked first, which brings a wrapper up to date before its success flag is read.
    bool Failed() { return IsDone() && !Success(); }
    float Progress() const
    {
        // A finished result reports 1 even if it failed. The wrappers pass no progress function,
        // so they report 0 until a poll completes them.
        if (done_)
            return 1.0f;
        return getProgress_ ? getProgress_() : 0.0f;
    }

    const T& Data() const { return data_; }
    const std::string& ErrorCode() const { return errorCode_; }
    const std::string& ErrorMessage() const { return errorMessage_; }

protected:
    bool done_ = false;
    bool success_ = false;
    T data_{};
    std::string errorCode_;
    std::string errorMessage_;
    std::function<float()> getProgress_;
};

template <typename T> using AsyncResultPtr = std::shared_ptr<AsyncResult<T>>;

// Maps a source's data once the source is seen done; a throwing mapper gives "exception".
template <typename S, typename T> class MapAsyncResultWrapper : public AsyncResult<T>
{
public:
    MapAsyncResultWrapper(std::shared_ptr<AsyncResult<S>> source, std::function<T(const S&)> mapper)
        : source_(std::move(source)), mapper_(std::move(mapper))
    {}
    bool IsDone() override
    {
        // Testing done_ first means the mapper runs at most once, however often the result is
        // polled.
        if (!this->done_ && source_->IsDone()) {
            if (source_->Success()) {
                try {
                    // The mapper runs before FillData is entered, so done_ is still false if it
                    // throws and SetError can take effect. An empty mapper throws
                    // std::bad_function_call and ends up as the same error.
                    this->FillData(mapper_(source_->Data()));
                } catch (const std::exception& e) {
                    this->SetError("exception", e.what());
                } catch (...) {
                    this->SetError("exception", "unknown exception");
                }
            } else {
                this->SetError(source_->ErrorCode(), source_->ErrorMessage());
            }
        }
        return this->done_;
    }
    // Polling here lets a caller ask for success directly; the stored flag alone would still be
    // false although the source had finished.
    bool Success() override { return IsDone() && AsyncResult<T>::Success(); }

private:
    std::shared_ptr<AsyncResult<S>> source_;
    std::function<T(const S&)> mapper_;
};

// Fails with "timeout" when polled after the time-out (real-time clock) before the source is done.
template <typename T> class TimeAsyncResultWrapper : public AsyncResult<T>
{
public:
    TimeAsyncResultWrapper(std::shared_ptr<AsyncResult<T>> source, double timeoutSeconds)
        : source_(std::move(source)),
          endTime_(static_cast<float>(Engine::Time::realtimeSinceStartupAsDouble() + timeoutSeconds))
    {}
    bool IsDone() override
    {
        if (!this->done_) {
            // The source is checked before the clock, so a source that finished is accepted even
            // when the first poll comes after the deadline.
            if (source_->IsDone()) {
                if (source_->Success())
                    this->FillData(source_->Data());
                else
                    this->SetError(source_->ErrorCode(), source_->ErrorMessage());
            } else if (Engine::Time::realtimeSinceStartup() > endTime_) {
                // The source is not told to stop; its later outcome is simply no longer looked at.
                this->SetError("timeout", "Operation timed out");
            }
        }
        return this->done_;
    }
    bool Success() override { return IsDone() && AsyncResult<T>::Success(); }
    float endTime() const { return endTime_; }

private:
    std::shared_ptr<AsyncResult<T>> source_;
    float endTime_;
};

} // namespace Game::Utils
