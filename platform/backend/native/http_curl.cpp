/*
 * Sends HTTP requests through one libcurl multi handle that moves forward when Poll() is called.
 * Start() checks the address, builds a Transfer and files it in transfers_; CollectFinished()
 * later turns a finished one into an HttpResponse and moves it to ready_, from which Poll()
 * delivers. A request that cannot be started goes straight to ready_, so the caller gets an id and
 * an answer either way. An id waiting for its answer sits in one of these two containers, and
 * Cancel() and Pending() rely on that.
 */
#include "platform/backend/native/http_curl.h"

#include "platform/log.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include <curl/curl.h>

namespace platform {
namespace {

constexpr std::string_view kTag = "http";

const char* MethodName(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

// libcurl wants one global start before any handle is made, and never again; it lasts for the whole process.
bool StartCurlOnce() {
    // The local static runs its initialiser once, even with several threads calling, and keeps the
    // outcome: after a failed start, later clients get false without another try.
    static const bool started = [] {
        CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) LogError(kTag, "Cannot start libcurl: ", curl_easy_strerror(code));
        return code == CURLE_OK;
    }();
    return started;
}

// Folds many libcurl codes into a few short messages for HttpResponse::error; codes without a case
// keep libcurl's own wording. CURLE_UNSUPPORTED_PROTOCOL reads as a refused address because the
// protocol lists set in Configure() make a redirect to plain http end with that code.
std::string Describe(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "timeout";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "could not resolve host";
    case CURLE_COULDNT_CONNECT:
        return "could not connect";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return "secure connection failed";
    case CURLE_TOO_MANY_REDIRECTS:
        return "too many redirects";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "redirect or address not allowed";
    case CURLE_FILESIZE_EXCEEDED:
        return "response too large";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return "connection lost";
    default:
        return curl_easy_strerror(code);
    }
}

// One request in flight. Everything libcurl points at (body, error text, parsed address) lives here, so it
// stays valid until the handle is gone.
struct Transfer {
    RequestId id = 0;
    HttpMethod method = HttpMethod::Get;
    std::string logUrl;
    CURL* easy = nullptr;
    CURLU* address = nullptr;
    curl_slist* headers = nullptr;
    // libcurl reads the POST body straight from this buffer without copying it, so it must not
    // change once Configure() has run.
    std::string body;
    std::string received;
    // Limit for `received`. At the default of 0 the first byte would be refused, so Start() sets
    // it before the transfer runs.
    size_t maxBytes = 0;
    bool tooLarge = false;
    // Zeroed so that Finish() can test the first byte to see whether libcurl wrote a message.
    char errorText[CURL_ERROR_SIZE] = {};
    HttpClient::Callback callback;

    Transfer() = default;
    // Configure() gives libcurl the address of this object, so it must stay where it was made;
    // transfers_ holds it by pointer for the same reason.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle goes first because it still refers to the parsed address and the header
        // list. By now it must be out of the multi handle.
        if (easy) curl_easy_cleanup(easy);
        if (address) curl_url_cleanup(address);
        if (headers) curl_slist_free_all(headers);
    }
};

// libcurl calls this for each piece of the body. The limit is tested before appending, so
// `received` never grows past it: with maxBytes 100 and 90 bytes held, a piece of 10 is kept,
// while a piece of 11 sets tooLarge and ends the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->received.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // anything but `bytes` makes libcurl stop the transfer
    }
    transfer->received.append(data, bytes);
    return bytes;
}

