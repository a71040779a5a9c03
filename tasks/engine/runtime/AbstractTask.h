#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "tasks/engine/runtime/ITask.h"
#include "tasks/engine/runtime/TaskStatus.h"

namespace Corvane::Tasks {

// The life of one run: status and its transitions, end handlers, tags and resources.
// Tasks are always owned by a shared pointer.
class AbstractTask : public ITask, public std::enable_shared_from_this<AbstractTask>
{
public:
    AbstractTask();

    void Start(TaskHandler onSuccess, TaskHandler onCanceled, TaskHandler onSkipped, TaskHandler onError) override;
    void Cancel() override;
    void Skip() override;
    void Pause() override;
    void Resume() override;
    void Fail(const std::string& message) override;
    // Ends a running task as Succeeded; InvalidOperationException when it is not running.
    virtual void Success();

    const std::shared_ptr<TaskStatus>& GetStatus() const override;
    const std::set<std::string>& Tags() const override { return tags_; }
    std::set<std::string>& Tags() { return tags_; }
    const std::set<std::string>& Resources() const override { return resources_; }
    void Require(const std::string& resource) override { resources_.insert(resource); }
    const Tasks::Value& Id() const override { return id_; }
    void SetId(Tasks::Value id) override { id_ = std::move(id); }
    std::string ToString() const override;

    TaskHandler OnSuccess, OnError, OnCanceled, OnSkipped;

    // The number the next status gets.
    static std::int32_t NextStatusNumber() { return count; }

protected:
    // A new status of this task with the next number.
    void SetupStatus();
    ITaskPtr Self();

private:
    inline static std::int32_t count = 0;
    std::shared_ptr<TaskStatus> status_;
    std::set<std::string> tags_;
    std::set<std::string> resources_;
    Tasks::Value id_;
};

} // namespace Corvane::Tasks
