/*
 * Encodes form fields, judges and shortens addresses, and holds finished answers until their
 * callbacks may run. The address functions work on the text alone, without looking up names, and
 * keep nothing between calls. The check goes from the whole string to the scheme, then the host
 * and port, and stops at the first reason to refuse. The answer queue is the one part with state,
 * and it is built so that a callback may add or remove answers while delivery is under way.
 */
#include "platform/http.h"

#include <algorithm>

namespace platform {
namespace {

constexpr size_t kMaxLoggedUrlBytes = 200;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Changes ASCII letters only, so the result does not depend on the process locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "a b&c" becomes "a+b%26c": the ampersand inside a value can no longer be taken for a field
// separator.
void AppendEncoded(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        if (IsAsciiLetter(c) || IsDigit(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            // char may be signed, and a negative value would index outside the table. Byte 0xC3
            // gives "%C3".
            auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

// A dotted IPv4 address written the plain way: four decimal parts of 0-255 without leading zeros (some
// resolvers read "010" as octal, so such forms are not trusted to mean what they seem).
bool IsLoopbackIpv4(std::string_view host) {
    int parts = 0;
    size_t start = 0;
    // The `<=` gives a trailing dot an empty last part: for "127.0.0.1." `start` reaches 10, the
    // size of the text, and the empty part is refused.
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        std::string_view part = host.substr(start, end - start);
        // Three digits at most also keep `value` below 1000, so the sum cannot overflow.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
        int value = 0;
        for (char c : part) {
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        if (parts == 0 && value != 127) return false;
        ++parts;
        start = end + 1;
    }
    // Short forms such as "127.1", which some resolvers accept, stop at two parts and are refused.
    return parts == 4;
}

// An empty host passes this test; CheckUrl() refuses it in a separate step.
bool IsPlainHostName(std::string_view host) {
    for (char c : host)
        if (!IsAsciiLetter(c) && !IsDigit(c) && c != '-' && c != '.') return false;
    return true;
}

// Looks at the brackets and the permitted characters, not at how the groups are arranged. The
// shortest text accepted has four characters, as in "[::]".
bool IsBracketedIpv6(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
        if (!IsHexDigit(c) && c != ':' && c != '.') return false;
    return true;
}

UrlVerdict Refuse(std::string reason) {
    return UrlVerdict{false, std::move(reason)};
}

} // namespace

std::string FormEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field adds at least its '=', so `out` is non-empty after the first one even when
        // its name and value are both empty.
        if (!out.empty()) out += '&';
        AppendEncoded(out, name);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

// Compares the whole host, so a longer name that merely begins with "localhost" does not match.
bool IsLoopbackHost(std::string_view host) {
    std::string lower = Lower(host);
    return lower == "localhost" || lower == "[::1]" || IsLoopbackIpv4(lower);
}

UrlVerdict CheckUrl(std::string_view url) {
    if (url.empty()) return Refuse("empty address");
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        // The unsigned conversion puts the bytes of UTF-8 characters at 0x80 and above, where this
        // range test catches them.
        if (byte <= 0x20 || byte >= 0x7f) return Refuse("space, control or non-ASCII character in address");
        // Some URL parsers read a backslash as a slash and would find a different host from the
        // one checked here.
        if (c == '\\') return Refuse("backslash in address");
    }
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return Refuse("no scheme in address");
    std::string scheme = Lower(url.substr(0, schemeEnd));
    if (scheme != "https" && scheme != "http") return Refuse("scheme \"" + scheme + "\" is not allowed");

    std::string_view rest = url.substr(schemeEnd + 3);
    // The authority ends at the first '/', '?' or '#', or at the end of the text: "host:8443/a"
    // gives "host:8443".
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // In "localhost@other" the host is "other", so '@' has to be refused before any part is taken
    // for the host.
    if (authority.find('@') != std::string_view::npos) return Refuse("user name or password in address");

    std::string_view host = authority;
    std::string_view port;
    // An IPv6 host contains colons itself, so the port is looked for only after the closing
    // bracket: "[::1]:8080" splits into "[::1]" and "8080".
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return Refuse("unclosed '[' in host");
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Refuse("bad characters after host");
            port = after.substr(1);
            if (port.empty()) return Refuse("empty port");
        }
        if (!IsBracketedIpv6(host)) return Refuse("bad IPv6 host");
    } else {
        size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return Refuse("empty port");
        }
        if (!IsPlainHostName(host)) return Refuse("bad characters in host");
    }
    // Catches an empty authority as well as one like ":80", where only the port was given.
    if (host.empty()) return Refuse("no host in address");
    if (!port.empty()) {
        // Five digits limit the value to 99999, which fits an int, before the range is tested.
        // Leading zeros count towards the five.
        if (port.size() > 5) return Refuse("bad port");
        int value = 0;
        for (char c : port) {
            if (!IsDigit(c)) return Refuse("bad port");
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return Refuse("bad port");
    }
    if (scheme == "http" && !IsLoopbackHost(host))
        return Refuse("plain http is only allowed to this machine; use https");
    return UrlVerdict{true, {}};
}

std::string UrlForLog(std::string_view url) {
    // Cutting the query and fragment first also keeps an '@' inside them out of the search below.
    url = url.substr(0, url.find_first_of("?#"));
    std::string out;
    size_t schemeEnd = url.find("://");
    if (schemeEnd != std::string_view::npos) {
        size_t hostStart = schemeEnd + 3;
        size_t authorityEnd = url.find('/', hostStart);
        if (authorityEnd == std::string_view::npos) authorityEnd = url.size();
        // Takes the last '@' before the path, so a password that itself contains one is hidden
        // whole: "u:p@q@host" becomes "***@host".
        size_t at = url.substr(0, authorityEnd).rfind('@');
        if (at != std::string_view::npos && at >= hostStart) {
            // Never log credentials, even in an address that is refused for carrying them.
            out.append(url.substr(0, hostStart));
            out += "***";
            url.remove_prefix(at);
        }
    }
    out.append(url);
    // The three dots come on top of the limit, so a shortened address has 203 bytes.
    if (out.size() > kMaxLoggedUrlBytes) out = out.substr(0, kMaxLoggedUrlBytes) + "...";
    // A line break in the address would otherwise split the log line, so control characters become
    // spaces.
    for (char& c : out) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = ' ';
    }
    return out;
}

void HttpAnswerQueue::Push(RequestId id, HttpClient::Callback callback, HttpResponse response) {
    answers_.push_back(Answer{id, std::move(callback), std::move(response)});
}

// Drops the answer together with its callback, so a cancelled request that had already finished
// stays silent. An id that is not queued changes nothing.
void HttpAnswerQueue::Remove(RequestId id) {
    auto it = std::find_if(answers_.begin(), answers_.end(), [id](const Answer& a) { return a.id == id; });
    if (it != answers_.end()) answers_.erase(it);
}

// With limit 5 and queued ids 3, 7, 4, the callbacks of 3 and then 4 run, and 7 stays for a later
// call.
void HttpAnswerQueue::Deliver(RequestId limit) {
    for (;;) {
        // The search starts again from the front each time, because a callback may change the
        // deque and invalidate iterators into it.
        auto it =
            std::find_if(answers_.begin(), answers_.end(), [limit](const Answer& a) { return a.id < limit; });
        if (it == answers_.end()) break;
        // The answer leaves the queue before its callback runs, so size() no longer counts it and
        // a nested change to the queue cannot touch it.
        Answer answer = std::move(*it);
        answers_.erase(it);
        if (answer.callback) answer.callback(std::move(answer.response));
    }
}

} // namespace platform
