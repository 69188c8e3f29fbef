/*
 * Sends HTTP requests with the browser's fetch and brings the answers back to C++ by polling.
 * Start() passes a request to cricket_http_start, which keeps a record under the request id in
 * Module.cricketHttp while promises fill it in. Poll() asks cricket_http_take for each id in
 * flights_, queues the finished ones in ready_ and delivers from there. JavaScript never calls
 * into C++, so callbacks run from Poll() and not from a promise.
 */
#include "platform/backend/web/http_fetch.h"

#include "platform/log.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <emscripten.h>
#include <map>

namespace platform {
namespace {

constexpr std::string_view kTag = "http";

// Why a request did not start, from cricket_http_start.
enum StartCode : int { kStarted = 0, kNotUnderstood = 1, kPlainHttp = 2, kNoFetch = 3 };

// clang-format off
EM_JS(int, cricket_http_start, (double id, int post, const char* url, const char* body, int timeoutMs,
                                double maxBytes), {
    if (typeof fetch !== "function" || typeof AbortController !== "function") return 3;
    var address = UTF8ToString(url);
    var parsed;
    try {
        // Throws when the string is not a complete address, for instance when the scheme is
        // missing.
        parsed = new URL(address);
    } catch (e) {
        return 1;
    }
    var loopback = function(u) {
        var host = u.hostname.toLowerCase();
        // Four parts are not enough, since a name like 127.a.b.c has them too. Each part must
        // survive the trip through Number unchanged: "a" becomes NaN and "01" becomes "1", so both
        // fail.
        var octets = host.split(".");
        var dotted = octets.length === 4 && octets[0] === "127" && octets.every(function(o) {
            return o !== "" && String(Number(o)) === o && Number(o) <= 255;
        });
        return host === "localhost" || host === "[::1]" || dotted;
    };
    if (parsed.protocol !== "https:" && !(parsed.protocol === "http:" && loopback(parsed))) return 2;
    var h = Module["cricketHttp"] || (Module["cricketHttp"] = { requests: {} });
    var r = { done: false, ok: false, status: 0, text: "", error: "", controller: new AbortController() };
    h.requests[id] = r;
    var fail = function(error) {
        // The first error wins. Aborting rejects the running fetch or read, and the catch below
        // then finds "timeout" already set and does not replace it with "could not connect".
        if (!r.error) r.error = error;
        r.controller.abort();
    };
    var timer = setTimeout(function() { fail("timeout"); }, timeoutMs);
    var init = { method: post ? "POST" : "GET", signal: r.controller.signal, credentials: "omit",
                 cache: "no-store", redirect: "follow" };
    if (post) {
        // UTF8ToString makes a JavaScript copy, so the C++ strings may be freed as soon as this
        // function returns.
        init.body = UTF8ToString(body);
        init.headers = { "Content-Type": "application/x-www-form-urlencoded" };
    }
    fetch(address, init).then(function(response) {
        r.status = response.status;
        // fetch has already followed the redirects, so the test is on the address it ended at.
        // After a redirect only https is accepted, even if the target is this machine.
        if (response.redirected) {
            var final;
            try { final = new URL(response.url); } catch (e) { final = null; }
            if (!final || final.protocol !== "https:") {
                fail("redirect or address not allowed");
                throw new Error("redirect");
            }
        }
        // An early exit for answers that announce their size. A missing header gives Number(null),
        // which is 0 and passes; the real bytes are counted below.
        var declared = Number(response.headers.get("content-length"));
        if (declared > maxBytes) {
            fail("response too large");
            throw new Error("large");
        }
        // Without a readable stream the body arrives in one block. It is wrapped as a list of one
        // part so that the next step handles both cases alike.
        if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function(all) {
            return [new Uint8Array(all)];
        });
        var reader = response.body.getReader();
        var parts = [];
        var size = 0;
        // Reads one part after another, each read chained to the last, and checks the running size
        // before a part is kept. With a limit of 1000, parts of 600 and 500 bytes stop at the
        // second, as 1100 is too much.
        var pump = function() {
            return reader.read().then(function(step) {
                if (step.done) return parts;
                size += step.value.length;
                if (size > maxBytes) {
                    fail("response too large");
                    // Skips the decoding step and lands in the catch, which keeps the message set
                    // by fail().
                    throw new Error("large");
                }
                parts.push(step.value);
                return pump();
            });
        };
        return pump();
    }).then(function(parts) {
        var size = parts.reduce(function(n, p) { return n + p.length; }, 0);
        // Repeats the limit for the body that came as one block, which no check has measured so
        // far.
        if (size > maxBytes) {
            fail("response too large");
            return;
        }
        var all = new Uint8Array(size);
        var at = 0;
        parts.forEach(function(p) { all.set(p, at); at += p.length; });
        // Decodes the joined bytes, not each part, because a multi-byte character can be split
        // between two parts. Invalid bytes become replacement characters instead of an error.
        r.text = new TextDecoder("utf-8").decode(all);
        if (r.status >= 200 && r.status <= 299) r.ok = true;
        else r.error = "HTTP " + r.status;
    }).catch(function() {
        // Reached without an error when fetch itself failed. The browser gives no usable reason,
        // so there is one message and no status.
        if (!r.error) r.error = "could not connect";
        r.status = r.error === "could not connect" ? 0 : r.status;
    }).finally(function() {
        // The timer runs until here, so the timeout covers reading the body too. `done` is set
        // last, when text, status and error are final.
        clearTimeout(timer);
        r.done = true;
    });
    return 0;
});

// 1 when the request finished; then out[0] its status and out[1] 1 for success, and its text and error are
// handed over (the caller frees them). The request is forgotten.
EM_JS(int, cricket_http_take, (double id, int* out, char** text, char** error), {
    var h = Module["cricketHttp"];
    var r = h && h.requests[id];
    if (!r || !r.done) return 0;
    delete h.requests[id];
    var copy = function(s) {
        // Counts UTF-8 bytes, not JavaScript characters, plus one for the terminator: "é" is one
        // character but needs 3 bytes.
        var size = lengthBytesUTF8(s) + 1;
        var buffer = _malloc(size);
        stringToUTF8(s, buffer, size);
        return buffer;
    };
    HEAP32[out >> 2] = r.ok ? r.status : (r.error.indexOf("HTTP ") === 0 ? r.status : 0);
    HEAP32[(out >> 2) + 1] = r.ok ? 1 : 0;
    HEAP32[text >> 2] = copy(r.text || "");
    HEAP32[error >> 2] = copy(r.ok ? "" : r.error);
    return 1;
});

// Forgets the record first, so cricket_http_take can no longer find it. The promises still hold
// the object and finish on it unseen.
EM_JS(void, cricket_http_cancel, (double id), {
    var h = Module["cricketHttp"];
    var r = h && h.requests[id];
    if (!r) return;
    delete h.requests[id];
    r.error = "cancelled";
    r.controller.abort();
});
// clang-format on

const char* MethodName(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

// Takes over a buffer made with _malloc in cricket_http_take, copies it and frees it. Null gives
// an empty string.
std::string Take(char* text) {
    std::string out(text ? text : "");
    std::free(text);
    return out;
}

class FetchHttpClient final : public HttpClient {
public:
    explicit FetchHttpClient(const HttpOptions& options) : options_(options) {}

    // Aborts what is still running; the callbacks of those requests are dropped uncalled.
    ~FetchHttpClient() override {
        for (const auto& [id, flight] : flights_)
            cricket_http_cancel(static_cast<double>(id));
    }

    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    RequestId Post(std::string url, FormFields fields, Callback callback) override {
        return Start(HttpMethod::Post, url, FormEncode(fields), std::move(callback));
    }

    RequestId Get(std::string url, Callback callback) override {
        return Start(HttpMethod::Get, url, {}, std::move(callback));
    }

    void Cancel(RequestId id) override {
        if (auto it = flights_.find(id); it != flights_.end()) {
            cricket_http_cancel(static_cast<double>(id));
            flights_.erase(it);
            return;
        }
        ready_.Remove(id);
    }

    // A callback that calls Poll() returns at once, so deliveries do not nest.
    void Poll() override {
        if (polling_) return;
        polling_ = true;
        CollectFinished();
        ready_.Deliver(nextId_);
        polling_ = false;
    }

    size_t Pending() const override { return flights_.size() + ready_.size(); }

private:
    // What C++ needs to log and answer a request; the response itself is gathered on the
    // JavaScript side.
    struct Flight {
        HttpMethod method = HttpMethod::Get;
        std::string logUrl;
        Callback callback;
    };

    // Returns an id on every path and queues failures as answers. CheckUrl() decides first, then
    // cricket_http_start tests the scheme and host again as the browser parses them.
    RequestId Start(HttpMethod method, const std::string& url, const std::string& body, Callback callback) {
        const RequestId id = nextId_++;
        auto fail = [&](std::string error) {
            LogWarning(kTag, MethodName(method), " ", UrlForLog(url), " not sent: ", error);
            HttpResponse response;
            response.error = std::move(error);
            ready_.Push(id, std::move(callback), std::move(response));
            return id;
        };
        const UrlVerdict verdict = CheckUrl(url);
        if (!verdict.allowed) return fail("address refused: " + verdict.reason);
        // The id travels as a double, which holds whole numbers exactly up to 2^53. A timeout of
        // zero or less becomes 1 ms.
        const int started = cricket_http_start(
            static_cast<double>(id), method == HttpMethod::Post ? 1 : 0, url.c_str(), body.c_str(),
            std::max(1, options_.totalTimeoutMs), static_cast<double>(options_.maxResponseBytes));
        switch (started) {
        case kStarted:
            break;
        case kNotUnderstood:
            return fail("address not understood");
        case kPlainHttp:
            return fail("address refused: plain http is only allowed to this machine; use https");
        default:
            return fail("http is not available");
        }
        // The callback is moved only now, because `fail` above still needs it.
        flights_.emplace(id, Flight{method, UrlForLog(url), std::move(callback)});
        return id;
    }

    void CollectFinished() {
        for (auto it = flights_.begin(); it != flights_.end();) {
            int result[2] = {0, 0};
            char* text = nullptr;
            char* error = nullptr;
            if (!cricket_http_take(static_cast<double>(it->first), result, &text, &error)) {
                ++it;
                continue;
            }
            HttpResponse response;
            // Nonzero for a success or an "HTTP ..." error. A timeout or an oversized answer gives
            // 0 even if a status had arrived.
            response.status = result[0];
            response.ok = result[1] != 0;
            response.text = Take(text);
            response.error = Take(error);
            if (!response.ok)
                LogWarning(kTag, MethodName(it->second.method), " ", it->second.logUrl,
                           " failed: ", response.error);
            // Moves the callback out before the entry is erased; erase then returns the next entry
            // to look at.
            ready_.Push(it->first, std::move(it->second.callback), std::move(response));
            it = flights_.erase(it);
        }
    }

    HttpOptions options_;
    RequestId nextId_ = 1;
    bool polling_ = false;
    std::map<RequestId, Flight> flights_;
    HttpAnswerQueue ready_;
};

} // namespace

std::unique_ptr<HttpClient> MakeFetchHttpClient(const HttpOptions& options) {
    return std::make_unique<FetchHttpClient>(options);
}

} // namespace platform
