/*
 * Runs the curl client against a small HTTP server on the loopback interface and checks where it
 * stops reading or refuses to start. Each test sets the server's answer first, then performs a
 * request and compares the whole response: status, body and whether the body was cut.
 */
#include "network/http/CurlHttpClient.hpp"
#include "network/support/LoopbackHttpServer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cadenzio {
namespace {

using testing::LoopbackHttpServer;

TEST(CurlHttpClientTest, AnAnswerLongerThanTheRequestAllowsComesBackCut) {
    LoopbackHttpServer server;
    server.answerWith(200, std::string(1000, 'x'));
    CurlHttpClient client;
    HttpRequest request;
    request.url = server.url("/feed");
    request.maxAnswerBytes = 1000;
    // An answer of exactly the allowed size is whole: 1000 bytes against a limit of 1000 leave the
    // cut flag false. One byte less, below, sets it.
    EXPECT_EQ(client.perform(request), (HttpResponse{200, std::string(1000, 'x'), false}));
    request.maxAnswerBytes = 999;
    const HttpResponse cut = client.perform(request);
    EXPECT_EQ(cut.status, 200);
    EXPECT_TRUE(cut.cut);
    // Only the upper bound is fixed; how much of a cut body is kept is left open.
    EXPECT_LE(cut.body.size(), 999u);
}

TEST(CurlHttpClientTest, OnlyTheBodyOfASuccessfulAnswerIsStreamed) {
    LoopbackHttpServer server;
    CurlHttpClient client;
    HttpRequest request;
    request.url = server.url("/archive");
    std::string streamed;
    // Appends, since a body may arrive in several pieces. The response itself keeps an empty body
    // when streaming.
    const auto sink = [&streamed](std::string_view piece) { streamed.append(piece); };

    server.answerWith(200, "archive bytes");
    EXPECT_EQ(client.performStreaming(request, sink), (HttpResponse{200, "", false}));
    EXPECT_EQ(streamed, "archive bytes");

    // Emptied so that anything found here afterwards can only come from the 404 answer.
    streamed.clear();
    server.answerWith(404, "not here");
    EXPECT_EQ(client.performStreaming(request, sink), (HttpResponse{404, "", false}));
    EXPECT_EQ(streamed, "") << "the body of a failure is not read";
}

TEST(CurlHttpClientTest, AnHttpsOnlyRequestRefusesPlainHttp) {
    LoopbackHttpServer server;
    CurlHttpClient client;
    HttpRequest request;
    request.url = server.url("/feed");
    request.httpsOnly = true;
    try {
        client.perform(request);
        FAIL() << "a plain HTTP address was fetched";
    } catch (const HttpTransportError& error) {
        EXPECT_EQ(error.reason(), HttpTransportError::Reason::schemeRefused);
    }
    // The refusal comes before any request goes out: the server has seen none, so this is not an
    // error raised after the answer.
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace cadenzio
