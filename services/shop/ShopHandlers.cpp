/*
 * Builds the addresses and bodies of the shop's requests and turns the JSON replies into products
 * or effects. CreateRequest reads the user id and token from the player facade when it runs, so
 * the player must be known by then. An empty reply counts as an empty object, and text that is not
 * JSON throws out of HandleResponse. Server errors abort in each handler, while connection errors
 * go to a retry.
 */
#include "services/shop/ShopHandlers.h"

#include <random>

#include "player/effects/EffectsParser.h"
#include "player/facades/PlayerFacade.h"
#include "player/settings/GameSettings.h"
#include "server/commands/RequestHandlerHelper.h"
#include "server/http/HttpRequestFactory.h"
#include "server/http/HttpUtils.h"

namespace Game::Shop::Handlers {

using Api::Commands::RequestHandlerHelper;
using Utils::Http::HttpRequestFactory;
using Utils::Http::HttpUtils;

namespace {
// Adds the query itself, so rest must be a bare path without a question mark.
std::string UserPath(const std::string& rest)
{
    auto& player = Facades::PlayerFacade::Instance();
    return HttpUtils::AppendPath(Settings::GameSettings::TargetUrl(), "users/" + player.GetUserId() + "/shop/" + rest +
                                                                          "?access_token=" + player.GetUserToken());
}

// The parsed value may still be an array or a scalar, which is why the product list and the claim
// test is_object before looking up keys.
Json ReadObject(Utils::Http::IHttpResponse& response)
{
    std::string text = response.Text().value_or("");
    if (text.empty())
        return Json::object();
    return Json::parse(text);
}

// Takes the lowest digit first and inserts each at the front: 300 gives C, then 2, then 1, so
// "12C". The do loop runs at least once, so 0 gives "0" and not an empty text.
std::string Hex(std::uint64_t value)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 16]);
        value /= 16;
    } while (value);
    return out;
}
} // namespace

std::shared_ptr<Utils::Http::IHttpRequest> GetProductsHandler::CreateRequest()
{
    return HttpRequestFactory::Get(UserPath(market.Id));
}

Products GetProductsHandler::HandleResponse(Utils::Http::IHttpResponse& response)
{
    Json root = ReadObject(response);
    Products products;
    if (!root.is_object())
        return products;
    if (root.contains("gems") && root.at("gems").is_array())
        for (const auto& node : root.at("gems"))
            products.push_back(std::make_shared<ShopProduct>(ProductItem::Gems, market, node));
    // Coins belong to TessaryStore whatever market was asked for, so they are routed to the
    // strategy that checks the player's hard coins. A missing or non-array list just adds nothing.
    if (root.contains("coins") && root.at("coins").is_array())
        for (const auto& node : root.at("coins"))
            products.push_back(std::make_shared<ShopProduct>(ProductItem::Coins, Market::TessaryStore, node));
    return products;
}

Utils::AsyncResultPtr<Utils::FlowDirective> GetProductsHandler::HandleConnectionError(const std::string&)
{
    return RequestHandlerHelper::ForceConnectionRetry();
}

Utils::AsyncResultPtr<Utils::FlowDirective> GetProductsHandler::HandleServerError(Utils::Http::IHttpResponse&)
{
    return RequestHandlerHelper::Abort();
}

std::shared_ptr<Utils::Http::IHttpRequest> GetProductByIdHandler::CreateRequest()
{
    return HttpRequestFactory::Get(UserPath(market.Id + "/product/" + productId));
}

std::shared_ptr<ShopProduct> GetProductByIdHandler::HandleResponse(Utils::Http::IHttpResponse& response)
{
    // The product is typed as Gems in the handler's market, whichever id was requested.
    return std::make_shared<ShopProduct>(ProductItem::Gems, market, ReadObject(response));
}

Utils::AsyncResultPtr<Utils::FlowDirective> GetProductByIdHandler::HandleConnectionError(const std::string&)
{
    return RequestHandlerHelper::AskConnectionRetry();
}

Utils::AsyncResultPtr<Utils::FlowDirective> GetProductByIdHandler::HandleServerError(Utils::Http::IHttpResponse&)
{
    return RequestHandlerHelper::Abort();
}

ClaimProductHandler::ClaimProductHandler(Transaction t) : transaction(std::move(t))
{
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::uint32_t> dist(0, 0x7FFFFFFF);
    // Reads the member, as t has been moved from. The suffix is drawn once per handler: repeated
    // CreateRequest calls send the same id, while a new handler for the same transaction draws
    // again. For example, transaction "T-7-3E9" and a draw of 300 give "T-7-3E9-12C".
    requestId = transaction.TransactionId + "-" + Hex(dist(random));
}

Json ClaimProductHandler::Stringify(const Json& node)
{
    if (node.is_object()) {
        Json out = Json::object();
        for (auto it = node.begin(); it != node.end(); ++it)
            out[it.key()] = Stringify(it.value());
        return out;
    }
    if (node.is_array()) {
        Json out = Json::array();
        for (const auto& v : node)
            out.push_back(Stringify(v));
        return out;
    }
    // Strings must skip dump, which would wrap them in a second pair of quotes, and null stays
    // null. Numbers and booleans become text: {"a":[1,true,null]} turns into
    // {"a":["1","true",null]}.
    if (node.is_string() || node.is_null())
        return node;
    return node.dump();
}

std::shared_ptr<Utils::Http::IHttpRequest> ClaimProductHandler::CreateRequest()
{
    HttpRequestFactory::JsonObject body = HttpRequestFactory::JsonObject::object();
    body["productId"] = transaction.ProductId;
    body["data"] = Stringify(transaction.ReceiptOf.Payload);
    auto request = HttpRequestFactory::Post(UserPath(transaction.GetMarket().Id + "/reclaim"), &body);
    request->SetHeader("Melko-Request-Id", requestId);
    return request;
}

Effects ClaimProductHandler::HandleResponse(Utils::Http::IHttpResponse& response)
{
    Json root = ReadObject(response);
    // The pointer leads into root, so root has to live until the parse is done.
    const Json* effects = root.is_object() && root.contains("effects") ? &root.at("effects") : nullptr;
    return Api::Effects::EffectsParser::Instance().Parse(effects).ToList();
}

Utils::AsyncResultPtr<Utils::FlowDirective> ClaimProductHandler::HandleConnectionError(const std::string&)
{
    return RequestHandlerHelper::AskConnectionRetry();
}

Utils::AsyncResultPtr<Utils::FlowDirective> ClaimProductHandler::HandleServerError(Utils::Http::IHttpResponse&)
{
    return RequestHandlerHelper::Abort();
}

} // namespace Game::Shop::Handlers
