// Tests of the web-request service: percent-encoding, the scripted fake, and libcurl against a
// loopback server.
#include "platform/http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "platform/curl_http.h"
#include "platform/headless/fake_http.h"
#include "platform/log.h"

namespace vm {
namespace {

using test::closed_port;
using test::loopback_server;
using test::received_request;

// --- url_encode ---

TEST(UrlEncode, KeepsUnreservedAndEncodesEverythingElse) {
  struct encode_case {
    std::string in;
    std::string out;
  };
  // Each row gives raw text and its encoded form. A space becomes %20 and a literal plus becomes
  // %2B, so a form decoder that reads plus as a space still gets the right text. The explicit
  // length 3 keeps the zero byte inside "a\0b"; built from the bare literal, the string would stop
  // after the a.
  const encode_case cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b", "a%20b"},
      {"sc={\"k\":1}&fb=7", "sc%3D%7B%22k%22%3A1%7D%26fb%3D7"},
      {"1+1=2/%?#", "1%2B1%3D2%2F%25%3F%23"},
      {"\r\n", "%0D%0A"},
      {std::string("a\0b", 3), "a%00b"},
      // Bytes above 0x7F are negative as char: they must still be two upper-case digits.
      {"\xC3\xA9\xFF\x80", "%C3%A9%FF%80"},
  };
  for (const encode_case& c : cases) EXPECT_EQ(url_encode(c.in), c.out) << c.in;
}

// --- fake_http ---

TEST(FakeHttp, RecordsRequestsWithIncreasingIdsAndAnswersNothingUnscripted) {
  fake_http web;
  // GETs and POSTs draw ids from one counter, so the POST that follows gets 2.
  EXPECT_EQ(web.get("http://maker/getmess.php?os=os_android"), 1);
  EXPECT_EQ(web.post("http://maker/vm/savedata.php?", "sc=x&fb=5"), 2);
  ASSERT_EQ(web.requests.size(), 2u);
  EXPECT_EQ(web.requests[0].method, "GET");
  EXPECT_EQ(web.requests[0].url, "http://maker/getmess.php?os=os_android");
  EXPECT_EQ(web.requests[0].body, "");
  EXPECT_EQ(web.requests[1].method, "POST");
  EXPECT_EQ(web.requests[1].id, 2);
  EXPECT_EQ(web.requests[1].body, "sc=x&fb=5");
  // With nothing scripted, a poll delivers nothing and both requests stay pending instead of
  // failing.
  EXPECT_TRUE(web.poll().empty());
  EXPECT_EQ(web.pending(), 2);
  EXPECT_EQ(web.last_id("http://maker/vm/"), 2);
  EXPECT_EQ(web.last_id("http://elsewhere/"), -1);
}

TEST(FakeHttp, ScriptedReplyComesOutOfTheNextPollOnce) {
  fake_http web;
  const request_id news = web.get("http://maker/getmess.php?os=os_ios");
  const request_id count = web.get("http://maker/ig.php");
  // Replies come out in the order they were scripted, not the order of sending: count has the
  // higher id but is answered first.
  web.reply(count, 0, "12");
  web.reply(news, 404, "gone");
  const std::vector<http_reply> first = web.poll();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].id, count);
  EXPECT_EQ(first[0].status, 0);
  // The HTTP code is derived from the scripted status: 0 stands for success and gives 200, 404 is
  // passed on as 404, and -1, meaning no answer at all, gives 0.
  EXPECT_EQ(first[0].http_code, 200);
  EXPECT_EQ(first[0].body, "12");
  EXPECT_EQ(first[1].id, news);
  EXPECT_EQ(first[1].status, 404);
  EXPECT_EQ(first[1].http_code, 404);
  EXPECT_EQ(web.pending(), 0);
  EXPECT_TRUE(web.poll().empty());

  // A reply for an id never sent is still delivered, so that a test can check
  // that an entity ignores replies that are not its own.
  web.reply(99, -1);
  const std::vector<http_reply> stray = web.poll();
  ASSERT_EQ(stray.size(), 1u);
  EXPECT_EQ(stray[0].id, 99);
  EXPECT_EQ(stray[0].status, -1);
  EXPECT_EQ(stray[0].http_code, 0);
}

