#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/reflect/Registry.h"

namespace Corvane::TaskTriggers {

// Loads an XML text and deserializes it; the part that does not depend on the result's type.
class XmlTextParser
{
public:
    virtual ~XmlTextParser() = default;

    // The text asset at path + extension; throws "Resource {path} not found" when there is none.
    void LoadFromResources(const std::string& path, const std::string& extension);
    // The whole file; throws "File {path} not found" when it cannot be read.
    void LoadFromFileSystem(const std::string& path);
    // Forgets the text.
    virtual void Dispose() { text.reset(); }
    const std::optional<std::string>& Text() const { return text; }
    void SetText(std::optional<std::string> value) { text = std::move(value); }

protected:
    // The name that starts the parser's error messages.
    virtual std::string ParserName() const = 0;
    // The kept text read as an object of the type. No text: "{name} must be loaded before deserialize";
    // malformed XML: "{name}error, " + the reader's message; the deserializer's own errors pass unchanged.
    Engine::Reflect::Value DeserializeAs(const Engine::Reflect::TypeInfo& type) const;

    std::optional<std::string> text;
};

// Deserializes the kept text as a T (a type registered with the type registry).
template <typename T> class BaseXmlParser : public XmlTextParser
{
public:
    std::shared_ptr<T> Deserialize() const
    {
        const Engine::Reflect::TypeInfo* type = Engine::Reflect::Registry::Instance().Find(typeid(T));
        if (!type) {
            throw std::logic_error(ParserName() + ": the type it reads is not registered");
        }
        return DeserializeAs(*type).template As<std::shared_ptr<T>>();
    }
};

} // namespace Corvane::TaskTriggers
