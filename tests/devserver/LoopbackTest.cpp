// The embedded server over a real loopback socket, spoken to with libcurl.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include "devserver/core/EmbeddedServer.h"

namespace {

using nlohmann::json;

struct Reply
{
    long status = 0;
    std::string body;
    std::string headers;
};

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

Reply Send(const std::string& method, const std::string& url, const std::string& body = "")
{
    Reply reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)body.size());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    CURLcode code = curl_easy_perform(curl);
    EXPECT_EQ(code, CURLE_OK) << curl_easy_strerror(code);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

TEST(Loopback, EmbeddedServerSpeaksHttp)
{
    Devserver::ServerOptions options;
    options.testMode = true;
    Devserver::EmbeddedServer server(options);
    ASSERT_GT(server.Port(), 0);
    const std::string base = server.Url();
    EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u);

    Reply signup = Send("POST", base + "signup/guest", "{}");
    ASSERT_EQ(signup.status, 200) << signup.body;
    EXPECT_NE(signup.headers.find("Melko-Server-Time: "), std::string::npos) << signup.headers;
    json credentials = json::parse(signup.body);
    std::string user = base + "users/" + credentials["id"].get<std::string>();
    std::string query = "?access_token=" + credentials["accessToken"].get<std::string>() + "&language=en";

    Reply state = Send("GET", user + "/state" + query);
    ASSERT_EQ(state.status, 200);
    EXPECT_EQ(json::parse(state.body)["world"]["islands"].size(), 4u);

    Reply pref = Send("PUT", user + "/preferences/taskTrigger-intro" + query, "3");
    EXPECT_EQ(pref.status, 200);
    EXPECT_EQ(json::parse(Send("GET", user + "/state" + query).body)["preferences"]["taskTrigger-intro"], "3");

    Reply wrong = Send("GET", user + "/state?access_token=nope");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_TRUE(json::parse(wrong.body).contains("error"));

    // Just over the limit the core refuses; far over it the listener does; both answer JSON.
    for (size_t size : {Devserver::Server::kMaxBodyBytes + 1, 3 * Devserver::Server::kMaxBodyBytes}) {
        Reply big = Send("PUT", user + "/preferences/big" + query, std::string(size, 'x'));
        EXPECT_EQ(big.status, 413) << size;
        EXPECT_FALSE(json::parse(big.body, nullptr, false).is_discarded()) << big.body;
        EXPECT_NE(big.headers.find("Melko-Server-Time: "), std::string::npos);
    }
    server.Stop();
    server.Stop();
}

TEST(Loopback, StopsRightAfterStarting)
{
    for (int i = 0; i < 3; ++i) {
        Devserver::EmbeddedServer server(Devserver::ServerOptions{});
        EXPECT_GT(server.Port(), 0);
    }
}

} // namespace
