/*
 * Turns a folder of JSON files into one Content in memory and throws ContentError at the first
 * fault it finds. Content::Load reads models and capsules before the world and the challenge pool,
 * because stages, challenges and rewards refer to them by id. Small helpers fetch one member at a
 * time, check its type and pass along a `where` text that tells which file or entry is at fault.
 * References between stages are checked in a second pass, once the whole world is read. The Find
 * methods then scan the loaded lists and return pointers into them, or null when nothing matches.
 */
#include "devserver/core/Content.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace Devserver {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::set<std::string> kRuleIds = {"TIME_TRIAL", "TIME_TRIAL_RESET", "DISABLE_CANCEL", "DISABLE_BOMB",
                                        "DISABLE_DELETE"};
// Load uses this set twice: to check a model's rarity and to demand a sell price for each entry. A
// rarity added here therefore also needs a price under sellPrices in economy.json.
const std::set<std::string> kModelRarities = {"COMMON", "RARE", "EXCEPTIONAL"};
// Unlike a model, a capsule kind may have the rarity NONE.
const std::set<std::string> kCapsuleRarities = {"NONE", "COMMON", "RARE", "EXCEPTIONAL"};
constexpr int64_t kMaxDuration = 2147483647; // the client reads durations as 32-bit ints

// The noreturn mark lets a function such as Decimal end with this call without returning a value,
// and lets the code after a failed check assume that the check passed.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw ContentError(where + ": " + what);
}

json ReadJson(const fs::path& path)
{
    // Binary mode hands the parser the bytes as stored, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ContentError(path.string() + ": cannot be read");
    std::stringstream text;
    // An empty file leaves the text empty, which the parser rejects, so it is reported as invalid
    // JSON and not as unreadable.
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::exception& e) {
        throw ContentError(path.string() + ": not valid JSON (" + e.what() + ")");
    }
}

// Returns a reference into node, so the parsed document must outlive the result. A node that is
// not an object is reported as missing the key, since at() would throw the library's own exception
// instead of ContentError.
const json& Member(const json& node, const char* key, const std::string& where)
{
    if (!node.is_object() || !node.contains(key))
        Fail(where, std::string("missing \"") + key + "\"");
    return node.at(key);
}

std::string Text(const json& node, const char* key, const std::string& where)
{
    const json& value = Member(node, key, where);
    if (!value.is_string() || value.get<std::string>().empty())
        Fail(where, std::string("\"") + key + "\" must be a non-empty string");
    return value.get<std::string>();
}

// The fallback covers only an absent key, not a bad value. With a fallback of 0, a missing "xp"
// gives 0, but "xp": "5", "xp": 5.0 and "xp": null still fail, because none of them is a JSON
// integer.
int64_t Number(const json& node, const char* key, const std::string& where, std::optional<int64_t> fallback = {})
{
    if (fallback && (!node.is_object() || !node.contains(key)))
        return *fallback;
    const json& value = Member(node, key, where);
    if (!value.is_number_integer())
        Fail(where, std::string("\"") + key + "\" must be an integer");
    return value.get<int64_t>();
}

// Takes a JSON number or a string that holds one, so 4.99 and "4.99" give the same value.
// from_chars ignores the locale, so the decimal separator is a point on every machine.
double Decimal(const json& value, const std::string& where)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        double out = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // from_chars stops at the first character it cannot use, so the end must be compared as
        // well: "4.99" is used up whole, while "4.99 x" leaves " x" over and fails. A value too
        // large for a double sets ec.
        if (ec == std::errc() && end == text.data() + text.size())
            return out;
    }
    Fail(where, "not a decimal number");
}

