/*
 * Builds property bags for the dialogue and rating events and forwards events, with or without a
 * bag, to the server client. The profile update takes another path: it calls a single replaceable
 * handler shared by the whole process.
 */
#include "game/screens/ScreenMetrics.h"

#include "player/metrics/MetricsDataGenerator.h"
#include "server/commands/ClientServices.h"

namespace Game::UI {

namespace {

std::function<void()>& ProfileHandler()
{
    // Built on first use, so installing a handler from another file's static initialization works
    // too. It starts empty.
    static std::function<void()> handler;
    return handler;
}

// The first count characters of a UTF-8 text.
std::string CutCharacters(const std::string& text, int count)
{
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. With "éa" (C3 A9
        // 61) and count 1, the cut falls before byte 2, so both bytes of "é" stay.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (seen == count)
            return text.substr(0, i);
        ++seen;
    }
    return text;
}

} // namespace

ScreenMetrics::Data ScreenMetrics::DataForShowDialogue(const std::string& dialogId, const std::string& dialogType,
                                                       bool skipped, int pageSkipped)
{
    return Metrics::MetricsDataGenerator::DataForShowDialogue(dialogId, dialogType, skipped, pageSkipped);
}

ScreenMetrics::Data ScreenMetrics::DataForInternalRate(const std::string& promptId, bool response,
                                                       const std::string& comment)
{
    return Metrics::MetricsDataGenerator::DataForInternalRate(promptId, response,
                                                              CutCharacters(comment, MAX_COMMENT_CHARS));
}

void ScreenMetrics::SendEvent(const std::string& name)
{
    Api::Commands::ClientServices::SendEvent(name);
}

void ScreenMetrics::SendEvent(const std::string& name, const Data& data)
{
    Api::Commands::ClientServices::SendEvent(name, data);
}

void ScreenMetrics::OnUserProfileUpdated()
{
    if (auto& handler = ProfileHandler())
        handler();
}

void ScreenMetrics::SetProfileUpdatedHandler(std::function<void()> handler)
{
    ProfileHandler() = std::move(handler);
}

} // namespace Game::UI