TEST(FakeHttp, QueuedRulesAnswerRetriesInOrderAndOnlyTheirPrefix) {
  const std::string upload = "http://maker/vm/savedata.php?";
  fake_http web;
  // Three rules queue up under one prefix. Each answers a single matching request, oldest rule
  // first, which lets a test script a failure, a server error and then a success for successive
  // retries.
  web.reply_next(upload, -1);
  web.reply_next(upload, 500, "busy");
  web.reply_next(upload, 0, "saved");

  const request_id news = web.get("http://maker/getmess.php?os=os_android");
  const request_id first = web.post(upload, "sc=1");
  // A rule is taken when the request is sent, not when it is polled, so one of the three is
  // already gone here. The news request went out first but has another prefix and took none.
  EXPECT_EQ(web.unused_rules(), 2);
  // Sent and answered in the same frame is not possible: the reply waits for a poll.
  EXPECT_EQ(web.pending(), 2);
  std::vector<http_reply> replies = web.poll();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].id, first);
  EXPECT_EQ(replies[0].status, -1);

  const request_id second = web.post(upload, "sc=2");
  const request_id third = web.post(upload, "sc=3");
  replies = web.poll();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].id, second);
  EXPECT_EQ(replies[0].status, 500);
  EXPECT_EQ(replies[0].body, "busy");
  EXPECT_EQ(replies[1].id, third);
  EXPECT_EQ(replies[1].status, 0);
  EXPECT_EQ(replies[1].body, "saved");

  // The rules are spent: a fourth upload and the news stay unanswered.
  web.post(upload, "sc=4");
  EXPECT_TRUE(web.poll().empty());
  EXPECT_EQ(web.unused_rules(), 0);
  // The two left over are the news request and the fourth upload.
  EXPECT_EQ(web.pending(), 2);
  EXPECT_EQ(web.last_id("http://maker/getmess"), news);

  // The sent list keeps answered and unanswered requests alike, in sending order, so indexes 1 and
  // 3 are the second and fourth upload.
  const std::vector<fake_http_request> uploads = web.sent(upload);
  ASSERT_EQ(uploads.size(), 4u);
  EXPECT_EQ(uploads[1].body, "sc=2");
  EXPECT_EQ(uploads[3].body, "sc=4");
}

TEST(FakeHttp, RuleWaitsForARequestSentAfterIt) {
  fake_http web;
  // This request is already out when the rule is added, and it must stay unanswered: rules do not
  // reach back to earlier requests.
  const request_id before = web.get("http://maker/ag.php");
  web.reply_next("http://maker/ag.php", 0, "3");
  EXPECT_TRUE(web.poll().empty());
  const request_id after = web.get("http://maker/ag.php");
  const std::vector<http_reply> replies = web.poll();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].id, after);
  EXPECT_NE(replies[0].id, before);
}

// --- curl_http against the loopback server ---

