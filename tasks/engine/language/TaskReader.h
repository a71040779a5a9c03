#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Arena.h"
#include "tasks/engine/language/TaskTokenizer.h"
#include "tasks/engine/runtime/TaskDefinitions.h"
#include "tasks/engine/subtasks/mappers/TypeResolverMapper.h"

namespace Corvane::Tasks::Settings::Parsers {

// Reads a task-definition text (and the texts it includes) into task definitions, by recursive descent.
class TaskReader
{
public:
    static constexpr const char* KEYWORD_TYPEDEF = "typedef";
    static constexpr const char* KEYWORD_TASK = "task";
    static constexpr const char* KEYWORD_INCLUDE = "include";
    static constexpr const char* KEYWORD_OVERRIDE = "override";
    static constexpr const char* KEYWORD_GROUP = "group";
    static constexpr const char* KEYWORD_PARAMS = "params";
    static constexpr const char* KEYWORD_REQUIRED = "required";
    static constexpr const char* KEYWORD_IF = "if";
    static constexpr const char* KEYWORD_NOT = "not";
    static constexpr const char* KEYWORD_TRUE = "true";
    static constexpr const char* KEYWORD_FALSE = "false";

    // filename is the name errors show for the main text.
    TaskReader(std::string text, std::string filename);

    // Reads everything; throws TaskParseException at the first error. The value mapper's errors keep
    // their message unchanged, with the position of the value in the exception's fields.
    std::vector<std::shared_ptr<Model::Definitions::TaskDefinition>> Parse();

    // The class name an alias stands for, or id itself.
    std::string GetFullTaskName(const std::string& id) const;
    static bool TryGetAsBoolean(const std::string& value, bool& result);

    int LineNumber() const { return tokenizer_.LastTokenLine(); }
    int ColNumber() const { return tokenizer_.LastTokenCol(); }

private:
    using TaskDefinitionPtr = std::shared_ptr<Model::Definitions::TaskDefinition>;
    using SubTaskDefinitionPtr = std::shared_ptr<Model::Definitions::AbstractSubTaskDefinition>;

    void ParseTypedef();
    TaskDefinitionPtr ParseTask();
    void ParseInclude();
    void ProcessIncludedFile(const std::string& filename);
    std::shared_ptr<Model::Definitions::TaskParameterListDefinition> ParseParams();
    // A declaration after its type: its name, with its value (none when not given) and whether it is required.
    std::string ParseParam(Value& val, bool& required);
    std::shared_ptr<Model::Definitions::SubTaskGroupDefinition> ParseGroup();
    TypeHandle GetGroupType(std::string_view typeName) const;
    SubTaskDefinitionPtr ParseSubTask();
    // One "name: value" argument; a parameter name as value is a reference to it.
    using ParameterPtr = std::shared_ptr<Model::Definitions::AbstractTaskParameterDefinition>;
    ParameterPtr ParseArgument();
    Value ParseValue();

    const TaskToken& Next() { return tokenizer_.GetNext(); }
    const TaskToken& Current() const { return tokenizer_.LastToken(); }
    [[noreturn]] void Fail(const std::string& reason) const;

    // The definitions of a reading are made in one arena; each keeps it while it lives.
    template <typename T, typename... Args> std::shared_ptr<T> Make(Args&&... args)
    {
        return std::allocate_shared<T>(*allocator_, std::forward<Args>(args)...);
    }

    TaskTokenizer tokenizer_;
    // The arena, held while the reader lives, and its allocator; the lists inside definitions use the arena too.
    Engine::ArenaRef arena_;
    std::optional<Engine::ArenaAllocator<std::byte>> allocator_;
    std::unordered_map<std::string, std::string> aliases_;
    // Subtask classes as written, resolved once: the class name, its type (null when unknown) and whether it
    // is a debug-only one. Emptied when an alias is added.
    struct SubTaskClass
    {
        std::string fullName;
        TypeHandle type = nullptr;
        bool debugOnly = false;
    };
    std::unordered_map<std::string, SubTaskClass> subTaskClasses_;
    const SubTaskClass& ResolveSubTaskClass(const std::string& written);
    // The value converter of each parameter type, found once per reading.
    using TypeMapper = Corvane::Tasks::Settings::Mappers::Resolver::TypeResolverMapper;
    const TypeMapper::Resolved& ResolveType(TypeMapper& mapper, const std::string& type);
    std::unordered_map<std::string, TypeMapper::Resolved> resolvedTypes_;
    const TypeMapper* resolvedFor_ = nullptr;
    // The value converter and whether this is a debug build, taken once per reading.
    TypeMapper* mapper_ = nullptr;
    bool debugBuild_ = false;
    // The group classes, found on first use.
    mutable TypeHandle consecutiveType_ = nullptr;
    mutable TypeHandle concurrentType_ = nullptr;
    // The declared parameters of the task being read.
    std::vector<std::shared_ptr<Model::Definitions::TaskParameterDefinition>> paramScratch_;
    // The children of the groups being read, innermost last.
    Model::Definitions::SubTaskDefinitionList childScratch_;
    // The arguments of the subtask being read.
    Model::Definitions::ParameterDefinitionList argumentScratch_;
    // Set when a task ended at its group's brace: a parameter block may not follow.
    bool taskEndedAtGroup_ = false;
    // Where the parameter being read has its value (its type when it has none), for conversion errors.
    int valueLine_ = 0;
    int valueCol_ = 0;
    // The include chain of that text; its last name is the file's.
    std::shared_ptr<const std::vector<std::string>> valueChain_;
    // Takes the last token's chain, shared, when it is another one.
    void KeepValueChain()
    {
        if (valueChain_ != tokenizer_.LastTokenChain())
            valueChain_ = tokenizer_.LastTokenChain();
    }
};

} // namespace Corvane::Tasks::Settings::Parsers