// An absent key means an empty list. The items may be empty strings here, unlike in Text; for
// requiredStages such an item fails later, as no stage has an empty id.
std::vector<std::string> TextList(const json& node, const char* key, const std::string& where)
{
    std::vector<std::string> out;
    if (!node.contains(key))
        return out;
    const json& list = node.at(key);
    if (!list.is_array())
        Fail(where, std::string("\"") + key + "\" must be an array");
    for (const json& item : list) {
        if (!item.is_string())
            Fail(where, std::string("\"") + key + "\" must hold strings");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// The ranges are spelled out so that the result does not depend on the locale and bytes outside
// ASCII are refused. A slash is refused too, which matters in Load, where a model id becomes part
// of a file path.
bool UrlSafe(const std::string& id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

void CheckId(const std::string& id, const std::string& where)
{
    if (!UrlSafe(id))
        Fail(where, "id \"" + id + "\" must use only letters, digits, '.', '_' and '-'");
}

// The id of an island, stage or spot: URL-safe and not used before by another of its kind.
std::string UniqueId(const json& node, std::set<std::string>& ids, const char* kind, const std::string& where)
{
    std::string id = Text(node, "id", where);
    CheckId(id, where);
    // insert looks up and records the id in one step. Callers pass the same set for all items of a
    // kind, so uniqueness holds across the whole world and not just inside one parent.
    if (!ids.insert(id).second)
        Fail(where, std::string(kind) + " \"" + id + "\" is listed twice");
    return id;
}

// What opens an island or a stage, and the state it starts in (one of `states`).
template <typename Def>
void ReadRequirements(const json& node, Def& def, const char* kind, const std::set<std::string>& states,
                      const std::string& where)
{
    // def.id must be set before this call, because the error message below uses it.
    def.requiredLevel = (int)Number(node, "requiredLevel", where, 0);
    def.requiredStages = TextList(node, "requiredStages", where);
    if (node.contains("startState"))
        def.startState = Text(node, "startState", where);
    // When the key is absent, the default from the struct is tested as well, so `states` has to
    // contain "Deactivated".
    if (!states.count(def.startState))
        Fail(where, std::string(kind) + " \"" + def.id + "\" has a bad startState");
}

// Every stage an island or a stage requires must exist.
void CheckRequiredStages(const std::vector<std::string>& required, const std::set<std::string>& stageIds,
                         const char* kind, const std::string& id, const std::string& where)
{
    for (const std::string& stage : required)
        if (!stageIds.count(stage))
            Fail(where, std::string(kind) + " \"" + id + "\" requires an unknown stage \"" + stage + "\"");
}

// Without a "reward" member the result is zero coins, zero xp and no capsule. The capsule id is
// only read here, so each caller must pass the reward to CheckCapsuleKind once the capsule kinds
// are loaded.
Reward ReadReward(const json& node, const std::string& where)
{
    Reward reward;
    if (!node.contains("reward"))
        return reward;
    const json& r = node.at("reward");
    reward.coins = Number(r, "coins", where, 0);
    reward.xp = Number(r, "xp", where, 0);
    if (reward.coins < 0 || reward.xp < 0)
        Fail(where, "rewards must not be negative");
    if (r.contains("capsule"))
        reward.capsule = Text(r, "capsule", where);
    return reward;
}

// Only validates: the caller keeps the rules as JSON, unchanged. An empty array passes and means a
// challenge without rules.
void CheckRules(const json& rules, const std::string& where)
{
    if (!rules.is_array())
        Fail(where, "\"rules\" must be an array");
    for (const json& rule : rules) {
        std::string id = Text(rule, "id", where);
        if (!kRuleIds.count(id))
            Fail(where, "unknown rule id \"" + id + "\"");
        // The DISABLE rules need no properties, and anything they carry goes unchecked. Both time
        // trials must have "seconds" above zero, given as a number or a string.
        if (id == "TIME_TRIAL" || id == "TIME_TRIAL_RESET") {
            const json& props = Member(rule, "properties", where);
            if (Decimal(Member(props, "seconds", where), where) <= 0)
                Fail(where, "a time limit must be positive");
            if (props.contains("extension")) {
                if (id != "TIME_TRIAL")
                    Fail(where, "only TIME_TRIAL takes an extension");
                const json& ext = props.at("extension");
                Decimal(Member(ext, "seconds", where), where);
                // "gems" has no fallback here, so an extension must state its cost; 0 is accepted.
                if (Number(ext, "gems", where) < 0)
                    Fail(where, "an extension must not cost negative gems");
            }
        }
    }
}

// Serves both the gem and the coin packs. The quantity must be at least 1, while an amount of 0 is
// accepted.
ProductDef ReadProduct(const json& node, const std::string& where)
{
    ProductDef product;
    product.id = Text(node, "id", where);
    CheckId(product.id, where);
    product.quantity = Number(node, "quantity", where);
    if (product.quantity <= 0)
        Fail(where, "\"quantity\" must be positive");
    const json& cost = Member(node, "cost", where);
    product.currency = Text(cost, "currency", where);
    product.amount = Decimal(Member(cost, "amount", where), where);
    if (product.amount < 0)
        Fail(where, "\"amount\" must not be negative");
    // A promotion is optional, but once present it needs both an id and "off". Without one,
    // promotionId stays unset, which is why FindProduct tests it before reading it.
    if (node.contains("promotion")) {
        const json& promo = node.at("promotion");
        product.promotionId = Text(promo, "id", where);
        CheckId(*product.promotionId, where);
        product.promotionOff = Decimal(Member(promo, "off", where), where);
    }
    return product;
}

} // namespace

// Needs no loaded content, hence static. The order matters: the size is checked first because
// fixedRows and the voxel positions are measured against it, and the palette comes before the
// voxels because their colours are indexes into it.
void Content::CheckBlueprint(const json& doc, const std::string& where)
{
    CheckId(Text(doc, "id", where), where);
    if (Number(doc, "version", where) < 0)
        Fail(where, "\"version\" must not be negative");
    const json& size = Member(doc, "size", where);
    int64_t sx = Number(size, "x", where), sy = Number(size, "y", where), sz = Number(size, "z", where);
    if (sx <= 0 || sy <= 0 || sz <= 0 || sx > 64 || sy > 64 || sz > 64)
        Fail(where, "size must be between 1 and 64 on each axis");
    // The height is the z size. With z = 5 the value may be 0 to 4, so at least one row is never
    // fixed.
    int64_t fixedRows = Number(doc, "fixedRows", where, 0);
    if (fixedRows < 0 || fixedRows >= sz)
        Fail(where, "\"fixedRows\" must be below the height");
    const json& palette = Member(doc, "palette", where);
    if (!palette.is_array() || palette.empty())
        Fail(where, "\"palette\" must be a non-empty array");
    // Holds each colour in one common form, eight upper-case digits without a prefix, so that two
    // spellings of the same colour count as a repeat.
    std::set<std::string> colours;
    for (const json& colour : palette) {
        if (!colour.is_string())
            Fail(where, "palette entries must be strings");
        std::string text = colour.get<std::string>();
        // rfind with position 0 matches only at the start of the text. "#ff0000", "0xFF0000" and
        // "FF0000FF" all end up as FF0000FF in the set, so a palette that lists two of them is
        // rejected.
        std::string digits = text.rfind('#', 0) == 0    ? text.substr(1)
                             : text.rfind("0x", 0) == 0 ? text.substr(2)
                                                        : text;
        // The cast is needed because isxdigit is undefined for a negative char, which a byte
        // outside ASCII can be.
        bool hex = (digits.size() == 6 || digits.size() == 8) &&
                   std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit((unsigned char)c); });
        if (!hex)
            Fail(where, "palette colour \"" + text + "\" is not RRGGBB or RRGGBBAA");
        // By now each character is known to be a hex digit, so toupper cannot receive a negative
        // value.
        std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) { return (char)std::toupper(c); });
        // Six digits carry no alpha, so they are treated as fully opaque.
        if (digits.size() == 6)
            digits += "FF";
        if (!colours.insert(digits).second)
            Fail(where, "palette colour \"" + text + "\" is repeated");
    }
    const json& voxels = Member(doc, "voxels", where);
    if (!voxels.is_array() || voxels.empty())
        Fail(where, "\"voxels\" must be a non-empty array");
    std::set<std::tuple<int, int, int>> cells;
    for (const json& voxel : voxels) {
        std::string position = Text(voxel, "position", where);
        int a = -1, b = -1, c = -1;
        char bar1 = 0, bar2 = 0;
        std::istringstream in(position);
        in >> a >> bar1 >> b >> bar2 >> c;
        // Reading c must run into the end of the text: "1|2|3" does, while "1|2|3|4" stops at the
        // third bar with characters left and fails. A missing number or a different separator is
        // caught by the other tests.
        if (!in || !in.eof() || bar1 != '|' || bar2 != '|')
            Fail(where, "voxel position \"" + position + "\" is not \"a|b|c\"");
        // Positions count from zero and follow the order x, y, z. With a size of x = 4, a may be 0
        // to 3.
        if (a < 0 || b < 0 || c < 0 || a >= sx || b >= sy || c >= sz)
            Fail(where, "voxel position \"" + position + "\" is outside the size");
        // A cell holds at most one voxel. The parsed numbers are compared, not the text, so
        // "1|2|3" and "01|2|3" are the same cell.
        if (!cells.insert({a, b, c}).second)
            Fail(where, "voxel position \"" + position + "\" is repeated");
        int64_t colour = Number(voxel, "color", where);
        // The colour is a zero-based index, so a palette of 3 entries allows 0 to 2. The cast
        // keeps the comparison signed.
        if (colour < 0 || colour >= (int64_t)palette.size())
            Fail(where, "voxel colour index out of range");
    }
}

