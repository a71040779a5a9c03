/*
 * Fixes the rules of the HTTP helpers: joining and escaping URLs, classing status codes, reading
 * charsets and hiding tokens in log text, then how built requests are sent and time out. The
 * HttpUtils tests are plain input and output checks with no state. The HttpRequestTest cases
 * install an in-process transport as the current one before building requests, step frames so that
 * they are carried out, and then read the transport's record or the request's own response.
 */
#include <gtest/gtest.h>

#include "engine/net/InProcessTransport.h"
#include "server/http/EngineHttpRequest.h"
#include "server/http/HttpRequestFactory.h"
#include "server/http/HttpUtils.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::Utils::Http::HttpRequestFactory;
using Game::Utils::Http::HttpUtils;

TEST(HttpUtils, AppendPathJoinsWithOneSlash)
{
    struct Case
    {
        std::string url, path, out;
    };
    const Case cases[] = {
        {"http://h/", "/users", "http://h/users"},
        {"http://h", "users", "http://h/users"},
        {"http://h/", "users", "http://h/users"},
        {"http://h", "/users", "http://h/users"},
        {"http://h", "", "http://h/"},
        {"http://h//", "//x", "http://h///x"},
    };
    for (auto& c : cases)
        EXPECT_EQ(HttpUtils::AppendPath(c.url, c.path), c.out) << c.url << " + " << c.path;
}

TEST(HttpUtils, AddQueryParameterAndEscaping)
{
    // The separator depends on whether the URL already has a question mark. A missing value still
    // writes the name with an empty value instead of dropping the parameter.
    EXPECT_EQ(HttpUtils::AddQueryParameter("a?x=1", "language", std::string("en")), "a?x=1&language=en");
    EXPECT_EQ(HttpUtils::AddQueryParameter("a", "language", std::string("en")), "a?language=en");
    EXPECT_EQ(HttpUtils::AddQueryParameter("a", "language", std::string("a b&c")), "a?language=a+b%26c");
    EXPECT_EQ(HttpUtils::AddQueryParameter("a", "language", std::nullopt), "a?language=");
    struct Case
    {
        std::string in, out;
    };
    // Each row is checked in both directions. Escapes use lower-case hex digits and work byte by
    // byte, so a two-byte UTF-8 character becomes two escapes.
    const Case cases[] = {
        {"plain-text_1.2~*", "plain-text_1.2~*"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"\n\x7f", "%0a%7f"},
        {"\xC3\xA9", "%c3%a9"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(HttpUtils::UrlEncode(c.in), c.out);
        EXPECT_EQ(HttpUtils::UrlDecode(c.out), c.in);
    }
    // A plus decodes to a space, which is why a literal plus has to be written as %2b, as in the
    // table above.
    EXPECT_EQ(HttpUtils::UrlDecode("a+b"), "a b");
}

TEST(HttpUtils, StatusClasses)
{
    for (int code : {200, 204, 299})
        EXPECT_TRUE(HttpUtils::IsSuccessCode(code)) << code;
    // 199 and 300 lie just outside the success range on either side.
    for (int code : {199, 300, 404, 500})
        EXPECT_FALSE(HttpUtils::IsSuccessCode(code)) << code;
    // The codes are chosen singly, not by range: 502, 503 and 504 count as connection errors while
    // 500 and 501 do not. In the failing network test a 500 leads to the reload popup, so widening
    // this set would change what the player sees.
    for (int code : {407, 408, 429, 451, 502, 503, 504, 511})
        EXPECT_TRUE(HttpUtils::IsConnectionErrorCode(code)) << code;
    for (int code : {400, 401, 403, 404, 409, 500, 501})
        EXPECT_FALSE(HttpUtils::IsConnectionErrorCode(code)) << code;
    EXPECT_TRUE(HttpUtils::IsForbiddenCode(403));
    EXPECT_FALSE(HttpUtils::IsForbiddenCode(401));
}

TEST(HttpUtils, GetEncodingFallsBackToTheDefault)
{
    EXPECT_EQ(HttpUtils::GetEncoding(std::nullopt, "utf-8"), "utf-8");
    // The charset name comes back in lower case, whatever case the header used.
    EXPECT_EQ(HttpUtils::GetEncoding(std::string("text/plain; charset=ISO-8859-1"), "utf-8"), "iso-8859-1");
    // The quotes are removed. The default here is "x", so the expected name can only come from the
    // header.
    EXPECT_EQ(HttpUtils::GetEncoding(std::string("text/plain; charset=\"utf-16\""), "x"), "utf-16");
    EXPECT_EQ(HttpUtils::GetEncoding(std::string("application/json"), "utf-8"), "utf-8");
    // A charset that is well formed but unknown is treated like a missing one.
    EXPECT_EQ(HttpUtils::GetEncoding(std::string("text/plain; charset=klingon"), "utf-8"), "utf-8");
    EXPECT_EQ(HttpUtils::GetEncoding(std::string("garbage"), "utf-8"), "utf-8");
}

TEST(HttpUtils, MasksTokensInLogText)
{
    // The value is hidden up to the next ampersand or the end of the text, and the method name in
    // front does not get in the way.
    EXPECT_EQ(HttpUtils::MaskUrl("PUT http://h/users/u1/x?access_token=SECRET&language=en"),
              "PUT http://h/users/u1/x?access_token=***&language=en");
    EXPECT_EQ(HttpUtils::MaskUrl("GET http://h/a?language=en&access_token=SECRET"),
              "GET http://h/a?language=en&access_token=***");
    EXPECT_EQ(HttpUtils::MaskBody(R"(200 {"id":"u1","accessToken":"SECRET"})"),
              R"(200 {"id":"u1","accessToken":"***"})");
    // The token holds an escaped quote. Masking has to run on to the real closing quote, or the
    // "b" would stay readable in the log; the spaces around the colon are kept.
    EXPECT_EQ(HttpUtils::MaskBody(R"({"accessToken" : "a\"b"})"), R"({"accessToken" : "***"})");
}

class HttpRequestTest : public Engine::Testing::HeadlessTest
{
protected:
    void TearDown() override
    {
        // The current transport is set globally and outlives the fixture, so it is cleared here to
        // keep later tests from sending through this one.
        Engine::WebTransport::SetCurrent(nullptr);
        HeadlessTest::TearDown();
    }
};

TEST_F(HttpRequestTest, FactoryBodiesAndHeaders)
{
    auto transport = std::make_shared<Engine::InProcessTransport>([](const Engine::WebRequestData&) {
        return std::optional<Engine::WebResponseData>({200, {}, "", ""});
    });
    Engine::WebTransport::SetCurrent(transport);
    // An ordered object keeps "b" before "a", and the body check depends on that; a plain
    // nlohmann::json object would sort the keys.
    nlohmann::ordered_json body = {{"b", "1"}, {"a", "2"}};
    std::vector<std::shared_ptr<Game::Utils::Http::IHttpRequest>> requests = {
        HttpRequestFactory::Post("http://h/1", &body),
        HttpRequestFactory::Post("http://h/2", static_cast<const nlohmann::ordered_json*>(nullptr)),
        HttpRequestFactory::Put("http://h/3", std::string("3")),
        HttpRequestFactory::Get("http://h/4"),
    };
    // A length set by hand must not reach the transport; the loop at the end checks that no
    // request carries this header.
    requests[3]->SetHeader("Content-Length", "99");
    for (auto& r : requests)
        r->Send();
    Step();
    const auto& sent = transport->sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].body.value_or(""), R"({"b":"1","a":"2"})");
    // Gives nullopt for a missing header, so absent and empty stay apart. Names are compared
    // exactly, including case.
    auto header = [](const Engine::WebRequestData& d, const std::string& name) -> std::optional<std::string> {
        for (auto& [n, v] : d.headers)
            if (n == name)
                return v;
        return std::nullopt;
    };
    EXPECT_EQ(header(sent[0], "Content-Type").value_or(""), "application/json");
    // A POST with a null body sends none but still declares JSON, whereas the PUT with a string
    // body below gets no content type.
    EXPECT_FALSE(sent[1].body.has_value());
    EXPECT_EQ(header(sent[1], "Content-Type").value_or(""), "application/json");
    EXPECT_EQ(sent[2].method, "PUT");
    EXPECT_EQ(sent[2].body.value_or(""), "3");
    EXPECT_FALSE(header(sent[2], "Content-Type").has_value());
    for (auto& d : sent)
        EXPECT_FALSE(header(d, "Content-Length").has_value()) << d.url;
    EXPECT_EQ(requests[0]->GetResponse()->StatusCode(), 200);
}

