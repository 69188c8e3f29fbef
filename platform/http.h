#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Requests to the game server and to the remote settings. Everything happens on the game thread: a request is
// started, the engine calls Poll() once per frame, and the answer's callback runs inside Poll(). Callbacks
// are never called from inside Post() or Get(), so a caller can finish its own bookkeeping after starting a
// request, even when the request is refused at once.
namespace platform {

struct HttpResponse {
    // The request reached the server and the status is 2xx.
    bool ok = false;
    // HTTP status, or 0 when no answer came (refused, no connection, timeout).
    int status = 0;
    std::string text;
    // Human-readable reason when !ok: "timeout", "could not resolve host", "HTTP 500", ...
    std::string error;
};

// Fields of a form, in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Identifies a started request; 0 is never used, so it can mean "none".
using RequestId = uint64_t;

enum class HttpMethod { Get, Post };

struct HttpOptions {
    int connectTimeoutMs = 10000;
    // The whole request, connection included.
    int totalTimeoutMs = 20000;
    std::string userAgent = "WillowCricket/0.1";
    // A larger answer fails with "response too large"; nothing the game fetches comes near it.
    size_t maxResponseBytes = 4 * 1024 * 1024;
    // Redirects are followed this many times, and only to https.
    int maxRedirects = 3;
};

class HttpClient {
public:
    using Callback = std::function<void(HttpResponse)>;

    virtual ~HttpClient() = default;

    // A form-encoded POST (application/x-www-form-urlencoded).
    virtual RequestId Post(std::string url, FormFields fields, Callback callback) = 0;
    virtual RequestId Get(std::string url, Callback callback) = 0;
    // The callback of a cancelled request is never called. Unknown or finished ids are ignored.
    virtual void Cancel(RequestId id) = 0;
    // Moves started requests along without waiting, and calls the callbacks of those that finished. A
    // callback may start or cancel requests; requests started by a callback are answered in a later Poll().
    virtual void Poll() = 0;
    // Requests started and not yet answered or cancelled.
    virtual size_t Pending() const = 0;
};

// Finished answers waiting for the game thread, kept by the clients so that callbacks only ever run in Poll.
class HttpAnswerQueue {
public:
    void Push(RequestId id, HttpClient::Callback callback, HttpResponse response);
    void Remove(RequestId id);
    // Calls the callbacks of the answers to requests older than `limit` (the next id to be given out when
    // Poll began), in the order they finished. Answers to requests a callback starts wait for the next Poll,
    // so a callback that retries a refused request cannot keep the loop going. The client keeps a Poll made
    // from inside a callback from getting here.
    void Deliver(RequestId limit);
    size_t size() const { return answers_.size(); }

private:
    struct Answer {
        RequestId id = 0;
        HttpClient::Callback callback;
        HttpResponse response;
    };
    std::deque<Answer> answers_;
};

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a space becomes '+', every other byte
// becomes %XX, so no value can start another field. Fields are joined with '&' in their order.
std::string FormEncode(const FormFields& fields);

// Which addresses the game may talk to: https anywhere (certificates and host names are always checked),
// plain http only to this machine (127.0.0.0/8, localhost, [::1]) for tests and local servers. Nothing else:
// no other schemes, no user names or passwords in the address, no spaces or control characters.
struct UrlVerdict {
    bool allowed = false;
    // Why not, when refused.
    std::string reason;
};
UrlVerdict CheckUrl(std::string_view url);

// Host as written in a URL: "localhost", a dotted 127.x.y.z address or "[::1]" (case does not matter).
bool IsLoopbackHost(std::string_view host);

// The address without its query and fragment, for log lines (a query may carry a player's id).
std::string UrlForLog(std::string_view url);

} // namespace platform
