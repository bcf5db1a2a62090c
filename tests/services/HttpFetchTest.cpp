/*
 * Tests HttpFetch, and RemoteConfig on top of it, against a server on the local machine. Both work
 * by polling: a request is only begun by the call, and its handler runs from a later Poll, so each
 * test polls until the client is idle before it looks at the answer. The handlers write to locals
 * of the test by reference, which therefore have to outlive the request.
 */
#include "services/HttpFetch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "services/RemoteConfig.h"
#include "tests/services/LocalHttpServer.h"
#include "tests/support/EngineFixture.h"

namespace stillframe {
namespace {

using testing_support::LocalHttpServer;

// Polls until nothing is on its way; the wall-clock bound only keeps a fault from hanging.
template <class Client>
void PollUntilIdle(Client& client) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client.IsBusy() && std::chrono::steady_clock::now() < giveUp) {
        client.Poll();
        usleep(1000);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on, and so checks its answer
    // itself.
    ASSERT_FALSE(client.IsBusy());
}

TEST(HttpFetchTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // Other schemes, an address with no scheme, an empty one and one that lacks the colon. None
    // needs a server, as the refusal comes at the first Poll.
    const char* const refused[] = {"file:///etc/passwd",  "ftp://127.0.0.1/config",
                                   "gopher://127.0.0.1/", "dict://127.0.0.1/",
                                   "127.0.0.1/config",    "",
                                   "http//127.0.0.1"};
    HttpFetch http;
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> answer;
        http.Get(url, [&](const HttpResponse& response) { answer = response; });
        // Never from inside Get: a caller's state must be whole when its handler runs.
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(http.IsBusy());
        http.Poll();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->outcome, HttpOutcome::BadAddress);
        EXPECT_FALSE(http.IsBusy());
    }
}

TEST(HttpFetchTest, ACancelledRequestNeverAnswers) {
    LocalHttpServer server;
    // With no reply from the server, the request is still open when it is cancelled.
    server.Silent();
    HttpFetch http(HttpLimits{500, 300, 1024});
    bool answered = false;
    // The flag is set whatever the outcome, so a failure reported after the cancel would be caught
    // as well as an answer.
    const int request = http.Get(server.Url(), [&](const HttpResponse&) { answered = true; });
    http.Poll();
    http.Cancel(request);
    PollUntilIdle(http);
    EXPECT_FALSE(answered);
}

TEST(HttpFetchTest, AnOverlongResponseHeaderIsToldByItsBound) {
    // Each padding line is 11 + 1000 + 2 = 1013 bytes, so the loop stops after 2071 lines, at
    // 2097923 bytes. No single line is long there: the bound has to hold for the header as a
    // whole.
    const std::size_t huge = 2 * 1024 * 1024;
    std::string manyLines;
    while (manyLines.size() < huge)
        manyLines += "X-Padding: " + std::string(1000, 'p') + "\r\n";
    const struct {
        const char* what;
        std::string headers;
    } cases[] = {
        {"one line of 2 MB", "X-Big: " + std::string(huge, 'b') + "\r\n"},
        {"2 MB of short lines", manyLines},
    };
    LocalHttpServer server;
    server.Reply(200, "{}");
    HttpFetch http;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.ExtraHeaders(c.headers);
        std::optional<HttpResponse> answer;
        http.Get(server.Url(), [&](const HttpResponse& response) { answer = response; });
        PollUntilIdle(http);
        ASSERT_TRUE(answer.has_value());
        // The body is only two bytes, so the refusal can come from nothing but the header.
        EXPECT_EQ(answer->outcome, HttpOutcome::TooLarge);
        EXPECT_EQ(answer->reason, "response header too long (over " +
                                      std::to_string(HttpLimits{}.maxHeaderBytes) + " bytes)");
    }
}

class RemoteConfigTest : public testing_support::EngineFixture {};

TEST_F(RemoteConfigTest, AttributesTravelAsQueryParametersAndOneRequestServesAll) {
    LocalHttpServer server;
    server.Reply(200, R"({"UpdateStr": 1})");
    // The address already has a query, so the attributes must be joined to it with `&` and not
    // with a second `?`.
    RemoteConfig config(engine, server.Url("/config?build=7"), HttpLimits{500, 2000, 1024});
    auto owner = std::make_shared<engine::Lifetime>();
    int answers = 0;
    config.AddFetchCompleteHandler(owner, [&](const ConfigResponse& response) {
        EXPECT_EQ(response.origin, ConfigOrigin::Server);
        ++answers;
    });
    // The space and the `&` in the value must be escaped, as `%20` and `%26`; a bare `&` would end
    // the parameter after "de".
    config.Fetch({{"lang", "de & fr"}}, {{"v", "1.4"}});
    // Asked again while the first is on its way: that one answers both.
    config.Fetch({}, {});
    // A fetch on its way keeps the engine from being idle, until its answer has been handled.
    EXPECT_FALSE(engine.IsIdle());
    PollUntilIdle(config);
    EXPECT_TRUE(engine.IsIdle());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(server.Targets(),
              std::vector<std::string>{"/config?build=7&user.lang=de%20%26%20fr&app.v=1.4"});

    // A handler whose owner is gone is never run.
    owner->alive = false;
    config.Fetch({}, {});
    PollUntilIdle(config);
    EXPECT_EQ(answers, 1);
    // The second request did go out; only the handler was left out.
    EXPECT_EQ(server.Targets().size(), 2u);
}

}  // namespace
}  // namespace stillframe
