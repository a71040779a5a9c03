/*
 * Walks the server's state document and looks up each entry in the client's player facade,
 * collecting one line of text per difference. Expect handles plain pairs of values, while missing
 * entries and capsule states get lines of their own. An unreadable part ends the walk with a final
 * line, and the differences found before it are kept.
 */
#include "app/ModelComparison.h"

#include <nlohmann/json.hpp>

#include "foundation/core/TimeHelper.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/InventoryItem.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"

namespace Game::Program {

namespace {

// Lets ids be compared as text whether the document writes them as strings or numbers: 7 and "7"
// both give 7. A missing value gives "null".
std::string Text(const nlohmann::json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

template <typename A, typename B>
void Expect(std::vector<std::string>& out, const std::string& what, const A& client, const B& server)
{
    if (!(client == server)) {
        std::ostringstream line;
        line << what << ": client " << client << ", server " << server;
        out.push_back(line.str());
    }
}

// The first entry with the currency decides. A currency that is not listed, or funds that are no
// array, count as 0, so a client with no coins agrees with a server that lists none.
int Quantity(const nlohmann::json& funds, const char* currency)
{
    if (funds.is_array())
        for (const auto& f : funds)
            if (f.value("currency", "") == currency)
                return f.value("quantity", 0);
    return 0;
}

} // namespace

std::vector<std::string> CompareModelWithServer(const nlohmann::json& given)
{
    std::vector<std::string> out;
    // A copy: missing parts read as null (and fail to convert) instead of being looked up in a const document.
    nlohmann::json state = given;
    // Checked outside the try block, because looking up a key in an array or a plain value would
    // throw.
    if (!state.is_object()) {
        out.push_back("the server's state is no document");
        return out;
    }
    // A missing number is null and throws in get<int>(), which the catch below turns into a line.
    // A missing list is null too, but looping over null simply runs zero times.
    try {
        auto& facade = Facades::PlayerFacade::Instance();
        auto& funds = state["vault"]["funds"];
        Expect(out, "coins", facade.GetSoftCoins(), Quantity(funds, "COIN"));
        Expect(out, "gems", facade.GetHardCoins(), Quantity(funds, "GEM"));
        Expect(out, "level", facade.GetUserLevel(), state["level"]["value"].get<int>());
        Expect(out, "experience", facade.GetUserXp(), state["level"]["experience"]["current"].get<int>());
        for (auto& island : state["world"]["islands"]) {
            for (auto& stage : island["stages"]) {
                const std::string id = Text(stage["id"]);
                auto local = facade.GetMapStage(id);
                if (!local) {
                    out.push_back("stage " + id + ": missing in the client");
                    // The spots of a stage the client lacks are skipped, so one missing stage
                    // gives one line.
                    continue;
                }
                Expect(out, "stage " + id, std::string(PlayerData::EnumName(PlayerData::StageStateNames, local->State)),
                       Text(stage["state"]["id"]));
                for (auto& spot : stage["spots"]) {
                    const std::string spotId = Text(spot["id"]);
                    auto s = facade.GetMapSpot(spotId);
                    if (!s) {
                        out.push_back("spot " + spotId + ": missing in the client");
                        continue;
                    }
                    Expect(out, "spot " + spotId,
                           std::string(PlayerData::EnumName(PlayerData::SpotStateNames, s->State)),
                           Text(spot["state"]["id"]));
                    Expect(out, "model on spot " + spotId, s->ModelId.value_or(""),
                           spot.contains("model") ? Text(spot["model"]["id"]) : std::string());
                }
            }
        }
        for (auto& model : state["inventory"]["models"]) {
            const std::string id = Text(model["id"]);
            auto item = facade.GetItemByModelId(id);
            // A model the client does not hold counts as 0, which agrees with a server entry of
            // quantity 0.
            Expect(out, "model " + id, item ? item->Quantity() : 0, model["quantity"].get<int>());
        }
        // The server drops a collected capsule from its list; the client empties its slot.
        int notEmpty = 0;
        for (auto& c : state["capsuleHolder"]["capsules"]) {
            const std::string id = Text(c["id"]), kind = Text(c["state"]["id"]);
            // Adds 1 for either state and 0 for any other, to be compared with the client's filled
            // slots at the end.
            notEmpty += kind == "DEACTIVATED" || kind == "ACTIVE";
            auto slot = facade.GetCapsule(id);
            if (!slot) {
                out.push_back("capsule " + id + ": missing in the client");
                continue;
            }
            using PlayerData::CapsuleSlotStatus;
            if (kind == "DEACTIVATED" && slot->Status() != CapsuleSlotStatus::INACTIVE)
                out.push_back("capsule " + id + ": inactive on the server, not in the client");
            if (kind == "ACTIVE") {
                // A slot the client already shows as completed also agrees with ACTIVE on the
                // server. The activation time is compared only once the status fits, so a capsule
                // gives at most one line here.
                if (slot->Status() != CapsuleSlotStatus::ACTIVE && slot->Status() != CapsuleSlotStatus::COMPLETED)
                    out.push_back("capsule " + id + ": active on the server, not in the client");
                else if (!slot->ActivationTime() || Utils::TimeHelper::GetTimestamp(*slot->ActivationTime()) !=
                                                        c["state"]["startedTime"].get<std::int64_t>())
                    out.push_back("capsule " + id + ": another activation time");
            }
        }
        // The loop follows the server's list only; this count reveals a capsule that just the
        // client still holds.
        Expect(out, "capsules", static_cast<int>(facade.GetNotEmptyCapsules().size()), notEmpty);
    } catch (const std::exception& e) {
        out.push_back(std::string("the server's state could not be read: ") + e.what());
    }
    return out;
}

} // namespace Game::Program
