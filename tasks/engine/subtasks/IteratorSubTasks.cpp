/*
 * Turns one subtask description into a series of subtasks, one per element of a list or character
 * of a text, and runs them. CreateSubTasks walks the named collections in step and fills
 * subTasks_. Both Update methods rebuild that list at the start of a run; one then moves through
 * it in order, the other advances the unfinished routines together. Pause, Resume and Cancel act
 * on what Update leaves behind, currentSubTask_ or subTasks_.
 */
#include "tasks/engine/subtasks/IteratorSubTasks.h"

#include <optional>

#include "tasks/engine/subtasks/SubTaskTypes.h"

namespace Corvane::Tasks {

namespace {

// Walks a list value, or the characters of a text.
class Walker
{
public:
    static std::optional<Walker> Over(const Value& v)
    {
        if (const auto* list = v.AsList()) {
            return Walker(list->items);
        }
        if (const auto* text = v.GetIf<std::string>()) {
            ValueList chars;
            for (char c : *text) {
                chars.emplace_back(std::string(1, c));
            }
            return Walker(std::move(chars));
        }
        return std::nullopt;
    }
    // The index starts at -1, before the first item, so MoveNext must succeed before Current is
    // read. With two items it returns true, true, false, and Current throws from then on.
    bool MoveNext() { return ++index_ < static_cast<long>(items_.size()); }
    const Engine::Reflect::Value& Current() const
    {
        if (index_ < 0 || index_ >= static_cast<long>(items_.size())) {
            throw InvalidOperationException("Enumeration already finished.");
        }
        return items_[static_cast<std::size_t>(index_)];
    }

private:
    explicit Walker(ValueList items) : items_(std::move(items)) {}
    ValueList items_;
    long index_ = -1;
};

// Empty pieces are kept and nothing is trimmed: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty name. The result therefore has at least one element, which lets CreateSubTasks
// call names.front().
std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return out;
        }
        start = comma + 1;
    }
}

} // namespace

void AbstractIteratorSubTask::Bind(Engine::Reflect::ClassBuilder<AbstractIteratorSubTask>& b)
{
    SubTaskTypes::BindLeaf<AbstractSubTask>(b);
}

void ConsecutiveIteratorSubTask::Bind(Engine::Reflect::ClassBuilder<ConsecutiveIteratorSubTask>& b)
{
    SubTaskTypes::BindLeaf<AbstractIteratorSubTask>(b);
}

void ConcurrentIteratorSubTask::Bind(Engine::Reflect::ClassBuilder<ConcurrentIteratorSubTask>& b)
{
    SubTaskTypes::BindLeaf<AbstractIteratorSubTask>(b);
}

Parameter::SubTaskParameters AbstractIteratorSubTask::CreateSubTaskParameters(const ValueMap& parameters)
{
    Parameter::SubTaskParameters map;
    for (const auto& [name, value] : parameters) {
        // A new TaskParameter is made for each name on each call, so setting an element in one
        // subtask's map leaves the other maps unchanged.
        map.Set(name, std::make_shared<Parameter::TaskParameter>(name, value));
    }
    return map;
}

std::shared_ptr<ISubTask> AbstractIteratorSubTask::CreateSubTask(const std::string& subTaskName,
                                                                 Parameter::SubTaskParameters parameters)
{
    TypeHandle type = SubTaskTypes::FindType(subTaskName);
    if (!type) {
        throw ArgumentException("AbstractIteratorSubTask: type " + subTaskName + " not found.");
    }
    return SubTaskTypes::Create(type, std::move(parameters));
}

