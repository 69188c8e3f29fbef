#include "platform/backend/native/http_curl.h"
#include "platform/http.h"
#include "tests/common/fake_http.h"
#include "tests/common/log_capture.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing_common::FakeHttpClient;
using testing_common::LogCapture;

// The reading side of application/x-www-form-urlencoded, to check that what is sent reads back as the fields.
std::optional<FormFields> FormDecode(std::string_view body) {
    auto decode = [](std::string_view text) -> std::optional<std::string> {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '+') {
                out += ' ';
            } else if (c == '%') {
                auto hex = [](char h) -> int {
                    if (h >= '0' && h <= '9') return h - '0';
                    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                    return -1; // FormEncode writes upper case only
                };
                if (i + 2 >= text.size() || hex(text[i + 1]) < 0 || hex(text[i + 2]) < 0) return std::nullopt;
                out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
                i += 2;
            } else if (c == '&' || c == '=') {
                return std::nullopt;
            } else {
                out += c;
            }
        }
        return out;
    };
    FormFields fields;
    if (body.empty()) return fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        auto name = decode(pair.substr(0, eq));
        auto value = decode(pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        fields.emplace_back(*name, *value);
        start = end + 1;
    }
    return fields;
}

// ---------------------------------------------------------------------------------------------------------
// Form encoding

struct EncodeCase {
    FormFields fields;
    std::string encoded;
};

