/*
 * Builds a node tree from XML text in one pass from left to right and carries on over damaged
 * input instead of failing. Parse clears the issue counters, lets a Scanner fill them while it
 * reads, and logs one summary if any were set. Inside the Scanner, text gathers in a buffer until
 * the next tag name is complete; the tag then hands the buffer to the element open at that moment
 * before it opens or closes anything. A construct that is cut off moves the position to the end of
 * the input, which is what stops the reading.
 */
#include "modes/xml/xml_parser.h"

#include "platform/log.h"

#include <string>
#include <type_traits>
#include <vector>

namespace cricket {
namespace {

constexpr std::string_view kTag = "xml";

// Children are kept in vectors that grow while the document is read; moving, not copying, keeps that cheap.
static_assert(std::is_nothrow_move_constructible_v<XMLNode>);

using P = XMLParser;

// Reads one document and is used once: Run moves the tree out at the end. current_ starts out
// pointing at the object's own root_, so a Scanner must not be copied or moved.
class Scanner {
public:
    Scanner(std::string_view input, XMLParser::Issues& issues) : in_(input), issues_(issues) {}

    // The order of the tests matters: "<![CDATA[" also begins with "<!", so it has to be tried
    // before the comment case, or character data would be skipped as a comment.
    XMLNode Run() {
        while (!AtEnd()) {
            if (in_[pos_] != P::LT) {
                ReadText();
            } else if (StartsWith(kPiOpen)) {
                SkipPast(pos_ + kPiOpen.size(), kPiClose, "a processing instruction");
            } else if (StartsWith(kCdataOpen)) {
                ReadCharacterData();
            } else if (StartsWith(kDeclOpen)) {
                SkipPast(pos_ + kDeclOpen.size(), kCommentClose, "a comment");
            } else {
                ReadTag();
            }
        }
        return std::move(root_);
    }

    // Null unless the input was cut off, so it is meant to be read only when endedInsideConstruct
    // is set.
    const char* endedInside() const { return endedInside_; }

private:
    static constexpr std::string_view kPiOpen{"<?"};
    static constexpr std::string_view kPiClose{"?>"};
    static constexpr std::string_view kDeclOpen{"<!"};
    static constexpr std::string_view kCdataOpen{"<![CDATA["};
    static constexpr std::string_view kCdataClose{"]]>"};
    static constexpr std::string_view kCommentClose{"-->"};
    static constexpr std::string_view kQuotes{"\"'"};

    enum class TagEnd { Open, Empty, Truncated };

    bool AtEnd() const { return pos_ >= in_.size(); }
    bool StartsWith(std::string_view text) const { return in_.substr(pos_, text.size()) == text; }
    bool AtEmptyTagEnd() const {
        return pos_ + 1 < in_.size() && in_[pos_] == P::SLASH && in_[pos_ + 1] == P::GT;
    }

    // Jumping to the end makes AtEnd true for the callers' loops, so they need no error result of
    // their own. The first reason is the one kept.
    void Truncated(const char* what) {
        if (!endedInside_) endedInside_ = what;
        issues_.endedInsideConstruct = true;
        pos_ = in_.size();
    }

    // The search starts at `from`, not at the current position, so the opening mark cannot serve
    // as part of its own terminator.
    void SkipPast(size_t from, std::string_view terminator, const char* what) {
        const size_t found = in_.find(terminator, from);
        if (found == std::string_view::npos) return Truncated(what);
        pos_ = found + terminator.size();
    }

    void SkipBlanks() {
        while (!AtEnd() && in_[pos_] == P::SPACE)
            ++pos_;
    }

    void ReadText() {
        const size_t next = in_.find(P::LT, pos_);
        const size_t end = next == std::string_view::npos ? in_.size() : next;
        pending_.append(in_.substr(pos_, end - pos_));
        pos_ = end;
    }

    void ReadCharacterData() {
        const size_t start = pos_ + kCdataOpen.size();
        const size_t end = in_.find(kCdataClose, start);
        if (end == std::string_view::npos) return Truncated("character data");
        // The content is copied unexamined, so a "<" in it does not start a tag. It joins the same
        // buffer as plain text, which keeps "a<![CDATA[b]]>c" together as "abc".
        pending_.append(in_.substr(start, end - start));
        pos_ = end + kCdataClose.size();
    }

    // A completed tag name hands the text read so far to the element it belongs to.
    void FlushText() {
        if (pending_.empty()) return;
        current_->AppendText(pending_);
        pending_.clear();
    }

    void ReadTag() {
        ++pos_;
        // The test for at least one character matters for "</>": its slash is taken into the name,
        // which becomes "/" and closes an element, instead of being read as an empty element.
        const size_t start = pos_;
        // The name runs to a blank or ">"; "/>" after at least one character ends an empty element.
        while (!AtEnd() && in_[pos_] != P::SPACE && in_[pos_] != P::GT && !(pos_ > start && AtEmptyTagEnd()))
            ++pos_;
        if (AtEnd()) return Truncated("a tag");
        const std::string_view name = in_.substr(start, pos_ - start);
        // This must come before the element is closed or opened: in "<a>x</a>" the "x" belongs to
        // a, which is still current only until CloseElement runs.
        FlushText();
        if (!name.empty() && name.front() == P::SLASH) return CloseElement();
        OpenElement(name);
    }

