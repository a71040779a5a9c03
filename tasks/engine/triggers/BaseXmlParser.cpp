/*
 * Fills a parser's text from a packaged asset or a file and reads it as an object of a given
 * reflected type. The text must be set before DeserializeAs, which leaves it in place so that it
 * can be read again.
 */
#include "tasks/engine/triggers/BaseXmlParser.h"

#include <stdexcept>

#include "foundation/core/AssetsManager.h"
#include "foundation/xml/XmlParseException.h"
#include "foundation/xml/XmlReader.h"
#include "foundation/xml/XmlSerializer.h"
#include "tasks/engine/language/TaskTextLoader.h"

namespace Corvane::TaskTriggers {

void XmlTextParser::LoadFromResources(const std::string& path, const std::string& extension)
{
    auto asset = Utils::Assets::AssetsManager::Load<Engine::TextAsset>(path + extension);
    if (!asset) {
        throw std::runtime_error("Resource " + path + " not found");
    }
    // Assigned last, so a failed load keeps the earlier text.
    text = asset->text();
}

void XmlTextParser::LoadFromFileSystem(const std::string& path)
{
    text = Tasks::Settings::Parsers::TaskTextLoader::LoadFile(path);
}

Engine::Reflect::Value XmlTextParser::DeserializeAs(const Engine::Reflect::TypeInfo& type) const
{
    // An empty text counts as not loaded.
    if (!text || text->empty()) {
        throw std::runtime_error(ParserName() + " must be loaded before deserialize");
    }
    Xml::XmlReader reader(*text);
    Xml::XmlSerializer serializer(type);
    try {
        return serializer.Deserialize(reader);
    } catch (const Xml::XmlParseException& e) {
        throw std::runtime_error(ParserName() + "error, " + e.what());
    }
}

} // namespace Corvane::TaskTriggers
