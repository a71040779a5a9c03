// The localization text files (";"-separated, one language a column) and the rich-text markup.
#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "presentation/localization/CsvLocalizationParser.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpProcess();
    std::string text = Fuzz::Text(data, size);
    Corvane::Localization::CsvLocalizationParser parser;
    try {
        auto table = parser.Parse(text);
        parser.Parse(text, &table);
    } catch (const std::exception&) {
        // A text file that cannot be used is reported, as the loader does.
    }
    static Engine::SceneObject* label = [] {
        auto* object = Engine::SceneObject::Create("Label");
        object->AddComponent<Engine::UI::RichText>();
        return object;
    }();
    auto* rich = label->GetComponent<Engine::UI::RichText>();
    rich->SetText(text);
    (void)rich->GetParsedText();
    return 0;
}
