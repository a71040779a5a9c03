/*
 * Each handler describes one request: CreateRequest builds it, HandleResponse converts the reply
 * into the handler's result type, and the two error methods return a directive on how to go on.
 * Handlers are made as shared objects and passed to the requests manager, which gives back an
 * AsyncResult of that type. They carry all their input from construction, so nothing has to be set
 * between creating and sending one.
 */
#pragma once
// The shop's three server requests: the product list of a market, one product, the claim of a transaction.
#include <memory>
#include <string>
#include <vector>

#include "server/commands/IRequestHandler.h"
#include "services/shop/ShopTypes.h"

namespace Game::Api::Effects {
// A declaration is enough for the shared pointers below; code that calls Apply needs the full
// header.
class IEffect;
}

namespace Game::Shop::Handlers {

using Products = std::vector<std::shared_ptr<ShopProduct>>;
using Effects = std::vector<std::shared_ptr<Api::Effects::IEffect>>;

class GetProductsHandler : public Api::Commands::IRequestHandler<Products>
{
public:
    explicit GetProductsHandler(const Market& market) : market(market) {}
    std::string Description() const override { return "Get " + market.Name + " products"; }
    bool Enqueue() const override { return true; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    Products HandleResponse(Utils::Http::IHttpResponse& response) override;
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleConnectionError(const std::string& error) override;
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleServerError(Utils::Http::IHttpResponse& response) override;

private:
    // Held by reference, so the market must outlive the handler; a temporary must not be passed.
    const Market& market;
};

class GetProductByIdHandler : public Api::Commands::IRequestHandler<std::shared_ptr<ShopProduct>>
{
public:
    GetProductByIdHandler(const Market& market, std::string productId) : market(market), productId(std::move(productId))
    {}
    std::string Description() const override { return "Get " + market.Name + " product " + productId; }
    bool Enqueue() const override { return true; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    std::shared_ptr<ShopProduct> HandleResponse(Utils::Http::IHttpResponse& response) override;
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleConnectionError(const std::string& error) override;
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleServerError(Utils::Http::IHttpResponse& response) override;

private:
    const Market& market;
    std::string productId;
};

// Sends the receipt of one transaction to the server and returns the effects granted for it;
// applying them is left to the caller.
class ClaimProductHandler : public Api::Commands::IRequestHandler<Effects>
{
public:
    explicit ClaimProductHandler(Transaction transaction);
    std::string Description() const override { return "Claim product " + transaction.ProductId; }
    bool Enqueue() const override { return true; }
    std::shared_ptr<Utils::Http::IHttpRequest> CreateRequest() override;
    Effects HandleResponse(Utils::Http::IHttpResponse& response) override;
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleConnectionError(const std::string& error) override;
    Utils::AsyncResultPtr<Utils::FlowDirective> HandleServerError(Utils::Http::IHttpResponse& response) override;
    const std::string& RequestId() const { return requestId; }
    // Every scalar of a body as a JSON string.
    static Json Stringify(const Json& node);

private:
    // An own copy, so the request can still be built after the caller's transaction is gone.
    Transaction transaction;
    // Set in the constructor and not changed afterwards, so it identifies this claim across
    // attempts.
    std::string requestId;
};

} // namespace Game::Shop::Handlers
