// The embedded server over a real loopback socket, spoken to with libcurl.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/core/EmbeddedServer.h"

namespace {

using nlohmann::json;

// What Send brings back. The status stays 0 if no response arrived, which matches none of the
// expected codes.
struct Reply
{
    long status = 0;
    std::string body;
    std::string headers;
};

// The callback libcurl uses for body and headers alike; out is the string set for each in Send.
// Data may come in several pieces and isn't null-terminated, hence the append with a length.
// Returning any number other than the bytes received would make libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Makes one request on a handle of its own, so no option or connection carries over to the next
// call.
Reply Send(const std::string& method, const std::string& url, const std::string& body = "",
           const std::vector<std::string>& extraHeaders = {"Content-Type: application/json"})
{
    Reply reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Sets just the method's word. The body options below would make the request a POST, and this
    // turns it into PUT where that is asked for.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_slist* headers = nullptr;
    for (const std::string& header : extraHeaders)
        headers = curl_slist_append(headers, header.c_str());
    // With no extra headers the list stays null, which libcurl accepts. It isn't copied, so it may
    // be freed only after the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (method != "GET") {
        // libcurl keeps this pointer without copying, so body must live until the transfer ends.
        // The explicit size keeps it from measuring the text up to a null byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)body.size());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
    // Seconds for the entire transfer, so a server that never answers fails the test and doesn't
    // hang it.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    CURLcode code = curl_easy_perform(curl);
    // An EXPECT, as ASSERT can't be used in a function that returns a value; the cleanup below
    // also runs after a failure.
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
    // The address ends with a slash, so paths are added without a leading one.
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
    // The body sent was the bare number 3, but the state gives the preference back as the string
    // "3".
    EXPECT_EQ(json::parse(Send("GET", user + "/state" + query).body)["preferences"]["taskTrigger-intro"], "3");

    Reply wrong = Send("GET", user + "/state?access_token=nope");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_TRUE(json::parse(wrong.body).contains("error"));

    server.Stop();
    // Stopping a second time must do no harm, and the destructor still follows after that.
    server.Stop();
}

// What the HTTP library refuses by itself answers with its own code and message, and is logged.
TEST(Loopback, LibraryRefusalsHaveTheirOwnCodesAndLogLines)
{
    // The log function holds its own shares of the list and the mutex, so both last as long as any
    // copy of it. The mutex is there because lines can be added from the server's threads while
    // the test reads them.
    auto lines = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    Devserver::ServerOptions options;
    options.log = [lines, mutex](const std::string& line) {
        std::lock_guard lock(*mutex);
        lines->push_back(line);
    };
    Devserver::EmbeddedServer server(options);
    const std::string base = server.Url();
    const size_t limit = Devserver::Server::kMaxBodyBytes;
    struct Case
    {
        const char* name;
        std::string path;
        std::string body;
        std::vector<std::string> headers;
        long status;
        // The exact text expected in the answer's "error" member.
        const char* code;
    };
    // The boundary "b" here has to match the one in the case's Content-Type header. The body is
    // tiny, so the refusal is about its type and not its size.
    const std::string multipart = "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n{}\r\n--b--\r\n";
    // The limit plus one byte is the smallest body that must be refused. The chunked case
    // announces no length up front, so the size shows only while reading. "Content-Type:" with
    // nothing after the colon makes libcurl leave that header out.
    const std::vector<Case> cases = {
        {"JSON just over 1 MB",
         "signup/guest",
         std::string(limit + 1, ' '),
         {"Content-Type: application/json"},
         413,
         "body_too_large"},
        {"plain text far over",
         "signup/guest",
         std::string(3 * limit, 'x'),
         {"Content-Type: text/plain"},
         413,
         "body_too_large"},
        {"a form over 1 MB",
         "signup/guest",
         std::string(limit + 1, 'a'),
         {"Content-Type: application/x-www-form-urlencoded"},
         413,
         "body_too_large"},
        {"chunked over 1 MB",
         "signup/guest",
         std::string(limit + 1, ' '),
         {"Content-Type: application/json", "Transfer-Encoding: chunked"},
         413,
         "body_too_large"},
        {"no content type over 1 MB",
         "signup/guest",
         std::string(limit + 1, ' '),
         {"Content-Type:"},
         413,
         "body_too_large"},
        {"multipart",
         "signup/guest",
         multipart,
         {"Content-Type: multipart/form-data; boundary=b"},
         415,
         "unsupported_media_type"},
        {"target too long", "blueprints/" + std::string(20000, 'a'), "", {}, 414, "uri_too_long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines->clear();
        // An empty body stands for GET, which only the long target uses; the others are sent as
        // POST.
        Reply reply = Send(c.body.empty() ? "GET" : "POST", base + c.path, c.body, c.headers);
        EXPECT_EQ(reply.status, c.status);
        json body = json::parse(reply.body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << reply.body;
        // A missing member reads as an empty string and fails the comparison without throwing.
        EXPECT_EQ(body.value("error", ""), c.code);
        EXPECT_NE(reply.headers.find("Melko-Server-Time: "), std::string::npos);
        std::lock_guard lock(*mutex);
        ASSERT_EQ(lines->size(), 1u);
        EXPECT_NE(lines->front().find(" " + std::to_string(c.status)), std::string::npos) << lines->front();
        // The target of 20000 letters must have been shortened or dropped for its line to stay
        // below this.
        EXPECT_LT(lines->front().size(), 200u) << "the log keeps no long target";
    }
}

// No request is sent and Stop isn't called, so the destructor has to end a server that has barely
// begun. Three rounds in a row also show that one leaves nothing behind that keeps the next from
// starting.
TEST(Loopback, StopsRightAfterStarting)
{
    for (int i = 0; i < 3; ++i) {
        Devserver::EmbeddedServer server(Devserver::ServerOptions{});
        EXPECT_GT(server.Port(), 0);
    }
}

} // namespace