TEST_F(HttpRequestTest, TimeoutAbortsOnTheFirstPollAfterItAndGivesNoResponse)
{
    // The handler gives no response, so both requests stay pending and only a timeout can end the
    // wait.
    auto transport = std::make_shared<Engine::InProcessTransport>(
        [](const Engine::WebRequestData&) { return std::optional<Engine::WebResponseData>(); });
    Engine::WebTransport::SetCurrent(transport);
    auto timed = HttpRequestFactory::Get("http://h/slow");
    // The timeout is in milliseconds, so this is 10 seconds. The steps below stop at 9.9 seconds,
    // still waiting, and then at 10.1, just past the limit.
    timed->Timeout(10000);
    auto untimed = HttpRequestFactory::Get("http://h/slow2");
    auto waitTimed = timed->Send();
    auto waitUntimed = untimed->Send();
    StepSeconds(9.9f, 0.1f);
    EXPECT_TRUE(waitTimed->keepWaiting());
    StepSeconds(0.2f, 0.1f);
    EXPECT_FALSE(waitTimed->keepWaiting());
    // A timeout shows as a null response together with an error, so code that reads a response
    // must check for null first.
    EXPECT_EQ(timed->GetResponse(), nullptr);
    EXPECT_TRUE(timed->Error().has_value());
    // With no timeout set, the second request is still waiting after about 40 seconds in all.
    StepSeconds(30.0f, 0.5f);
    EXPECT_TRUE(waitUntimed->keepWaiting());
    EXPECT_EQ(untimed->GetResponse(), nullptr);
}

} // namespace