class FormEncodeTable : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FormEncodeTable, EncodesAndReadsBackAsTheSameFields) {
    const EncodeCase& c = GetParam();
    std::string encoded = FormEncode(c.fields);
    EXPECT_EQ(encoded, c.encoded);
    std::optional<FormFields> decoded = FormDecode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(*decoded, c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormEncodeTable,
    ::testing::Values(
        EncodeCase{{}, ""}, EncodeCase{{{"action", "login"}}, "action=login"},
        EncodeCase{{{"action", "save"}, {"name", ""}, {"id", "42"}}, "action=save&name=&id=42"},
        EncodeCase{{{"name", "Ravi Kumar"}}, "name=Ravi+Kumar"},
        EncodeCase{{{"name", "a&action=steal"}}, "name=a%26action%3Dsteal"},
        EncodeCase{{{"sum", "1+1=2"}}, "sum=1%2B1%3D2"}, EncodeCase{{{"pct", "100%"}}, "pct=100%25"},
        EncodeCase{{{"pct", "%41"}}, "pct=%2541"}, EncodeCase{{{"city", "Pun\xc3\xa9"}}, "city=Pun%C3%A9"},
        EncodeCase{{{"rupee", "\xe2\x82\xb9"}}, "rupee=%E2%82%B9"},
        EncodeCase{{{"lines", "a\nb\r\nc"}}, "lines=a%0Ab%0D%0Ac"},
        EncodeCase{{{"nul", std::string("a\0b", 3)}}, "nul=a%00b"},
        EncodeCase{{{"safe", "AZaz09*-._"}}, "safe=AZaz09*-._"},
        EncodeCase{{{"marks", "~!'()/?#;:@$,[]\"<>\\^`{|}"}},
                   "marks=%7E%21%27%28%29%2F%3F%23%3B%3A%40%24%2C%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D"},
        EncodeCase{{{"odd key&=", "v"}}, "odd+key%26%3D=v"}, EncodeCase{{{"", "x"}, {"x", ""}}, "=x&x="}));

// ---------------------------------------------------------------------------------------------------------
// Address policy

struct UrlCase {
    std::string url;
    bool allowed;
};

class UrlPolicyTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlPolicyTable, AllowsOnlyHttpsOrLoopbackHttp) {
    UrlVerdict verdict = CheckUrl(GetParam().url);
    EXPECT_EQ(verdict.allowed, GetParam().allowed) << GetParam().url << ": " << verdict.reason;
    EXPECT_EQ(verdict.reason.empty(), verdict.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlPolicyTable,
    ::testing::Values(
        UrlCase{"https://api.example.com/game.php", true},
        UrlCase{"HTTPS://Api.Example.com:8443/x?y=1#z", true}, UrlCase{"https://example.com", true},
        UrlCase{"https://[2001:db8::1]/x", true}, UrlCase{"http://127.0.0.1:8080/x", true},
        UrlCase{"http://127.255.10.1/", true}, UrlCase{"http://localhost/x", true},
        UrlCase{"http://LOCALHOST:1", true}, UrlCase{"http://[::1]:9000/", true},
        UrlCase{"http://api.example.com/game.php", false}, UrlCase{"http://128.0.0.1/", false},
        UrlCase{"http://10.0.0.1/", false}, UrlCase{"http://127.0.0.1.example.com/", false},
        UrlCase{"http://localhost.example.com/", false}, UrlCase{"http://127.1/", false},
        UrlCase{"http://0177.0.0.1/", false}, UrlCase{"http://127.0.0.256/", false},
        UrlCase{"http://[::2]/", false}, UrlCase{"http://127.0.0.1@example.com/", false},
        UrlCase{"https://user:pass@example.com/", false}, UrlCase{"http://[::1.example.com]/", false},
        UrlCase{"https://example.com\\@evil.com/", false}, UrlCase{"ftp://127.0.0.1/file", false},
        UrlCase{"file:///etc/passwd", false}, UrlCase{"gopher://127.0.0.1/", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"//example.com/x", false},
        UrlCase{"example.com/x", false}, UrlCase{"https://", false}, UrlCase{"https:///path", false},
        UrlCase{"https://exa mple.com/", false}, UrlCase{"https://example.com/a\nb", false},
        UrlCase{"https://ex%61mple.com/", false}, UrlCase{"https://example.com:0/", false},
        UrlCase{"https://example.com:99999/", false}, UrlCase{"https://example.com:/", false},
        UrlCase{"https://example.com:8a/", false}, UrlCase{"https://caf\xc3\xa9.example/", false},
        UrlCase{"", false}));

TEST(UrlForLog, DropsQueryAndCredentials) {
    EXPECT_EQ(UrlForLog("https://example.com/game.php?id=secret#x"), "https://example.com/game.php");
    EXPECT_EQ(UrlForLog("https://user:pass@example.com/a"), "https://***@example.com/a");
    EXPECT_EQ(UrlForLog("https://example.com/a@b"), "https://example.com/a@b");
}

// ---------------------------------------------------------------------------------------------------------
// The scripted fake

TEST(FakeHttpClient, AnswersByActionThenUrlThenDefaultOnlyFromPoll) {
    FakeHttpClient http;
    http.Answer("login", R"({"ok":1})");
    http.Fail("buy", "timeout");
    http.AnswerUrl("https://cdn.example.com/settings.json", "{}");
    http.SetDefault(FakeHttpClient::Ok("fallback"));

    std::vector<std::pair<std::string, HttpResponse>> answers;
    auto record = [&](std::string name) {
        return [&answers, name](HttpResponse r) { answers.emplace_back(name, r); };
    };
    http.Post("https://api.example.com/game.php", {{"action", "login"}, {"user", "a b"}}, record("login"));
    http.Post("https://api.example.com/game.php", {{"action", "buy"}}, record("buy"));
    http.Get("https://cdn.example.com/settings.json", record("settings"));
    http.Post("https://api.example.com/game.php", {{"action", "other"}}, record("other"));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(http.Pending(), 4u);

    http.Poll();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].first, "login");
    EXPECT_TRUE(answers[0].second.ok);
    EXPECT_EQ(answers[0].second.text, R"({"ok":1})");
    EXPECT_FALSE(answers[1].second.ok);
    EXPECT_EQ(answers[1].second.error, "timeout");
    EXPECT_EQ(answers[2].second.text, "{}");
    EXPECT_EQ(answers[3].second.text, "fallback");
    EXPECT_EQ(http.Pending(), 0u);

    ASSERT_EQ(http.Requests().size(), 4u);
    EXPECT_EQ(http.Requests()[0].method, HttpMethod::Post);
    EXPECT_EQ(http.Requests()[0].Field("user"), "a b");
    EXPECT_EQ(http.Requests()[2].method, HttpMethod::Get);
    EXPECT_EQ(http.Requests()[2].url, "https://cdn.example.com/settings.json");
    EXPECT_EQ(http.CountAction("buy"), 1u);
}

TEST(FakeHttpClient, ScriptedAnswersAreUsedInOrderAndTheLastStays) {
    FakeHttpClient http;
    http.Fail("sync", "could not connect");
    http.Answer("sync", "first");
    http.Answer("sync", "then");
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i)
        http.Post("https://x.example/", {{"action", "sync"}},
                  [&](HttpResponse r) { got.push_back(r.ok ? r.text : r.error); });
    http.Poll();
    EXPECT_EQ(got, (std::vector<std::string>{"could not connect", "first", "then", "then"}));
}