std::vector<http_reply> wait_for_replies(http& web, std::size_t count) {
  // A guard against hanging, not a measure of speed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // The result can be shorter than count when the deadline passes, and longer when one poll brings
  // several replies at once, so callers check the size or the contents.
  std::vector<http_reply> replies;
  while (replies.size() < count && std::chrono::steady_clock::now() < deadline) {
    for (http_reply& r : web.poll()) replies.push_back(std::move(r));
    if (replies.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return replies;
}

// Meant for one request in flight, since further replies from the same poll are dropped. If time
// runs out the caller gets a default-constructed reply, not an error.
http_reply wait_for_reply(http& web) {
  std::vector<http_reply> replies = wait_for_replies(web, 1);
  return replies.empty() ? http_reply{} : replies.front();
}

// GoogleTest builds a new fixture for each test, so the server's record of requests starts empty
// and the ids of web start at 1 every time.
class CurlHttp : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on with an unusable
  // port.
  void SetUp() override { ASSERT_GT(server.port(), 0) << "the loopback server did not start"; }

  // Picks out the requests whose target equals the given one exactly, in the order the server
  // lists them. It filters a local copy, so the server's own record stays whole.
  std::vector<received_request> received_at(const std::string& target) const {
    std::vector<received_request> all = server.received();
    std::erase_if(all, [&target](const received_request& r) { return r.target != target; });
    return all;
  }

  // Declared first so that it outlives the back-end's connections.
  loopback_server server;
  curl_http web;
};

TEST_F(CurlHttp, GetReportsStatusCodeAndBodyPerRoute) {
  struct route_case {
    std::string target;
    int status;
    int http_code;
    std::string body;
  };
  // Status is 0 for a final answer in the 200 range and repeats the HTTP code for 404 and 500. A
  // redirect chain that is given up has status -1, yet http_code still shows the last 302.
  const route_case cases[] = {
      {"/hello", 0, 200, "hi"},
      {"/created", 0, 201, "made"},
      {"/missing", 404, 404, "missing"},
      {"/error", 500, 500, "boom"},
      {"/redirect", 0, 200, "hi"},
      // Four answers of 302 in a row exceed the three redirects followed.
      {"/loop", -1, 302, ""},
  };
  for (const route_case& c : cases) {
    const request_id id = web.get(server.url(c.target));
    const http_reply reply = wait_for_reply(web);
    EXPECT_EQ(reply.id, id) << c.target;
    EXPECT_EQ(reply.status, c.status) << c.target;
    EXPECT_EQ(reply.http_code, c.http_code) << c.target;
    EXPECT_EQ(reply.body, c.body) << c.target;
  }
  // The first request plus three followed redirects makes four visits.
  EXPECT_EQ(received_at("/loop").size(), 4u);
  const std::vector<received_request> hello = received_at("/hello");
  ASSERT_EQ(hello.size(), 2u);  // once asked, once redirected to
  EXPECT_EQ(hello[0].method, "GET");
  EXPECT_EQ(hello[0].headers.at("user-agent"), "Voltmender/1.0");
}

TEST_F(CurlHttp, PostSendsTheFormBodyAsUrlEncodedForm) {
  // Just the values are encoded; the = and & between fields stay bare so the server can split
  // them. The first field becomes sc=%7B%22a%22%3A%201%2C%20%22b%22%3A%20%22x%20y%22%7D.
  const std::string form =
      "sc=" + url_encode("{\"a\": 1, \"b\": \"x y\"}") + "&fb=" + url_encode("123");
  const request_id id = web.post(server.url("/echo"), form);
  const http_reply reply = wait_for_reply(web);
  EXPECT_EQ(reply.id, id);
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.body, form);

  const std::vector<received_request> seen = received_at("/echo");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, form);
  EXPECT_EQ(seen[0].headers.at("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].headers.at("user-agent"), "Voltmender/1.0");
}

TEST_F(CurlHttp, ExtraHeadersTravelWithGetsAndPostsAndABrokenLineIsNeverSent) {
  const http_headers bearer{"Authorization: Bearer abc.123"};
  web.get(server.url("/hello"), bearer);
  EXPECT_EQ(wait_for_reply(web).status, 0);
  web.post(server.url("/echo"), "a=1", bearer);
  EXPECT_EQ(wait_for_reply(web).status, 0);
  // Both requests have been answered by now, so the loop sees the GET and the POST.
  for (const received_request& r : server.received()) {
    EXPECT_EQ(r.headers.at("authorization"), "Bearer abc.123") << r.method;
  }
  // Adding a header of one's own must not displace the form content type.
  EXPECT_EQ(received_at("/echo").at(0).headers.at("content-type"),
            "application/x-www-form-urlencoded");

  // A value carrying a line break would smuggle a header of its own: the request
  // fails before anything reaches the server.
  const std::size_t before = server.received().size();
  web.get(server.url("/hello"), {"Authorization: Bearer x\r\nX-Admin: 1"});
  // The failure arrives through poll like any other reply, not from get itself.
  EXPECT_EQ(wait_for_reply(web).status, -1);
  EXPECT_EQ(server.received().size(), before);
}

TEST_F(CurlHttp, LargePostIsSentWithoutWaitingForContinue) {
  // Above this size libcurl would otherwise ask for "100 Continue" and stall
  // against servers that never send it.
  const std::string form = "sc=" + std::string(1'500'000, 's');
  web.post(server.url("/sink"), form);
  const http_reply reply = wait_for_reply(web);
  EXPECT_EQ(reply.status, 0);
  // The sink route answers with the number of bytes it received, here 1500003: "sc=" plus
  // 1,500,000 letters. Echoing the form back would break the one-mebibyte limit on replies.
  EXPECT_EQ(reply.body, std::to_string(form.size()));
  const std::vector<received_request> seen = received_at("/sink");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, form);
  EXPECT_EQ(seen[0].headers.count("expect"), 0u);
}

