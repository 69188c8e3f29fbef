#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class Widget;
} // namespace platform

// The first-match guide: the first time the player bats, and the first time he bowls, while the tutorial
// switch of his settings is on, a few short cards explain the controls, one at a time, each closed by a tap,
// with the game stopped while they show. Each part shows once: a flag in the plain store remembers it (the
// settings panel clears both when the player switches the tutorial on again). The pause panel's "How to
// play" shows every card again.
namespace cricket {

class GroundController;
class MatchTexts;

enum class GuideTopic { Batting, Bowling };

class MatchGuide {
public:
    // `hold(true)` stops the game while a card shows unasked, `hold(false)` lets it go on.
    MatchGuide(platform::Widget& root, GroundController& ground, const MatchTexts& texts,
               std::function<void(bool hold)> hold);
    ~MatchGuide();
    MatchGuide(const MatchGuide&) = delete;
    MatchGuide& operator=(const MatchGuide&) = delete;

    // Once per frame: opens a part the first time its moment comes (the player about to face a ball, or
    // the bowling meters waiting for him).
    void Refresh();
    // "How to play": every card, batting then bowling, over a game already paused; `done` runs after the
    // last one.
    void ShowAll(std::function<void()> done);
    // The tap: the next card, or the guide closes after the last.
    void Next();
    bool Showing() const { return !pages_.empty(); }
    // The title of the card showing, in the player's language (empty when none shows).
    std::string CurrentTitle() const;

    // Whether a part was shown to this profile.
    static bool Seen(GuideTopic topic);

private:
    struct Page {
        int kicker = -1; // "Batting" or "Bowling"
        int title = -1;
        const char* titleEnglish = ""; // when the texts have none (tools, tests)
        std::string body;
        enum class Picture { Swipes, Meter, Ring, Speed, Swing, Spot } picture = Picture::Swipes;
    };
    std::vector<Page> PagesOf(GuideTopic topic) const;
    void Open(std::vector<Page> pages);
    void ShowPage();
    void Close();
    void DrawPicture(platform::Widget& box, Page::Picture picture);
    std::string Text(int index, const char* english) const;

    platform::Widget& root_;
    GroundController& ground_;
    const MatchTexts& texts_;
    std::function<void(bool)> hold_;
    platform::Button* veil_ = nullptr;
    std::vector<Page> pages_;
    size_t shown_ = 0;
    bool holding_ = false;
    std::function<void()> done_;
};

} // namespace cricket
