#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tasks/engine/runtime/ValueKinds.h"
#include "tasks/engine/subtasks/mappers/IMapper.h"

namespace Corvane::Tasks::Settings::Parsers::Mappers {

// Ease names to ease kinds, exact and case-sensitive.
class EasingResolverMapper : public Settings::Mappers::Resolver::ITypeResolverMapper
{
public:
    EasingResolverMapper();
    std::string TypeName() const override { return "EaseFunction"; }
    std::string Type() const override { return ValueKinds::Ease; }
    Tasks::Value Map(const std::string& typeSource, const std::optional<std::string>& value) override;
    const std::unordered_map<std::string, EaseFunction>& Easing() const { return easing_; }

private:
    std::unordered_map<std::string, EaseFunction> easing_;
};

} // namespace Corvane::Tasks::Settings::Parsers::Mappers

namespace Corvane::Tasks::Settings::Mappers::Resolver {

using Parsers::Mappers::ITextMapper;

// Any kind the engine registry knows by name (the built-in kinds by their short names, every registered
// type by its full name), else "Type X not found.".
class DefaultResolverMapper : public ITypeResolverMapper
{
public:
    std::string TypeName() const override { return "default"; }
    std::string Type() const override { return ValueKinds::Object; }
    Tasks::Value Map(const std::string& typeSource, const std::optional<std::string>& value) override;
    // Integers, floats and texts of their own kind without their text.
    Tasks::Value MapValue(const std::string& typeSource, const Tasks::Value& value) override;
    // The same with the registered kind typeSource names already found (null when it names none).
    Tasks::Value MapValue(const Engine::Reflect::TypeInfo* type, const std::string& typeSource,
                          const Tasks::Value& value);
};

class Vector3ResolverMapper : public ITypeResolverMapper
{
public:
    std::string TypeName() const override { return "Vector3"; }
    std::string Type() const override { return ValueKinds::Vector3; }
    Tasks::Value Map(const std::string& typeSource, const std::optional<std::string>& value) override;
};

class QuaternionResolverMapper : public ITypeResolverMapper
{
public:
    std::string TypeName() const override { return "Quaternion"; }
    std::string Type() const override { return ValueKinds::Quaternion; }
    Tasks::Value Map(const std::string& typeSource, const std::optional<std::string>& value) override;
};

class ColorResolverMapper : public ITypeResolverMapper
{
public:
    std::string TypeName() const override { return "Color"; }
    std::string Type() const override { return ValueKinds::Color; }
    Tasks::Value Map(const std::string& typeSource, const std::optional<std::string>& value) override;
};

class BooleanResolverMapper : public ITypeResolverMapper
{
public:
    std::string TypeName() const override { return "bool"; }
    std::string Type() const override { return ValueKinds::Bool; }
    Tasks::Value Map(const std::string& typeSource, const std::optional<std::string>& value) override;
    Tasks::Value MapValue(const std::string& typeSource, const Tasks::Value& value) override;
};

// The converter registry: picks the converter registered under a type name, else the default one.
class TypeResolverMapper : public ITextMapper
{
public:
    TypeResolverMapper();
    virtual std::vector<std::shared_ptr<ITypeResolverMapper>> GetTypeMappers();
    Tasks::Value Map(const std::string& typeSource, const std::optional<std::string>& value) override;
    // A value read from a task file, as Map converts its MapperText.
    Tasks::Value MapValue(const std::string& typeSource, const Tasks::Value& value);
    // A type name's converter and, for the default one, the kind it names: found once by a reader that
    // converts many values of few types, then passed to MapValue with the same name.
    struct Resolved
    {
        ITypeResolverMapper* converter = nullptr;
        const Engine::Reflect::TypeInfo* type = nullptr;
    };
    Resolved Resolve(const std::string& typeSource) const;
    Tasks::Value MapValue(const Resolved& resolved, const std::string& typeSource, const Tasks::Value& value);
    ITypeResolverMapper& GetTypeMapper(const std::string& typeSource) const;
    const std::shared_ptr<DefaultResolverMapper>& DefaultTypeMapper() const { return default_; }

private:
    void Setup();
    std::shared_ptr<DefaultResolverMapper> default_;
    std::unordered_map<std::string, std::shared_ptr<ITypeResolverMapper>> typeMappers_;
};

} // namespace Corvane::Tasks::Settings::Mappers::Resolver
