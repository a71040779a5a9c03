// The comma-separated value helpers over any text.
#include "foundation/xml/CsvHelper.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpProcess();
    using Corvane::Xml::Utils::CsvHelper;
    std::string text = Fuzz::Text(data, size);
    auto attempt = [](auto&& read) {
        try {
            read();
        } catch (const std::exception&) {
            // Numbers that do not read and unknown types are reported as errors.
        }
    };
    attempt([&] { CsvHelper::GetStrings(text); });
    attempt([&] { CsvHelper::GetLowerStringsSet(text); });
    attempt([&] { CsvHelper::GetIntegers(text); });
    attempt([&] { CsvHelper::GetFloats(text); });
    attempt([&] { CsvHelper::GetDoubles(text); });
    attempt([&] { CsvHelper::GetIntegersSet(text); });
    attempt([&] { CsvHelper::GetVector3(text); });
    attempt([&] { CsvHelper::GetRangeSet(text); });
    attempt([&] { CsvHelper::GetTypes(text); });
    return 0;
}