TEST_F(CurlHttp, PostWithAnEmptyBodyIsStillAPost) {
  web.post(server.url("/echo"), "");
  const http_reply reply = wait_for_reply(web);
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.body, "");
  const std::vector<received_request> seen = received_at("/echo");
  ASSERT_EQ(seen.size(), 1u);
  // An empty body must neither turn the request into a GET nor drop the length header, which tells
  // the server that no body follows.
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].headers.at("content-length"), "0");
}

TEST_F(CurlHttp, RepliesAreLimitedToOneMebibyte) {
  struct size_case {
    std::string target;
    int status;
    std::size_t body_size;
  };
  // With a Content-Length the reply is refused up front; without one it is
  // cut off while arriving: both paths must hold the limit exactly.
  const size_case cases[] = {
      {"/bytes/1048576", 0, 1048576},
      {"/bytes/1048577", -1, 0},
      {"/stream/1048576", 0, 1048576},
      {"/stream/1048577", -1, 0},
  };
  for (const size_case& c : cases) {
    web.get(server.url(c.target));
    const http_reply reply = wait_for_reply(web);
    // The limit is 1024 * 1024 = 1048576 bytes and is inclusive. One byte more fails the whole
    // request, and the part that had already arrived is not handed over.
    EXPECT_EQ(reply.status, c.status) << c.target;
    EXPECT_EQ(reply.body.size(), c.body_size) << c.target;
  }
}

TEST_F(CurlHttp, NoAnswerGivesMinusOneAndALogLine) {
  const closed_port closed;
  ASSERT_GT(closed.port(), 0);
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/hello";
  // A refused connection, a scheme that is not a web one, text that is no URL, and nothing at all.
  // The file address matters because libcurl can read local files itself, and it must not do so
  // here.
  const std::string cases[] = {refused, "file:///etc/hostname", "not a web address", ""};
  log_capture(true);
  for (const std::string& url : cases) {
    // Cleared for each case, so a line logged for an earlier URL cannot satisfy the check.
    log_clear_captured();
    const request_id id = web.get(url);
    const http_reply reply = wait_for_reply(web);
    EXPECT_EQ(reply.id, id) << url;
    EXPECT_EQ(reply.status, -1) << url;
    EXPECT_EQ(reply.http_code, 0) << url;
    // The id in the log line ties it to this request, for example "Web request 1" for the first
    // case.
    EXPECT_TRUE(std::any_of(log_captured().begin(), log_captured().end(),
                            [&](const std::string& line) {
                              return line.find("Web request " + std::to_string(id)) !=
                                     std::string::npos;
                            }))
        << url;
  }
  // Capturing is a global switch, so it is turned off again before other tests run.
  log_capture(false);
  EXPECT_EQ(web.pending(), 0);
}