TEST(FakeHttpClient, HeldAnswersArriveInTheOrderReleased) {
    FakeHttpClient http;
    http.SetDefault(FakeHttpClient::Ok("x"));
    http.HoldAnswers(true);
    std::vector<int> order;
    RequestId first =
        http.Post("https://x.example/", {{"action", "a"}}, [&](HttpResponse) { order.push_back(1); });
    RequestId second =
        http.Post("https://x.example/", {{"action", "b"}}, [&](HttpResponse) { order.push_back(2); });
    RequestId third =
        http.Post("https://x.example/", {{"action", "c"}}, [&](HttpResponse) { order.push_back(3); });
    http.Poll();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(http.Held(), 3u);

    EXPECT_TRUE(http.Release(third));
    http.Poll();
    EXPECT_EQ(order, (std::vector<int>{3}));
    http.Cancel(first);
    EXPECT_TRUE(http.Release(second));
    EXPECT_FALSE(http.Release(first));
    http.ReleaseAll();
    http.Poll();
    EXPECT_EQ(order, (std::vector<int>{3, 2}));
    EXPECT_EQ(http.Pending(), 0u);
}

// Both clients promise the same delivery rules; the fake is checked against them here and the real client in
// the loopback tests below.
TEST(FakeHttpClient, CallbacksCanChainAndCancelWithoutReentry) {
    FakeHttpClient http;
    http.SetDefault(FakeHttpClient::Ok("x"));
    std::vector<std::string> got;
    RequestId victim = 0;
    http.Post("https://x.example/", {{"action", "first"}}, [&](HttpResponse) {
        got.push_back("first");
        http.Cancel(victim);
        http.Post("https://x.example/", {{"action", "chained"}},
                  [&](HttpResponse) { got.push_back("chained"); });
    });
    victim = http.Post("https://x.example/", {{"action", "victim"}},
                       [&](HttpResponse) { got.push_back("victim"); });
    http.Poll();
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));
    http.Poll();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "chained"}));
}

// ---------------------------------------------------------------------------------------------------------
// The libcurl client against a tiny server on 127.0.0.1

// Serves one connection per scripted reply, in order, on an ephemeral port of 127.0.0.1, then stops. Every
// wait is bounded, so a test that goes wrong cannot hang the suite.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string extraHeaders;
        bool sendLength = true;
        // false: read the request and never answer (until the server is stopped).
        bool answer = true;
    };
    struct Received {
        std::string method;
        std::string path;
        std::string headers;
        std::string body;
    };

    explicit LoopbackServer(std::vector<Reply> replies) : replies_(std::move(replies)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bool ok = listen_ >= 0 &&
                  ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::listen(listen_, 4) == 0;
        socklen_t length = sizeof address;
        if (ok) ok = ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        if (ok) {
            port_ = ntohs(address.sin_port);
            thread_ = std::thread([this] { Run(); });
        }
    }
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool Started() const { return port_ != 0; }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    std::vector<Received> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    // Waits for `fd` to be readable in short steps, giving up when stopped or past the deadline.
    bool WaitReadable(int fd) const {
        while (!stop_ && std::chrono::steady_clock::now() < deadline_) {
            pollfd p{fd, POLLIN, 0};
            int n = ::poll(&p, 1, 20);
            if (n > 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

    static std::string Lower(std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }

    std::optional<Received> ReadRequest(int fd) const {
        std::string data;
        size_t headerEnd = std::string::npos;
        size_t wanted = 0;
        char buffer[4096];
        while (data.size() < (1u << 20)) {
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    std::string headers = Lower(data.substr(0, headerEnd));
                    size_t at = headers.find("\r\ncontent-length:");
                    wanted = at == std::string::npos ? 0 : std::stoul(headers.substr(at + 17));
                }
            }
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted) break;
            if (!WaitReadable(fd)) return std::nullopt;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return std::nullopt;
            data.append(buffer, static_cast<size_t>(n));
        }
        Received r;
        size_t lineEnd = data.find("\r\n");
        std::string line = data.substr(0, lineEnd);
        size_t space = line.find(' ');
        r.method = line.substr(0, space);
        r.path = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
        r.headers = data.substr(lineEnd + 2, headerEnd - lineEnd - 2);
        r.body = data.substr(headerEnd + 4, wanted);
        return r;
    }

    void Run() {
        deadline_ = std::chrono::steady_clock::now() + 10s;
        for (const Reply& reply : replies_) {
            if (!WaitReadable(listen_)) return;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) return;
            if (std::optional<Received> request = ReadRequest(fd)) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    received_.push_back(*request);
                }
                if (reply.answer) {
                    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
                    if (reply.sendLength)
                        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
                    out += reply.extraHeaders + "Connection: close\r\n\r\n" + reply.body;
                    size_t sent = 0;
                    while (sent < out.size()) {
                        ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                        if (n <= 0) break;
                        sent += static_cast<size_t>(n);
                    }
                } else {
                    while (!stop_ && std::chrono::steady_clock::now() < deadline_)
                        std::this_thread::sleep_for(10ms);
                }
            }
            ::close(fd);
        }
    }

    std::vector<Reply> replies_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::chrono::steady_clock::time_point deadline_{};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

