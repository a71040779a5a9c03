// The XML deserializer filling the test model of the XML library's tests from any text.
#include "engine/reflect/Registry.h"
#include "foundation/xml/XmlReader.h"
#include "foundation/xml/XmlSerializer.h"
#include "tests/foundation/xml/XmlTestTypes.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpProcess();
    XmlTestTypes::Register();
    std::string text = Fuzz::Text(data, size);
    for (const char* root : {"XmlTest.Root", "XmlTest.Node"}) {
        const auto* type = Engine::Reflect::Registry::Instance().Find(root);
        if (!type)
            continue;
        try {
            Corvane::Xml::XmlReader reader(text);
            Corvane::Xml::XmlSerializer serializer(*type);
            serializer.Deserialize(reader);
        } catch (const std::exception&) {
            // Parse, serialize and conversion errors are the reader's clear answers.
        }
    }
    return 0;
}