void AbstractIteratorSubTask::CreateSubTasks()
{
    subTasks_.clear();
    const auto subTaskName = GetParameterValue<std::string>("subTaskName");
    const auto iterators = GetParameterValue<std::string>("iterators");
    const auto parameters = GetParameterValue<ValueMap>("parameters");
    const auto names = SplitAtCommas(iterators);

    std::vector<std::pair<std::string, Walker>> walkers;
    for (const auto& name : names) {
        const auto* entry = parameters.Find(name);
        if (!entry) {
            throw KeyNotFoundException("The given key '" + name + "' was not present in the dictionary.");
        }
        if (auto walker = Walker::Over(*entry)) {
            bool replaced = false;
            for (auto& [n, w] : walkers) {
                if (n == name) {
                    w = *walker;
                    replaced = true;
                }
            }
            if (!replaced) {
                walkers.emplace_back(name, std::move(*walker));
            }
        }
    }
    // The first name decides how many subtasks are made, so it must have a walker. Later names
    // whose value can't be walked are skipped, and each subtask gets that value whole.
    if (walkers.empty() || walkers.front().first != names.front()) {
        throw KeyNotFoundException("The given key '" + names.front() + "' was not present in the dictionary.");
    }
    // The first walker advances in this condition, the others inside the loop. With a = [1, 2] and
    // b = "xyz", iterators "a,b" make two subtasks, (1, x) and (2, y), and z is unused. If b were
    // "x", Current would throw while building the second.
    while (walkers.front().second.MoveNext()) {
        auto map = CreateSubTaskParameters(parameters);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            if (i > 0) {
                walkers[i].second.MoveNext();
            }
            (*map.Find(walkers[i].first))->SetValue(walkers[i].second.Current());
        }
        subTasks_.push_back(CreateSubTask(subTaskName, std::move(map)));
    }
}

Engine::Routine ConsecutiveIteratorSubTask::Update()
{
    CreateSubTasks();
    auto subTasks = subTasks_;
    for (auto& subTask : subTasks) {
        currentSubTask_ = subTask;
        Engine::Routine routine = subTask->Update();
        // Read before the first advance, because that advance can change the answer: a state check
        // turns it false while waiting to retry.
        const bool atOnce = subTask->AtOnce();
        bool more = routine.MoveNext();
        // An AtOnce subtask gets one advance, unless it asks for frames after it (a check waiting to retry).
        if (atOnce && (!more || subTask->AtOnce())) {
            continue;
        }
        // The first advance is already done, so its value is yielded before the routine moves
        // again.
        while (more) {
            co_yield routine.Current();
            more = routine.MoveNext();
        }
    }
}

void ConsecutiveIteratorSubTask::Pause()
{
    if (currentSubTask_) {
        currentSubTask_->Pause();
    }
}

void ConsecutiveIteratorSubTask::Resume()
{
    if (currentSubTask_) {
        currentSubTask_->Resume();
    }
}

void ConsecutiveIteratorSubTask::Cancel()
{
    if (currentSubTask_) {
        currentSubTask_->Cancel();
    }
}

Engine::Routine ConcurrentIteratorSubTask::Update()
{
    CreateSubTasks();
    auto subTasks = subTasks_;
    std::vector<std::shared_ptr<Engine::Routine>> kept;
    std::vector<bool> advancedOnce;
    for (auto& subTask : subTasks) {
        auto routine = std::make_shared<Engine::Routine>(subTask->Update());
        if (subTask->AtOnce()) {
            const bool more = routine->MoveNext();
            if (!more || subTask->AtOnce()) {
                continue;
            }
            // A check waiting for its retry keeps its frames.
            kept.push_back(routine);
            advancedOnce.push_back(true);
            continue;
        }
        kept.push_back(routine);
        advancedOnce.push_back(false);
    }
    for (bool first = true;; first = false) {
        bool any = false;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // These had their first advance above; a second one in this pass would put them a step
            // ahead of the others. They still count as running.
            if (first && advancedOnce[i]) {
                any = true;
                continue;
            }
            // MoveNext stands on the left of || so that it is called even when an earlier routine
            // has set any. The other way round, one busy routine would hold back those after it.
            any = kept[i]->MoveNext() || any;
        }
        if (!any) {
            co_return;
        }
        // One frame serves the whole set; the values the subtasks' routines yield are not passed
        // on. With nothing kept, the routine ends before reaching this.
        co_yield nullptr;
    }
}

void ConcurrentIteratorSubTask::Pause()
{
    for (auto& s : subTasks_) {
        s->Pause();
    }
}

void ConcurrentIteratorSubTask::Resume()
{
    for (auto& s : subTasks_) {
        s->Resume();
    }
}

void ConcurrentIteratorSubTask::Cancel()
{
    for (auto& s : subTasks_) {
        s->Cancel();
    }
}

} // namespace Corvane::Tasks