TEST_F(CurlHttp, RequestsInFlightTogetherAreMatchedById) {
  const std::map<std::string, std::string> bodies = {{"/hello", "hi"},
                                                     {"/created", "made"},
                                                     {"/missing", "missing"},
                                                     {"/bytes/5000", std::string(5000, 'x')}};
  std::map<request_id, std::string> expected;
  // The expected body is filed under the id returned by get, because replies may finish in any
  // order.
  for (const auto& [target, body] : bodies) expected[web.get(server.url(target))] = body;
  expected[web.post(server.url("/echo"), "a=1&b=2")] = "a=1&b=2";
  // Four GETs and one POST are open at once, as nothing has been polled yet.
  EXPECT_EQ(web.pending(), 5);

  const std::vector<http_reply> replies = wait_for_replies(web, expected.size());
  ASSERT_EQ(replies.size(), expected.size());
  std::map<request_id, std::string> got;
  for (const http_reply& r : replies) got[r.id] = r.body;
  // With the number of replies already checked, equal maps also rule out an id answered twice: a
  // repeat would leave one entry missing.
  EXPECT_EQ(got, expected);
  EXPECT_EQ(web.pending(), 0);
  EXPECT_TRUE(web.poll().empty());
}

TEST_F(CurlHttp, IdsStartAtOneAndAreNeverReused) {
  std::vector<request_id> ids;
  ids.push_back(web.get(server.url("/hello")));
  ids.push_back(web.get("not a web address"));  // fails, but still takes an id
  EXPECT_EQ(wait_for_replies(web, 2).size(), 2u);
  ids.push_back(web.post(server.url("/echo"), "x=1"));
  ids.push_back(web.get(server.url("/missing")));
  EXPECT_EQ(wait_for_replies(web, 2).size(), 2u);
  // Ids 3 and 4 were handed out after 1 and 2 had been answered, so a finished request does not
  // free its number.
  EXPECT_EQ(ids, (std::vector<request_id>{1, 2, 3, 4}));

  // A second back-end numbers its own requests from 1.
  curl_http other;
  EXPECT_EQ(other.get(server.url("/hello")), 1);
  EXPECT_EQ(wait_for_reply(other).status, 0);
}

TEST_F(CurlHttp, TotalTimeoutEndsASlowRequest) {
  curl_http_limits limits;
  // Far below the 15 seconds that wait_for_reply allows, so the reply comes from the client's own
  // limit and not from the test giving up.
  limits.total_timeout_ms = 200;
  curl_http impatient(limits);
  const request_id id = impatient.get(server.url("/slow"));
  const http_reply reply = wait_for_reply(impatient);
  EXPECT_EQ(reply.id, id);
  // A timeout looks the same to the caller as a server that cannot be reached.
  EXPECT_EQ(reply.status, -1);
  EXPECT_EQ(reply.body, "");
}

TEST_F(CurlHttp, DestroyingWithRequestsInFlightReleasesThem) {
  // The sanitizer build checks that nothing leaks or is used after freeing.
  {
    curl_http leaving;
    leaving.get(server.url("/slow"));
    leaving.post(server.url("/slow"), "a=1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Waits until at least one request has reached the server, so that the client is destroyed
    // with a transfer really under way. The slow route must not have answered by then.
    while (received_at("/slow").empty() && std::chrono::steady_clock::now() < deadline) {
      EXPECT_TRUE(leaving.poll().empty());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(leaving.pending(), 2);
  }
  // The loop also ends at its deadline; this check tells that case apart from a request that
  // arrived.
  EXPECT_FALSE(received_at("/slow").empty());
}

}  // namespace
}  // namespace vm