Content Content::Load(const std::string& folderText)
{
    fs::path folder(folderText);
    if (!fs::is_directory(folder))
        throw ContentError(folderText + ": content folder not found");
    Content content;

    // Blueprints and their names.
    json models = ReadJson(folder / "models.json");
    // Each section below sets `where` again before its checks; without that, an error would name
    // the file of the section before it.
    std::string where = (folder / "models.json").string();
    for (const json& model : Member(models, "models", where)) {
        BlueprintDef def;
        def.id = Text(model, "id", where);
        CheckId(def.id, where);
        def.displayName = Text(model, "displayName", where);
        def.rarity = Text(model, "rarity", where);
        if (!kModelRarities.count(def.rarity))
            Fail(where, "model \"" + def.id + "\" has an unknown rarity \"" + def.rarity + "\"");
        // The id has passed CheckId, so it adds a plain file name and no further folder to the
        // path.
        fs::path file = folder / "blueprints" / (def.id + ".json");
        def.document = ReadJson(file);
        CheckBlueprint(def.document, file.string());
        // The document is kept whole, so the id inside it must agree with the one it is looked up
        // by. This also catches a file copied under a new name with its old id.
        if (def.document.at("id") != def.id)
            Fail(file.string(), "its \"id\" differs from the file name");
        def.version = def.document.at("version").get<int>();
        // emplace keeps the first entry and reports false for a second one with the same id, so a
        // duplicate stops the load instead of being dropped silently.
        if (!content.blueprints.emplace(def.id, def).second)
            Fail(where, "model \"" + def.id + "\" is listed twice");
    }

    // Capsule kinds.
    where = (folder / "capsules.json").string();
    // The parsed file needs a named variable: Member returns a reference into it, and a temporary
    // passed straight to Member could be destroyed before the loop body runs.
    const json capsuleFile = ReadJson(folder / "capsules.json");
    for (const json& kind : Member(capsuleFile, "kinds", where)) {
        CapsuleKind def;
        def.id = Text(kind, "id", where);
        def.rarity = Text(kind, "rarity", where);
        if (!kCapsuleRarities.count(def.rarity))
            Fail(where, "capsule \"" + def.id + "\" has an unknown rarity");
        def.activationTime = Number(kind, "activationTime", where);
        def.gemsFactor = Number(kind, "gemsFactor", where);
        def.timeUnit = Number(kind, "timeUnit", where);
        // Called only for its check. Without it, a missing "coins" would make at() below throw the
        // library's exception instead of ContentError.
        Member(kind, "coins", where);
        def.minCoins = Number(kind.at("coins"), "minValue", where);
        def.maxCoins = Number(kind.at("coins"), "maxValue", where);
        if (def.activationTime <= 0 || def.activationTime > kMaxDuration || def.timeUnit <= 0 ||
            def.timeUnit > kMaxDuration)
            Fail(where, "capsule \"" + def.id + "\" needs a positive activationTime and timeUnit below 2^31 ms");
        // Equal minimum and maximum are allowed and give a fixed number of coins.
        if (def.gemsFactor < 0 || def.minCoins < 0 || def.maxCoins < def.minCoins)
            Fail(where, "capsule \"" + def.id + "\" has a bad price or coin range");
        if (!content.capsules.emplace(def.id, def).second)
            Fail(where, "capsule \"" + def.id + "\" is listed twice");
    }

    // Levels.
    where = (folder / "levels.json").string();
    int expected = 1;
    const json levelFile = ReadJson(folder / "levels.json");
    for (const json& level : Member(levelFile, "levels", where)) {
        // Makes the list position stand for the level: level 1 lands in levelMax[0], level 2 in
        // levelMax[1]. The sequence 1, 2, 4 fails at its third entry, where 3 is expected.
        if (Number(level, "value", where) != expected)
            Fail(where, "levels must be numbered 1, 2, 3... in order");
        int64_t max = Number(level, "max", where);
        if (max <= 0)
            Fail(where, "each level's \"max\" must be positive");
        content.levelMax.push_back(max);
        ++expected;
    }
    if (content.levelMax.empty())
        Fail(where, "no levels");

    // Economy.
    where = (folder / "economy.json").string();
    json economy = ReadJson(folder / "economy.json");
    content.economy.startCoins = Number(economy, "startCoins", where);
    content.economy.startGems = Number(economy, "startGems", where);
    content.economy.capsuleSlots = (int)Number(economy, "capsuleSlots", where);
    // This and maxCheatQuantity may be left out of the file; the other economy values must be
    // present.
    content.economy.placeXp = Number(economy, "placeXp", where, 0);
    content.economy.maxCheatQuantity = Number(economy, "maxCheatQuantity", where, 1000000);
    if (content.economy.capsuleSlots <= 0 || content.economy.capsuleSlots > 16)
        Fail(where, "\"capsuleSlots\" must be between 1 and 16");
    // Looping over the known rarities, not over the file, ensures that each has a price and
    // ignores other keys. A price of 0 is accepted.
    for (const std::string& rarity : kModelRarities) {
        int64_t price = Number(Member(economy, "sellPrices", where), rarity.c_str(), where);
        if (price < 0)
            Fail(where, "sell prices must not be negative");
        content.economy.sellPrices[rarity] = price;
    }

    // World.
    where = (folder / "world.json").string();
    // These sets live outside the loops, so an id is unique across all islands, which FindStage
    // and FindSpot rely on when they stop at the first match. With one set per kind, a stage and a
    // spot may still share an id.
    std::set<std::string> islandIds, stageIds, spotIds;
    const json worldFile = ReadJson(folder / "world.json");
    for (const json& island : Member(worldFile, "islands", where)) {
        IslandDef def;
        def.id = UniqueId(island, islandIds, "island", where);
        // "Completed" is a valid start for a stage but not for an island.
        ReadRequirements(island, def, "island", {"Deactivated", "Activated"}, where);
        for (const json& stage : Member(island, "stages", where)) {
            StageDef s;
            s.id = UniqueId(stage, stageIds, "stage", where);
            s.displayName = Text(stage, "displayName", where);
            s.blueprintId = Text(stage, "blueprintId", where);
            if (!content.blueprints.count(s.blueprintId))
                Fail(where, "stage \"" + s.id + "\" names an unknown blueprint \"" + s.blueprintId + "\"");
            // Left unset when absent, so a stage that gives no value stays distinct from one that
            // gives 0.
            if (stage.contains("fixedRows"))
                s.fixedRows = (int)Number(stage, "fixedRows", where);
            s.activationCost = Number(stage, "activationCost", where, 0);
            ReadRequirements(stage, s, "stage", {"Deactivated", "Activated", "Completed"}, where);
            // The messages of ReadReward name no stage, so the id is added to `where` here.
            s.reward = ReadReward(stage, where + " stage " + s.id);
            if (s.activationCost < 0)
                Fail(where, "stage \"" + s.id + "\" has a negative cost");
            for (const json& spot : Member(stage, "spots", where)) {
                SpotDef p;
                p.id = UniqueId(spot, spotIds, "spot", where);
                p.activationCost = Number(spot, "activationCost", where, 0);
                if (p.activationCost < 0)
                    Fail(where, "spot \"" + p.id + "\" has a negative cost");
                s.spots.push_back(p);
            }
            def.stages.push_back(std::move(s));
        }
        content.islands.push_back(std::move(def));
    }
    // Only the first island must have a stage; a later one may have an empty list. The test for no
    // islands comes first because front() on an empty vector is undefined.
    if (content.islands.empty() || content.islands.front().stages.empty())
        Fail(where, "the world needs at least one island with a stage");
    // stageIds is complete only after the loop above. Checking here lets a stage require one that
    // is listed later or belongs to another island.
    for (const IslandDef& island : content.islands) {
        CheckRequiredStages(island.requiredStages, stageIds, "island", island.id, where);
        for (const StageDef& stage : island.stages) {
            CheckRequiredStages(stage.requiredStages, stageIds, "stage", stage.id, where);
            content.CheckCapsuleKind(stage.reward, "stage", stage.id, where);
        }
    }

    // Random challenges.
    where = (folder / "challenges.json").string();
    const json challengeFile = ReadJson(folder / "challenges.json");
    for (const json& entry : Member(challengeFile, "pool", where)) {
        ChallengeDef def;
        def.blueprintId = Text(entry, "blueprintId", where);
        if (!content.blueprints.count(def.blueprintId))
            Fail(where, "challenge names an unknown blueprint \"" + def.blueprintId + "\"");
        def.rules = Member(entry, "rules", where);
        CheckRules(def.rules, where + " challenge " + def.blueprintId);
        def.reward = ReadReward(entry, where);
        // A capsule next to the reward wins over one inside it: with "A" in the reward and "B" on
        // the entry, the challenge grants "B". The kind is therefore checked after this step, on
        // the final value.
        if (entry.contains("capsule"))
            def.reward.capsule = Text(entry, "capsule", where);
        content.CheckCapsuleKind(def.reward, "challenge", def.blueprintId, where);
        content.challenges.push_back(std::move(def));
    }
    if (content.challenges.empty())
        Fail(where, "the random-challenge pool is empty");

    // Shop.
    where = (folder / "shop.json").string();
    json shop = ReadJson(folder / "shop.json");
    // Both "gems" and "coins" must be present, but either may be an empty array.
    for (const json& product : Member(shop, "gems", where))
        content.gemPacks.push_back(ReadProduct(product, where));
    for (const json& product : Member(shop, "coins", where))
        content.coinPacks.push_back(ReadProduct(product, where));
    return content;
}