// Reads back one part of an address as libcurl understood it; empty when it has none.
std::string AddressPart(CURLU* address, CURLUPart part) {
    // curl_url_get allocates the text, so it is copied and then released with curl_free.
    char* text = nullptr;
    if (curl_url_get(address, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(const HttpOptions& options) : options_(options) {
        if (StartCurlOnce()) multi_ = curl_multi_init();
        if (!multi_) LogError(kTag, "Cannot make a libcurl multi handle; every request will fail");
    }

    ~CurlHttpClient() override {
        // An easy handle has to leave the multi handle before it is cleaned up, and the multi
        // handle goes last. With a null multi_ the map is empty, since Start() fails before adding
        // to it. Callbacks of unfinished transfers are dropped without being called.
        for (auto& [id, transfer] : transfers_)
            curl_multi_remove_handle(multi_, transfer->easy);
        transfers_.clear();
        if (multi_) curl_multi_cleanup(multi_);
    }

    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId Post(std::string url, FormFields fields, Callback callback) override {
        return Start(HttpMethod::Post, url, FormEncode(fields), std::move(callback));
    }

    RequestId Get(std::string url, Callback callback) override {
        return Start(HttpMethod::Get, url, {}, std::move(callback));
    }

    // A request still in flight is taken out of libcurl and destroyed with its callback uncalled.
    // Otherwise the id may belong to an answer that is queued but not delivered yet.
    void Cancel(RequestId id) override {
        auto it = transfers_.find(id);
        if (it != transfers_.end()) {
            curl_multi_remove_handle(multi_, it->second->easy);
            transfers_.erase(it);
            return;
        }
        ready_.Remove(id);
    }

    void Poll() override {
        if (polling_) return; // a callback calling Poll() must not deliver answers inside another callback
        polling_ = true;
        CollectFinished();
        ready_.Deliver(nextId_);
        polling_ = false;
    }

    size_t Pending() const override { return transfers_.size() + ready_.size(); }

private:
    // Returns a fresh id on every path. Failures are queued as answers too, so callers handle them
    // in the callback and need no separate check of the return value.
    RequestId Start(HttpMethod method, const std::string& url, std::string body, Callback callback) {
        const RequestId id = nextId_++;
        // Uses `callback` by reference, so it works only while the callback has not been moved
        // away. That is why the move into the transfer comes after the last possible failure.
        auto fail = [&](std::string error) {
            LogWarning(kTag, MethodName(method), " ", UrlForLog(url), " not sent: ", error);
            HttpResponse response;
            response.error = std::move(error);
            ready_.Push(id, std::move(callback), std::move(response));
            return id;
        };

        UrlVerdict verdict = CheckUrl(url);
        if (!verdict.allowed) return fail("address refused: " + verdict.reason);
        if (!multi_) return fail("http is not available");

        auto transfer = std::make_unique<Transfer>();
        transfer->id = id;
        transfer->method = method;
        transfer->logUrl = UrlForLog(url);
        transfer->body = std::move(body);
        transfer->maxBytes = options_.maxResponseBytes;

        // The address is handed to libcurl already parsed, and checked once more as libcurl reads it, so the
        // host it connects to is the host the policy allowed.
        transfer->address = curl_url();
        if (!transfer->address || curl_url_set(transfer->address, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
            return fail("address not understood");
        const std::string scheme = AddressPart(transfer->address, CURLUPART_SCHEME);
        const std::string host = AddressPart(transfer->address, CURLUPART_HOST);
        // Judged on the host as libcurl parsed it. The result decides here whether plain http may
        // be used, and in Configure() whether a proxy is allowed.
        const bool loopback = IsLoopbackHost(host);
        if (scheme != "https" && !(scheme == "http" && loopback))
            return fail("address refused: plain http is only allowed to this machine; use https");

        transfer->easy = curl_easy_init();
        if (!transfer->easy) return fail("cannot make a libcurl handle");
        // A header name with nothing after the colon removes that header. Without this, libcurl
        // may send "Expect: 100-continue" with larger POST bodies and hold the body back while it
        // waits for the server's reply.
        transfer->headers = curl_slist_append(nullptr, "Expect:");
        if (!transfer->headers) return fail("out of memory");

        // Comes after the address, handle, headers, body and limit are in place, because
        // Configure() passes pointers to them on to libcurl.
        if (!Configure(*transfer, loopback)) return fail("cannot set up the request");
        // On failure the handle never joined the multi handle, so the Transfer destructor can
        // clean it up directly.
        if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK)
            return fail("cannot start the request");

        transfer->callback = std::move(callback);
        transfers_.emplace(id, std::move(transfer));
        return id;
    }

    bool Configure(Transfer& t, bool loopback) {
        bool ok = true;
        // One failed option makes the whole setup fail, though the remaining ones are still tried.
        // curl_easy_setopt is variadic and converts nothing, so each value must already have the
        // exact type libcurl reads: long, curl_off_t or a pointer. Hence the casts and the L
        // suffixes.
        auto set = [&](CURLoption option, auto value) {
            if (curl_easy_setopt(t.easy, option, value) != CURLE_OK) ok = false;
        };
        set(CURLOPT_CURLU, t.address);
        set(CURLOPT_PRIVATE, static_cast<void*>(&t));
        set(CURLOPT_WRITEFUNCTION, &WriteBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
        set(CURLOPT_ERRORBUFFER, t.errorText);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeoutMs));
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeoutMs));
        set(CURLOPT_USERAGENT, options_.userAgent.c_str());
        set(CURLOPT_HTTPHEADER, t.headers);
        set(CURLOPT_ACCEPT_ENCODING, "");
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxResponseBytes));
        // Certificates and host names are always checked; there is deliberately no option to turn this off.
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
#if LIBCURL_VERSION_NUM >= 0x075500
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
#else
        set(CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
        set(CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTPS));
