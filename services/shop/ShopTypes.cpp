/*
 * Turns the server's JSON into products, prices and promotions, tracks which market is the
 * device's own, and keeps a per-transaction claimed mark in the preferences. The JSON helpers
 * answer with an empty text or 0 for a missing field instead of throwing, so the constructors
 * accept incomplete nodes. Markets are recognised by address, which is why they are passed on as
 * references and pointers and not copied.
 */
#include "services/shop/ShopTypes.h"

#include <charconv>

#include "engine/prefs/PlayerPrefs.h"
#include "player/settings/GameSettings.h"

namespace Game::Shop {

const Market Market::TessaryStore("tessary", "TessaryStore", false);
const Market Market::GoogleStore("android", "GooglePlay", true);
const Market Market::AppleStore("ios", "AppleAppStore", true);
const Market Market::AmazonStore("amazon", "AmazonApps", true);
const Market Market::None("none", "NoneStore", false);

namespace {
const Market* nativeMarket = &Market::None;
std::function<const Market&()> nativeMarketProvider;

// Gives a field as text whatever its JSON type: the string "4.99" and the number 4.99 both become
// 4.99, while a missing or null field gives an empty text.
std::string Text(const Json& node, const char* key)
{
    if (!node.is_object() || !node.contains(key))
        return "";
    const Json& v = node.at(key);
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return "";
    return v.dump();
}

// A number written with a point (a JSON number or its text); 0 when unreadable.
double PointNumber(const std::string& text)
{
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    // from_chars ignores the locale and stops at the first character that is not part of a number,
    // so "4.99 USD" gives 4.99.
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() ? value : 0;
}

int IntOf(const Json& node, const char* key)
{
    if (!node.is_object() || !node.contains(key))
        return 0;
    const Json& v = node.at(key);
    if (v.is_number_integer())
        return v.get<int>();
    // A fraction is cut, not rounded: 2.9 becomes 2.
    if (v.is_number())
        return static_cast<int>(v.get<double>());
    return static_cast<int>(PointNumber(Text(node, key)));
}
} // namespace

const Market& MarketSettings::NativeMarket()
{
    return nativeMarketProvider ? nativeMarketProvider() : *nativeMarket;
}

void MarketSettings::SetNativeMarket(const Market& market)
{
    // The provider has precedence in NativeMarket, so it must be dropped for the market set here
    // to take effect.
    nativeMarketProvider = nullptr;
    nativeMarket = &market;
}

void MarketSettings::SetNativeMarketProvider(std::function<const Market&()> provider)
{
    nativeMarketProvider = std::move(provider);
}

std::string MarketSettings::AppUrl()
{
    std::string bundle = Settings::GameSettings::PackageName();
    const Market& m = NativeMarket();
    if (&m == &Market::GoogleStore)
        return "market://details?id=" + bundle;
    if (&m == &Market::AmazonStore)
        return "amzn://apps/android?p=" + bundle;
    if (&m == &Market::AppleStore)
        return "itms-apps://itunes.apple.com/app/" + Settings::GameSettings::Identifier().value_or("");
    return "https://www.google.com/search?q=Voxel+Islands";
}

ProductCost::ProductCost(const Json& priceNode)
    : Currency(Text(priceNode, "currency")), Value(PointNumber(Text(priceNode, "amount"))),
      FormattedValue(Text(priceNode, "amount"))
{}

Promotion::Promotion(const Json& node)
    : ProductId(Text(node, "id")), Discount(static_cast<float>(PointNumber(Text(node, "off"))))
{}

ShopProduct::ShopProduct(ProductItem item, const Market& market, const Json& node)
    : Id(Text(node, "id")), Item(item), Quantity(IntOf(node, "quantity")), MarketOf(&market),
      Cost(node.is_object() && node.contains("cost") ? ProductCost(node.at("cost")) : ProductCost())
{
    // A promotion that is null or not an object leaves Promo empty, and PurchaseId then stays the
    // product's own id.
    if (node.is_object() && node.contains("promotion") && node.at("promotion").is_object())
        Promo = Promotion(node.at("promotion"));
}

std::vector<std::string> ShopProduct::GetAllIds() const
{
    std::vector<std::string> ids{Id};
    if (Promo)
        ids.push_back(Promo->ProductId);
    return ids;
}

bool Transaction::Claimed() const
{
    return Engine::PlayerPrefs::GetInt(ClaimedKey(), 0) == 1;
}

void Transaction::SetClaimed() const
{
    // Saved at once, so the mark does not depend on a later save.
    Engine::PlayerPrefs::SetInt(ClaimedKey(), 1);
    Engine::PlayerPrefs::Save();
}

void Transaction::ForgetClaimed() const
{
    // Without a mark there is nothing to delete, and the preferences are not written.
    if (!Engine::PlayerPrefs::HasKey(ClaimedKey()))
        return;
    Engine::PlayerPrefs::DeleteKey(ClaimedKey());
    Engine::PlayerPrefs::Save();
}

} // namespace Game::Shop
