#pragma once

#include "platform/http.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_common {

// A scripted HTTP client for tests of code that talks to the game server. Answers are picked when a request
// is made, by its "action" field or its URL, and delivered only from Poll(), like the real client. Answers
// can be held back and released one by one, to test what happens when they arrive out of order.
class FakeHttpClient : public platform::HttpClient {
public:
    struct Request {
        platform::RequestId id = 0;
        std::string url;
        platform::HttpMethod method = platform::HttpMethod::Get;
        platform::FormFields fields;

        bool HasField(std::string_view name) const {
            return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
        }
        // The first field of that name, "" when there is none.
        std::string Field(std::string_view name) const {
            for (const auto& [key, value] : fields)
                if (key == name) return value;
            return {};
        }
        std::string Action() const { return Field("action"); }
    };

    // Picks the answer to a request before the script does; nullopt leaves it to the script.
    using Handler = std::function<std::optional<platform::HttpResponse>(const Request&)>;

    static platform::HttpResponse Ok(std::string text, int status = 200) {
        platform::HttpResponse response;
        response.status = status;
        response.ok = status >= 200 && status <= 299;
        response.text = std::move(text);
        if (!response.ok) response.error = "HTTP " + std::to_string(status);
        return response;
    }
    static platform::HttpResponse Failure(std::string error) {
        platform::HttpResponse response;
        response.error = std::move(error);
        return response;
    }

    // Script. Answers given for one action (or one URL) are used in the order given, and the last one stays
    // to answer every later request. An answer for the action wins over one for the URL; with neither, the
    // default answers (a failure "no scripted answer" unless SetDefault says otherwise).
    void Answer(std::string action, std::string text, int status = 200) {
        Respond(std::move(action), Ok(std::move(text), status));
    }
    void Fail(std::string action, std::string error) {
        Respond(std::move(action), Failure(std::move(error)));
    }
    void Respond(std::string action, platform::HttpResponse response) {
        byAction_[std::move(action)].push_back(std::move(response));
    }
    void AnswerUrl(std::string url, std::string text, int status = 200) {
        RespondUrl(std::move(url), Ok(std::move(text), status));
    }
    void FailUrl(std::string url, std::string error) {
        RespondUrl(std::move(url), Failure(std::move(error)));
    }
    void RespondUrl(std::string url, platform::HttpResponse response) {
        byUrl_[std::move(url)].push_back(std::move(response));
    }
    void SetDefault(platform::HttpResponse response) { default_ = std::move(response); }
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void ClearScript() {
        byAction_.clear();
        byUrl_.clear();
        default_ = Failure("no scripted answer");
        handler_ = nullptr;
    }

    // While holding, answers to new requests wait until released; released answers are delivered by the next
    // Poll() in the order they were released.
    void HoldAnswers(bool hold) { holding_ = hold; }
    bool Release(platform::RequestId id) {
        auto it = std::find_if(held_.begin(), held_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == held_.end()) return false;
        ready_.push_back(std::move(*it));
        held_.erase(it);
        return true;
    }
    void ReleaseAll() {
        for (auto& entry : held_)
            ready_.push_back(std::move(entry));
        held_.clear();
    }
    size_t Held() const { return held_.size(); }

    // Every request made, in order, including cancelled ones.
    const std::vector<Request>& Requests() const { return requests_; }
    const Request* Last() const { return requests_.empty() ? nullptr : &requests_.back(); }
    size_t CountAction(std::string_view action) const {
        return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                 [&](const Request& r) { return r.Action() == action; }));
    }
    void ClearRequests() { requests_.clear(); }

    platform::RequestId Post(std::string url, platform::FormFields fields, Callback callback) override {
        return Start(std::move(url), platform::HttpMethod::Post, std::move(fields), std::move(callback));
    }
    platform::RequestId Get(std::string url, Callback callback) override {
        return Start(std::move(url), platform::HttpMethod::Get, {}, std::move(callback));
    }
    void Cancel(platform::RequestId id) override {
        auto match = [id](const Entry& e) { return e.id == id; };
        held_.erase(std::remove_if(held_.begin(), held_.end(), match), held_.end());
        ready_.erase(std::remove_if(ready_.begin(), ready_.end(), match), ready_.end());
    }
    void Poll() override {
        // Like the real client: answers to requests made by these callbacks wait for the next Poll().
        const platform::RequestId limit = nextId_;
        for (;;) {
            auto it =
                std::find_if(ready_.begin(), ready_.end(), [limit](const Entry& e) { return e.id < limit; });
            if (it == ready_.end()) break;
            Entry entry = std::move(*it);
            ready_.erase(it);
            if (entry.callback) entry.callback(std::move(entry.response));
        }
    }
    size_t Pending() const override { return held_.size() + ready_.size(); }

private:
    struct Entry {
        platform::RequestId id = 0;
        Callback callback;
        platform::HttpResponse response;
    };

    platform::RequestId Start(std::string url, platform::HttpMethod method, platform::FormFields fields,
                              Callback callback) {
        Request request{nextId_++, std::move(url), method, std::move(fields)};
        Entry entry{request.id, std::move(callback), Pick(request)};
        requests_.push_back(std::move(request));
        (holding_ ? held_ : ready_).push_back(std::move(entry));
        return requests_.back().id;
    }

    platform::HttpResponse Pick(const Request& request) {
        if (handler_) {
            if (std::optional<platform::HttpResponse> answer = handler_(request)) return *answer;
        }
        if (request.method == platform::HttpMethod::Post && request.HasField("action")) {
            auto it = byAction_.find(request.Action());
            if (it != byAction_.end()) return Take(it->second);
        }
        auto it = byUrl_.find(request.url);
        if (it != byUrl_.end()) return Take(it->second);
        return default_;
    }

    static platform::HttpResponse Take(std::deque<platform::HttpResponse>& answers) {
        if (answers.size() == 1) return answers.front();
        platform::HttpResponse answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }

    std::map<std::string, std::deque<platform::HttpResponse>, std::less<>> byAction_;
    std::map<std::string, std::deque<platform::HttpResponse>, std::less<>> byUrl_;
    platform::HttpResponse default_ = Failure("no scripted answer");
    Handler handler_;
    bool holding_ = false;
    platform::RequestId nextId_ = 1;
    std::vector<Request> requests_;
    std::deque<Entry> held_;
    std::deque<Entry> ready_;
};

} // namespace testing_common