    void CloseElement() {
        // Closing tags are matched by depth only, never by name.
        if (skippedDepth_ > 0) {
            // Dropped elements are always the innermost ones, so they are closed first; the kept
            // element below them stays current until the count is back to 0.
            --skippedDepth_;
        } else if (!stack_.empty()) {
            current_ = stack_.back();
            stack_.pop_back();
        } else {
            ++issues_.strayClosingTags;
        }
        // Whatever follows the name up to ">" is ignored. This runs for stray closing tags too, so
        // their rest does not turn into text.
        SkipPast(pos_, std::string_view(&P::GT, 1), "a closing tag");
    }

    void OpenElement(std::string_view name) {
        XMLNode* element = &scratch_;
        // The stack holds one entry per open kept element, so the 256th level is opened at size
        // 255 and kept, while the 257th meets size 256 and is dropped.
        const bool kept = stack_.size() < XMLParser::kMaxDepth && skippedDepth_ == 0;
        if (kept) {
            XMLNodeList& list = current_->ChildList(name);
            list.Push(XMLNode(std::string(name)));
            // The pointer stays valid while the element is open: new nodes go only into the lists
            // of the current element, so the list that holds an open element cannot grow until
            // that element is closed.
            element = &list.Back();
            stack_.push_back(current_);
            current_ = element;
        } else {
            // A fresh node each time keeps the attributes of an earlier dropped element from
            // piling up.
            scratch_ = XMLNode(std::string(name));
            ++skippedDepth_;
            ++issues_.elementsTooDeep;
        }
        // After an ordinary ">" the element stays open for its content. An empty element gets no
        // closing tag, so the step taken above is undone at once.
        if (ReadAttributes(*element) != TagEnd::Empty) return;
        if (kept) {
            current_ = stack_.back();
            stack_.pop_back();
        } else {
            --skippedDepth_;
        }
    }

    // Each round moves forward: the name takes at least one character, or it is empty because the
    // next character is "=", which is then consumed. So odd input such as "= =" cannot hold the
    // loop.
    TagEnd ReadAttributes(XMLNode& element) {
        for (;;) {
            SkipBlanks();
            if (AtEnd()) break;
            if (in_[pos_] == P::GT) {
                ++pos_;
                return TagEnd::Open;
            }
            if (AtEmptyTagEnd()) {
                pos_ += 2;
                return TagEnd::Empty;
            }
            const std::string_view name = ReadUntilSeparator(/*stopAtEquals=*/true);
            SkipBlanks();
            if (AtEnd()) break;
            // Only the name directly before "/>" becomes true: in <player a b/>, a is followed by
            // b and gets empty text, and b gets true.
            if (in_[pos_] != P::EQUALS) {
                // A name without a value: a flag in an empty element, empty text otherwise.
                if (AtEmptyTagEnd()) {
                    element.SetAttribute(name, true);
                } else {
                    element.SetAttribute(name, std::string());
                }
                continue;
            }
            ++pos_;
            SkipBlanks();
            if (AtEnd()) break;
            if (in_[pos_] == P::QUOTE || in_[pos_] == P::QUOTE2) {
                const size_t start = pos_ + 1;
                // Either kind of quote ends the value, so "O'Brien" in double quotes would stop
                // after the O. Text that holds quotes has to be escaped before it is written.
                const size_t end = in_.find_first_of(kQuotes, start);
                if (end == std::string_view::npos) {
                    Truncated("a quoted value");
                    return TagEnd::Truncated;
                }
                element.SetAttribute(name, std::string(in_.substr(start, end - start)));
                pos_ = end + 1;
            } else {
                // Unquoted values are taken up to the next blank or the end of the tag.
                element.SetAttribute(name, std::string(ReadUntilSeparator(/*stopAtEquals=*/false)));
            }
        }
        Truncated("a tag");
        return TagEnd::Truncated;
    }

    // Stops at "/>" but not at a lone slash, so an unquoted a=b/c gives "b/c". "=" ends a name but
    // may be part of an unquoted value.
    std::string_view ReadUntilSeparator(bool stopAtEquals) {
        const size_t start = pos_;
        while (!AtEnd()) {
            const char c = in_[pos_];
            if (c == P::SPACE || c == P::GT || (stopAtEquals && c == P::EQUALS) || AtEmptyTagEnd()) break;
            ++pos_;
        }
        return in_.substr(start, pos_ - start);
    }

    std::string_view in_;
    XMLParser::Issues& issues_;
    size_t pos_ = 0;
    XMLNode root_;
    XMLNode* current_ = &root_;
    // The open elements above current_, outermost first.
    std::vector<XMLNode*> stack_;
    // Elements open beyond the depth limit; they are read into scratch_ and dropped.
    size_t skippedDepth_ = 0;
    XMLNode scratch_;
    std::string pending_;
    const char* endedInside_ = nullptr;
};

} // namespace

XMLNode XMLParser::Parse(std::string_view content) {
    // Without the reset, problems of an earlier document would be counted again for this one.
    issues_ = Issues{};
    Scanner scanner(content, issues_);
    XMLNode root = scanner.Run();
    if (issues_.Any()) {
        platform::LogWarning(
            kTag, "damaged document of ", content.size(),
            " bytes read as far as possible:", issues_.endedInsideConstruct ? " it ends inside " : "",
            issues_.endedInsideConstruct ? scanner.endedInside() : "", ";",
            " closing tags with nothing open: ", issues_.strayClosingTags, "; elements nested deeper than ",
            kMaxDepth, " dropped: ", issues_.elementsTooDeep);
    }
    return root;
}

} // namespace cricket