void Content::CheckCapsuleKind(const Reward& reward, const char* kind, const std::string& id,
                               const std::string& where) const
{
    if (!reward.capsule.empty() && !capsules.count(reward.capsule))
        Fail(where, std::string(kind) + " \"" + id + "\" grants an unknown capsule kind");
}

// The pointer leads into the islands' own vectors, so it is valid only while this Content exists
// and those lists are unchanged. The same goes for the other Find methods that search members.
const StageDef* Content::FindStage(const std::string& id) const
{
    for (const IslandDef& island : islands)
        for (const StageDef& stage : island.stages)
            if (stage.id == id)
                return &stage;
    return nullptr;
}

const IslandDef* Content::FindIsland(const std::string& id) const
{
    for (const IslandDef& island : islands)
        if (island.id == id)
            return &island;
    return nullptr;
}

// A SpotDef has no link back to its stage, so the stage is returned along with it. Either both
// pointers are set or both are null.
std::pair<const SpotDef*, const StageDef*> Content::FindSpot(const std::string& id) const
{
    for (const IslandDef& island : islands)
        for (const StageDef& stage : island.stages)
            for (const SpotDef& spot : stage.spots)
                if (spot.id == id)
                    return {&spot, &stage};
    return {nullptr, nullptr};
}

// Load accepts several pool entries for the same blueprint; the first one in file order is
// returned.
const ChallengeDef* Content::FindChallenge(const std::string& blueprintId) const
{
    for (const ChallengeDef& challenge : challenges)
        if (challenge.blueprintId == blueprintId)
            return &challenge;
    return nullptr;
}

// Searches in two passes so that a pack's own id wins over a promotion id. If the first pack has
// promotion "b" and the second has id "b", asking for "b" returns the second. The result points
// into `packs`, so that list must outlive it.
const ProductDef* Content::FindProduct(const std::vector<ProductDef>& packs, const std::string& id) const
{
    for (const ProductDef& product : packs)
        if (product.id == id)
            return &product;
    for (const ProductDef& product : packs)
        if (product.promotionId && *product.promotionId == id)
            return &product;
    return nullptr;
}

} // namespace Devserver