#endif
        set(CURLOPT_FOLLOWLOCATION, options_.maxRedirects > 0 ? 1L : 0L);
        set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(options_.maxRedirects, 0)));
        // A proxy from the environment must never carry requests meant for this machine.
        if (loopback) set(CURLOPT_PROXY, "");
        // The size is given explicitly, so libcurl does not look for a terminating zero to find
        // the end of the body.
        if (t.method == HttpMethod::Post) {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            set(CURLOPT_POSTFIELDS, t.body.c_str());
        } else {
            set(CURLOPT_HTTPGET, 1L);
        }
        return ok;
    }

    // curl_multi_perform does what it can without waiting, then the finished transfers are read
    // from libcurl's message queue. A request started since the last call does its first work
    // here.
    void CollectFinished() {
        if (!multi_ || transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            // The result is copied out now because the message is no longer valid once its handle
            // leaves the multi handle.
            const CURLcode result = message->data.result;
            char* user = nullptr;
            // Gives back the Transfer pointer stored with CURLOPT_PRIVATE, which leads from the
            // bare handle to the id.
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &user);
            auto it = transfers_.find(reinterpret_cast<Transfer*>(user)->id);
            curl_multi_remove_handle(multi_, easy);
            if (it == transfers_.end()) continue;
            Transfer& t = *it->second;
            // Finish() does not touch the callback, so it does not matter which argument is
            // evaluated first. The entry is erased afterwards because `t` refers into it.
            ready_.Push(t.id, std::move(t.callback), Finish(t, result));
            transfers_.erase(it);
        }
    }

    // Builds the answer and logs failures. The status is filled in on every path, so a timeout
    // after the headers arrived can carry status 200 with ok false; it is 0 when no response came.
    HttpResponse Finish(Transfer& t, CURLcode result) {
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // Tested before `result`, because stopping from WriteBody() makes libcurl report a write
        // error, which would hide the real cause.
        if (t.tooLarge) {
            response.error = Describe(CURLE_FILESIZE_EXCEEDED);
        } else if (result != CURLE_OK) {
            response.error = Describe(result);
        } else if (status < 200 || status > 299) {
            // The body is kept, as servers often explain the error in it: a 404 gives "HTTP 404"
            // plus the page text. Transport failures leave the text empty instead of passing on a
            // partial body.
            response.error = "HTTP " + std::to_string(status);
            response.text = std::move(t.received);
        } else {
            response.ok = true;
            response.text = std::move(t.received);
        }
        if (!response.ok) {
            LogWarning(kTag, MethodName(t.method), " ", t.logUrl, " failed: ", response.error,
                       t.errorText[0] ? " (" : "", t.errorText, t.errorText[0] ? ")" : "");
        }
        return response;
    }

    HttpOptions options_;
    // Null when libcurl could not be set up; Start() then answers with "http is not available".
    CURLM* multi_ = nullptr;
    RequestId nextId_ = 1;
    bool polling_ = false;
    // Requests libcurl is working on. The pointers keep each Transfer at a fixed address while the
    // map changes.
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    HttpAnswerQueue ready_;
};

} // namespace

// Returns a client even when libcurl failed to start; the failure then shows in the answer to each
// request.
std::unique_ptr<HttpClient> MakeNativeHttpClient(const HttpOptions& options) {
    return std::make_unique<CurlHttpClient>(options);
}

} // namespace platform