// Polls until `done` holds, for at most a few seconds of wall-clock time.
template <typename Done>
bool PollUntil(HttpClient& client, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

HttpOptions TestOptions() {
    HttpOptions options;
    options.connectTimeoutMs = 2000;
    options.totalTimeoutMs = 4000;
    options.userAgent = "WillowCricketTest/1";
    return options;
}

bool HeaderIs(const std::string& headers, std::string_view name, std::string_view value) {
    std::string lines = "\r\n" + headers + "\r\n";
    return lines.find("\r\n" + std::string(name) + ": " + std::string(value) + "\r\n") != std::string::npos;
}

TEST(CurlHttpClient, PostSendsTheEncodedFormAndReturnsTheAnswer) {
    LoopbackServer server({{200, R"({"result":"ok"})"}});
    ASSERT_TRUE(server.Started());
    auto http = MakeNativeHttpClient(TestOptions());
    const FormFields fields{{"action", "login"}, {"name", "Ravi & Co = 100% +1"}, {"city", "Pun\xc3\xa9\n"}};

    std::optional<HttpResponse> answer;
    http->Post(server.Url("/game.php"), fields, [&](HttpResponse r) { answer = std::move(r); });
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(http->Pending(), 1u);
    ASSERT_TRUE(PollUntil(*http, [&] { return answer.has_value(); }));

    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->text, R"({"result":"ok"})");
    EXPECT_EQ(http->Pending(), 0u);

    std::vector<LoopbackServer::Received> received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/game.php");
    EXPECT_EQ(received[0].body, FormEncode(fields));
    EXPECT_EQ(FormDecode(received[0].body), fields);
    EXPECT_TRUE(HeaderIs(received[0].headers, "Content-Type", "application/x-www-form-urlencoded"))
        << received[0].headers;
    EXPECT_TRUE(HeaderIs(received[0].headers, "User-Agent", "WillowCricketTest/1")) << received[0].headers;
}

TEST(CurlHttpClient, GetReturnsTheText) {
    LoopbackServer server({{200, "{\"odds\": [1, 2, 3]}"}});
    ASSERT_TRUE(server.Started());
    auto http = MakeNativeHttpClient(TestOptions());
    std::optional<HttpResponse> answer;
    http->Get(server.Url("/odds.json?v=3"), [&](HttpResponse r) { answer = std::move(r); });
    ASSERT_TRUE(PollUntil(*http, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok) << answer->error;
    EXPECT_EQ(answer->text, "{\"odds\": [1, 2, 3]}");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[0].path, "/odds.json?v=3");
    EXPECT_TRUE(server.Requests()[0].body.empty());
}

struct FailureCase {
    std::string name;
    LoopbackServer::Reply reply;
    int status;
    std::string error;
};

class CurlHttpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CurlHttpFailure, IsNotOkAndSaysWhy) {
    const FailureCase& c = GetParam();
    LoopbackServer server({c.reply, c.reply});
    ASSERT_TRUE(server.Started());
    HttpOptions options = TestOptions();
    options.maxResponseBytes = 1000;
    auto http = MakeNativeHttpClient(options);
    LogCapture log;
    std::optional<HttpResponse> answer;
    http->Post(server.Url("/game.php"), {{"action", "x"}}, [&](HttpResponse r) { answer = std::move(r); });
    ASSERT_TRUE(PollUntil(*http, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->error, c.error);
    EXPECT_TRUE(log.HasWarningOrError());
    // A redirect must not have been followed: only the first request reached the server.
    EXPECT_EQ(server.Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CurlHttpFailure,
    ::testing::Values(
        FailureCase{"ServerError", {500, "oops"}, 500, "HTTP 500"},
        FailureCase{"NotFound", {404, ""}, 404, "HTTP 404"},
        FailureCase{"TooLargeWithLength", {200, std::string(5000, 'x')}, 200, "response too large"},
        FailureCase{
            "TooLargeWithoutLength", {200, std::string(5000, 'x'), "", false}, 200, "response too large"},
        // The relative Location leads to plain http, where redirects may never go.
        FailureCase{
            "RedirectToHttp", {302, "", "Location: /next\r\n"}, 302, "redirect or address not allowed"}),
    [](const ::testing::TestParamInfo<FailureCase>& test) { return test.param.name; });

TEST(CurlHttpClient, ServerErrorKeepsTheBodyText) {
    LoopbackServer server({{500, "maintenance"}});
    ASSERT_TRUE(server.Started());
    auto http = MakeNativeHttpClient(TestOptions());
    std::optional<HttpResponse> answer;
    http->Get(server.Url("/"), [&](HttpResponse r) { answer = std::move(r); });
    ASSERT_TRUE(PollUntil(*http, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->text, "maintenance");
}

TEST(CurlHttpClient, SilentServerTimesOut) {
    LoopbackServer::Reply silent;
    silent.answer = false;
    LoopbackServer server({silent});
    ASSERT_TRUE(server.Started());
    HttpOptions options = TestOptions();
    options.connectTimeoutMs = 300;
    options.totalTimeoutMs = 300;
    auto http = MakeNativeHttpClient(options);
    std::optional<HttpResponse> answer;
    http->Post(server.Url("/game.php"), {{"action", "x"}}, [&](HttpResponse r) { answer = std::move(r); });
    ASSERT_TRUE(PollUntil(*http, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 0);
    EXPECT_EQ(answer->error, "timeout");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(CurlHttpClient, ClosedPortCannotConnect) {
    // A port that was free a moment ago and has nobody listening on it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);

    auto http = MakeNativeHttpClient(TestOptions());
    std::optional<HttpResponse> answer;
    http->Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/",
              [&](HttpResponse r) { answer = std::move(r); });
    ASSERT_TRUE(PollUntil(*http, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->error, "could not connect");
}

TEST(CurlHttpClient, CancelledRequestInFlightIsNeverAnswered) {
    LoopbackServer::Reply silent;
    silent.answer = false;
    LoopbackServer server({silent});
    ASSERT_TRUE(server.Started());
    auto http = MakeNativeHttpClient(TestOptions());
    bool called = false;
    RequestId id =
        http->Post(server.Url("/game.php"), {{"action", "x"}}, [&](HttpResponse) { called = true; });
    ASSERT_TRUE(PollUntil(*http, [&] { return server.Requests().size() == 1; }));
    http->Cancel(id);
    EXPECT_EQ(http->Pending(), 0u);
    http->Cancel(id);
    http->Cancel(12345);
    for (int i = 0; i < 20; ++i)
        http->Poll();
    EXPECT_FALSE(called);
}

TEST(CurlHttpClient, RefusedAddressIsAnsweredOnPollWithALogLine) {
    auto http = MakeNativeHttpClient(TestOptions());
    LogCapture log;
    std::vector<std::string> errors;
    auto record = [&](HttpResponse r) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        errors.push_back(r.error);
    };
    http->Post("http://api.example.com/game.php", {{"action", "x"}}, record);
    http->Get("ftp://127.0.0.1/settings.json", record);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(http->Pending(), 2u);
    EXPECT_TRUE(log.Contains("api.example.com"));
    http->Poll();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("plain http"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("ftp"), std::string::npos) << errors[1];
    EXPECT_EQ(http->Pending(), 0u);
}

TEST(CurlHttpClient, CallbacksCanChainAndCancelWithoutReentry) {
    // Refused addresses are answered from a queue, which makes the order inside one Poll() exact.
    auto http = MakeNativeHttpClient(TestOptions());
    LogCapture log;
    std::vector<std::string> got;
    RequestId victim = 0;
    http->Get("ftp://127.0.0.1/a", [&](HttpResponse) {
        got.push_back("first");
        http->Cancel(victim);
        http->Poll(); // must not deliver anything from inside a callback
        http->Get("ftp://127.0.0.1/c", [&](HttpResponse) { got.push_back("chained"); });
    });
    victim = http->Get("ftp://127.0.0.1/b", [&](HttpResponse) { got.push_back("victim"); });
    http->Poll();
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));
    http->Poll();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "chained"}));
}

TEST(CurlHttpClient, SeveralRequestsInFlightAllFinish) {
    LoopbackServer server({{200, "a"}, {200, "b"}, {200, "c"}});
    ASSERT_TRUE(server.Started());
    auto http = MakeNativeHttpClient(TestOptions());
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i)
        http->Get(server.Url("/" + std::to_string(i)), [&](HttpResponse r) { texts.push_back(r.text); });
    ASSERT_TRUE(PollUntil(*http, [&] { return texts.size() == 3; }));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
} // namespace platform
