/*
 * Keeps a tree of widgets, lays it out from anchors, turns pointer input into taps and scroll
 * drags, and walks the visible widgets in draw order. Rectangles are worked out afresh from the
 * root down, one parent's LayoutChild at a time, so drawing, hit tests and ScreenRect agree; of
 * the layout work, only a text's fit is cached. Destroy just marks a widget: Ui::Sweep frees it
 * once no dispatch is running, so a handler may destroy the widget it runs in. Presses hold bare
 * pointers into the tree, which is why deactivating or destroying a widget must drop them first.
 */
#include "platform/ui.h"

#include "platform/input.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr std::string_view kTag = "Ui";

bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// The handlers a dispatch runs may add or destroy widgets; the sweep waits until the outermost one ends.
class DispatchScope {
public:
    // A count and not a flag, because Fire opens a scope inside the one ProcessInput already
    // holds. Only when the outer one closes does the depth reach 0 and let Sweep work.
    explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchScope() { --depth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    int& depth_;
};

} // namespace

// Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not.
// With x = 0 and width = 100, 0 is inside and 100 is not, so neighbours that share an edge do not
// both take a point there, and an empty rectangle contains nothing.
bool Rect::Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Rect::Intersects(const Rect& other) const {
    auto overlaps = [](float min, float extent, float otherMin, float otherExtent) {
        // Two ranges that merely touch do not overlap: 0..10 against 10..20 fails on 10 < 10.
        if (extent > 0.0f) return min < otherMin + otherExtent && otherMin < min + extent;
        // A range without extent is treated as a point, and here the ends count. A widget with a
        // zero-sized box is therefore still visited while its position lies in the clip area.
        return min >= otherMin && min <= otherMin + otherExtent;
    };
    return overlaps(x, width, other.x, other.width) && overlaps(y, height, other.y, other.height);
}

Rect Rect::Intersection(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(x + width, other.x + other.width);
    const float bottom = std::min(y + height, other.y + other.height);
    // Rectangles that lie apart give an empty one, not a negative size: 0..10 with 20..30 has left
    // 20 and right 10, so width 0. Used as a clip, it lets no hit through.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

std::string_view WidgetKindName(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::Panel:
        return "Panel";
    case WidgetKind::Image:
        return "Image";
    case WidgetKind::Text:
        return "Text";
    case WidgetKind::Button:
        return "Button";
    case WidgetKind::Toggle:
        return "Toggle";
    case WidgetKind::ToggleGroup:
        return "ToggleGroup";
    case WidgetKind::ScrollView:
        return "ScrollView";
    }
    return "?";
}

// Anchors are fractions of the parent, while sizeDelta and anchoredPosition are canvas units
// turned into pixels by `scale`. Example: parent 200 x 100 at the origin, both anchors and the
// pivot at 0.5, sizeDelta 50 x 20, position (10, 0), scale 2. The size is 100 x 40, the pivot
// lands at (120, 50) and the rectangle starts at (70, 30).
Rect LayoutRect(const RectLayout& layout, const Rect& parent, float scale) {
    const Vec2 parentMin = parent.Min();
    const Vec2 parentSize = parent.Size();
    const Vec2 anchorMin = parentMin + layout.anchorMin * parentSize;
    const Vec2 anchorMax = parentMin + layout.anchorMax * parentSize;
    // A negative sizeDelta shrinks a stretched widget and can exceed the room there is: 100 wide
    // less 120 gives 0 here, not -20.
    const Vec2 size = glm::max(anchorMax - anchorMin + layout.sizeDelta * scale, Vec2(0.0f, 0.0f));
    const Vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * layout.pivot + layout.anchoredPosition * scale;
    const Vec2 min = pivotAt - size * layout.pivot;
    return {min.x, min.y, size.x, size.y};
}

// Blends the width and height ratios by their logarithms, so that twice as large and half as large
// cancel out. With a screen twice the reference width, the reference height and match 0.5, the
// scale is exp(0.5 * ln 2), about 1.41. A match of 0 follows the width alone, 1 the height alone.
float CanvasScaleFor(float screenWidth, float screenHeight, float match) {
    // Written as negated comparisons so that NaN is turned away too, along with zero and negative
    // sizes whose logarithm is of no use.
    if (!(screenWidth > 0.0f) || !(screenHeight > 0.0f)) return 1.0f;
    const float byWidth = std::log(screenWidth / kReferenceWidth);
    const float byHeight = std::log(screenHeight / kReferenceHeight);
    const float t = Clamp01(match);
    return std::exp(byWidth + (byHeight - byWidth) * t);
}

// --- Widget ---

Widget::Widget(std::string name) : name_(std::move(name)) {}

Widget::~Widget() = default;

std::string Widget::Path() const {
    std::vector<const std::string*> names;
    for (const Widget* w = this; w; w = w->parent_) {
        // The root canvas is left out, so that the result can be given to Find on the root. In a
        // tree that is not attached to a Ui the topmost name is kept.
        if (!w->parent_ && w->ui_ && w == &w->ui_->Root()) break;
        names.push_back(&w->name_);
    }
    std::string path;
    // The names were collected from the widget upwards, so they are joined from the back.
    for (size_t i = names.size(); i > 0; --i) {
        if (!path.empty()) path += '/';
        path += *names[i - 1];
    }
    return path;
}

void Widget::SetActive(bool active) {
    // Done only on the change from active to inactive. A press on this widget or below it is
    // forgotten for good: activating the widget again before the finger lifts does not bring the
    // tap back.
    if (!active && activeSelf_ && ui_) ui_->DropPressesWithin(*this);
    activeSelf_ = active;
}

// One inactive or destroyed ancestor is enough to make the whole branch inactive, even though the
// descendants' own flags are left as they were.
bool Widget::ActiveInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->activeSelf_ || w->destroyed_) return false;
    return true;
}

bool Widget::IsDestroyed() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (w->destroyed_) return true;
    return false;
}

Widget* Widget::Child(size_t index) const {
    if (index >= children_.size()) {
        LogWarning(kTag, "child ", index, " of '", name_, "' asked; it has ", children_.size());
        return nullptr;
    }
    return children_[index].get();
}

void Widget::Adopt(std::unique_ptr<Widget> child) {
    // Find splits its path at '/', so a child with one in its name could not be reached by name.
    if (child->name_.find('/') != std::string::npos) {
        LogWarning(kTag, "widget name '", child->name_, "' has a '/'; it is replaced by '_'");
        std::replace(child->name_.begin(), child->name_.end(), '/', '_');
    }
    child->parent_ = this;
    // Passes the Ui down the whole subtree, since a branch may have been built before its top was
    // attached. While this widget has no Ui itself the pointer is null, and a later AttachTo fills
    // it in.
    child->AttachTo(ui_);
    children_.push_back(std::move(child));
}

void Widget::AttachTo(Ui* ui) {
    ui_ = ui;
    for (auto& child : children_)
        child->AttachTo(ui);
}

// Walks down one name at a time: "Panel/Ok" looks for Panel among the children, then for Ok among
// Panel's. Empty segments are skipped, so "/Panel//Ok" finds the same widget and an empty path
// returns this one. Among siblings with the same name the first wins.
Widget* Widget::Find(std::string_view path) const {
    const Widget* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        // Steps past the separator. After the last segment this is path.size() + 1, which ends the
        // loop.
        start = end + 1;
        if (segment.empty()) continue;
        const Widget* next = nullptr;
        for (const auto& child : current->children_) {
            // Marked children stay in the list until the sweep; skipping them lets a replacement
            // with the same name be found at once.
            if (!child->destroyed_ && child->name_ == segment) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<Widget*>(current);
}

// Sibling order is also draw order, so the last one lies on top and is hit first. Rotating keeps
// the others in sequence: moving A to the end of A, B, C gives B, C, A.
void Widget::MoveSibling(bool toLast) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return;
    if (toLast)
        std::rotate(it, it + 1, siblings.end());
    else
        std::rotate(siblings.begin(), it, it + 1);
}

void Widget::SetAsLastSibling() {
    MoveSibling(true);
}
void Widget::SetAsFirstSibling() {
    MoveSibling(false);
}

// The default lets any child go. Destroy asks the parent through this, and DestroyChildren asks it
// as well, so a refusal holds on both ways.
bool Widget::MayDestroyChild(const Widget&) const {
    return true;
}

void Widget::Destroy() {
    if (!parent_ && ui_ && this == &ui_->Root()) {
        LogWarning(kTag, "the root canvas cannot be destroyed; use Ui::Clear");
        return;
    }
    if (parent_ && !parent_->MayDestroyChild(*this)) {
        LogWarning(kTag, "'", Path(), "' lives as long as its parent and cannot be destroyed alone");
        return;
    }
    // Only this widget is marked. Its descendants count as destroyed because IsDestroyed and
    // ActiveInHierarchy look at the ancestors too.
    destroyed_ = true;
    if (ui_) {
        // The presses must let go now, before the sweep frees what they point to.
        ui_->DropPressesWithin(*this);
        ui_->sweepPending_ = true;
    }
}

// A child that may not be destroyed stays, but is emptied in its turn, so its own contents still
// go.
void Widget::DestroyChildren() {
    for (auto& child : children_)
        if (MayDestroyChild(*child))
            child->Destroy();
        else
            child->DestroyChildren();
}

// Takes marked branches out whole and then searches only the survivors, since whatever lies below
// a marked widget leaves with it. Nothing is freed here: the caller owns the graveyard and decides
// when the destructors run.
void Widget::SweepChildren(std::vector<std::unique_ptr<Widget>>& graveyard) {
    for (auto& child : children_)
        if (child->destroyed_) graveyard.push_back(std::move(child));
    // Moving a child out left a null entry, which must be gone before the loop below follows the
    // pointers.
    std::erase_if(children_, [](const auto& child) { return child == nullptr; });
    for (auto& child : children_)
        child->SweepChildren(graveyard);
}

void Widget::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    layout.anchorMin = anchorMin;
    layout.anchorMax = anchorMax;
}

// The pivot is set to the anchor, so the widget's matching point sits on the parent's. With anchor
// (1, 1) and position (-10, -10) it lies in the far corner, 10 units in from both edges.
void Widget::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    layout.anchorMin = anchor;
    layout.anchorMax = anchor;
    layout.pivot = anchor;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
}

void Widget::Stretch(float inset) {
    layout.anchorMin = Vec2(0.0f, 0.0f);
    layout.anchorMax = Vec2(1.0f, 1.0f);
    layout.pivot = Vec2(0.5f, 0.5f);
    layout.anchoredPosition = Vec2(0.0f, 0.0f);
    // The pivot is central, so the lost size is shared by both sides: in a parent 200 wide at
    // scale 1, an inset of 10 gives 180, running from 10 to 190.
    layout.sizeDelta = Vec2(-2.0f * inset, -2.0f * inset);
}

void Widget::SetAlpha(float alpha) {
    // Clamping lets NaN through, and EffectiveAlpha would then spread it to everything below this
    // widget.
    if (!std::isfinite(alpha)) {
        LogWarning(kTag, "alpha of '", name_, "' is not a finite value; kept at ", alpha_);
        return;
    }
    alpha_ = Clamp01(alpha);
}

// Alphas multiply along the way up: 0.5 on a panel and 0.5 on its label draw the label at 0.25.
float Widget::EffectiveAlpha() const {
    float alpha = 1.0f;
    for (const Widget* w = this; w; w = w->parent_)
        alpha *= w->alpha_;
    return alpha;
}

float Widget::CanvasScale() const {
    return ui_ ? ui_->Scale() : 1.0f;
}

Rect Widget::LayoutChild(const Widget& child, const Rect& ownRect, float scale) const {
    return LayoutRect(child.layout, ownRect, scale);
}

// Gathers the ancestors first and then lays them out from the top down, because a rectangle
// depends on its parent's. The cost grows with the depth at each call.
Rect Widget::ScreenRect() const {
    std::vector<const Widget*> chain;
    for (const Widget* w = this; w; w = w->parent_)
        chain.push_back(w);
    const Widget* top = chain.back();
    const float scale = CanvasScale();
    Rect rect;
    if (ui_ && top == &ui_->Root()) {
        rect = {0.0f, 0.0f, ui_->ScreenSize().x, ui_->ScreenSize().y};
    } else {
        // Without a Ui there is no screen, so the tree is laid out on a canvas of the reference
        // size at scale 1.
        rect = LayoutRect(top->layout, {0.0f, 0.0f, kReferenceWidth, kReferenceHeight}, 1.0f);
    }
    // chain[i] is the parent of chain[i - 1]. Asking the parent, and not LayoutRect directly, is
    // what brings in a scroll view's offset.
    for (size_t i = chain.size() - 1; i > 0; --i)
        rect = chain[i]->LayoutChild(*chain[i - 1], rect, scale);
    return rect;
}

// --- Image and Text ---

Image::Image(std::string name, std::string sprite) : Widget(std::move(name)), sprite_(std::move(sprite)) {
    // WidgetAt stops at an image, so an unrelated widget covered by it gets no pointer.
    raycastTarget = true;
}

Color Image::DrawColor() const {
    Color color = color_;
    color.a *= EffectiveAlpha();
    return color;
}

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        LogWarning(kTag, "fill amount of '", Name(), "' is not a finite value; kept at ", fillAmount_);
        return;
    }
    fillAmount_ = Clamp01(amount);
}

Text::Text(std::string name, std::string text) : Widget(std::move(name)), text_(std::move(text)) {}

void Text::SetFontSize(int size) {
    if (size < 1) {
        LogWarning(kTag, "font size ", size, " of '", Name(), "' refused; 1 is used");
        size = 1;
    }
    fontSize_ = size;
}

void Text::SetLineSpacing(float spacing) {
    if (!(spacing >= 0.5f && spacing <= 3.0f)) {
        LogWarning(kTag, "line spacing ", spacing, " of '", Name(), "' out of range; kept within [0.5, 3]");
        // NaN fails the range test above but would survive the clamp, so it gets a fixed value;
        // the infinities clamp to the nearer end.
        spacing = std::isnan(spacing) ? 1.0f : std::clamp(spacing, 0.5f, 3.0f);
    }
    lineSpacing_ = spacing;
}

void Text::SetMinFontScale(float scale) {
    if (!(scale >= 0.2f && scale <= 1.0f)) {
        LogWarning(kTag, "smallest font scale ", scale, " of '", Name(),
                   "' out of range; kept within [0.2, 1]");
        scale = std::isnan(scale) ? 0.55f : std::clamp(scale, 0.2f, 1.0f);
    }
    minFontScale_ = scale;
}

TextStyle Text::FittedStyle(float pixelScale) const {
    TextStyle style;
    // The fitted size goes from canvas units to screen pixels and then by the caller's extra
    // factor: 20 at scale 1.5 and pixelScale 2 is 60. It is held to at least one pixel.
    style.pixelSize = std::max(1.0f, Fitted().fontSize * CanvasScale() * pixelScale);
    style.bold = bold_;
    style.fontHint = fontHint_;
    style.lineSpacing = lineSpacing_;
    return style;
}

// The reference is to the cached fit, which a later call overwrites when the text, its box or its
// style has changed.
const FittedText& Text::Fitted() const {
    const Rect box = ScreenRect();
    const float scale = CanvasScale();
    TextMetrics& metrics = GetUi() ? GetUi()->Metrics() : DefaultTextMetrics();
    const unsigned generation = GetUi() ? GetUi()->TextMetricsGeneration() : 0u;
    // Asked at every draw: compared in place, so an unchanged label copies nothing.
    const FitKey& k = fitKey_;
    // Whatever Fit reads must be part of this comparison and of the key stored below; a setting
    // left out would go on showing the old fit. The generation is there so that a change in the
    // metrics themselves also brings a new fit.
    const bool same = k.metrics == &metrics && k.generation == generation && k.text == text_ &&
                      k.fontSize == fontSize_ && k.width == box.width && k.height == box.height &&
                      k.scale == scale && k.bold == bold_ && k.wrap == wrap_ && k.shrink == shrinkToFit_ &&
                      k.minScale == minFontScale_ && k.overflow == overflow_ && k.hint == fontHint_ &&
                      k.lineSpacing == lineSpacing_;
    if (!same) {
        fitted_ = Fit(metrics, box, scale);
        fitKey_ = {text_,        fontSize_,     box.width, box.height, scale,        bold_,    wrap_,
                   shrinkToFit_, minFontScale_, overflow_, fontHint_,  lineSpacing_, &metrics, generation};
    }
    return fitted_;
}

// Tries the mildest change first: the text as set, then a smaller size, then wrapping if the
// overflow mode allows it, and last a cut with an ellipsis at the smallest size.
FittedText Text::Fit(TextMetrics& metrics, const Rect& box, float scale) const {
    FittedText out{text_, static_cast<float>(fontSize_), wrap_, false};
    if (!shrinkToFit_ || text_.empty() || !(box.width > 0.0f) || !(scale > 0.0f)) return out;
    // Half a pixel of slack: a box sized to its text must not shrink it by rounding.
    constexpr float kSlack = 0.5f;
    const auto fits = [&](std::string_view text, float size, bool wrap) {
        TextStyle style;
        style.pixelSize = std::max(1.0f, size * scale);
        style.bold = bold_;
        style.fontHint = fontHint_;
        style.lineSpacing = lineSpacing_;
        const TextExtent extent = metrics.Measure(text, style, wrap ? box.width : 0.0f);
        // A single line is not held to the box's height: its font's line box has room for the tallest marks
        // of the script, which its ink seldom fills, and shrinking every short box's label for that room
        // would shrink most labels. The lines of a block need their whole pitch.
        return extent.width <= box.width + kSlack &&
               (extent.lines <= 1 || extent.height <= box.height + kSlack);
    };
    if (fits(text_, out.fontSize, out.wrap)) return out;

    // Steps of 5 % of the set size down to the smallest: the largest that fits, found by halving (a
    // smaller size never needs more room).
    const float size = static_cast<float>(fontSize_);
    const float smallest = size * minFontScale_;
    // The number of 5 % steps down to the smallest scale: 0.55 gives 0.45 / 0.05 = 9. The small
    // subtraction keeps a rounding error just above 9 from becoming 10. At least one step is kept
    // for a smallest scale of 1.
    const int steps = std::max(1, static_cast<int>(std::ceil((1.0f - minFontScale_) / 0.05f - 1e-4f)));
    const auto sizeAt = [&](int step) {
        // The last step may fall below the limit and is raised to it: with a smallest scale of
        // 0.52 there are 10 steps, and the tenth would be 0.50.
        return std::max(smallest, size * (1.0f - 0.05f * static_cast<float>(step)));
    };
    // Returns the step number, or -1 when even the smallest size is too big. With 9 steps where 5
    // is the first to fit: 4 fails, 6 fits, 5 fits, and the answer 5 means 75 % of the set size.
    // Both callers have already seen the full size fail, so step 0 is not tried again.
    const auto largestFitting = [&](std::string_view text, bool wrap) -> int {
        if (!fits(text, sizeAt(steps), wrap)) return -1;
        int low = 0, high = steps; // fails at low (or low is untried 0), fits at high
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            if (fits(text, sizeAt(mid), wrap))
                high = mid;
            else
                low = mid;
        }
        return high;
    };
    out.changed = true;
    int step = largestFitting(text_, out.wrap);
    // Reached only when one line is too wide even at the smallest size. Wrapping starts over from
    // the full size, which may fit now that the lines can break.
    if (step < 0 && overflow_ == TextOverflow::Wrap && !out.wrap) {
        if (fits(text_, size, true)) {
            out.wrap = true;
            return out;
        }
        step = largestFitting(text_, true);
        if (step >= 0) out.wrap = true;
    }
    if (step >= 0) {
        out.fontSize = sizeAt(step);
        return out;
    }

    // Still too big at the smallest size: as much of the text as fits, cut where a letter ends.
    out.fontSize = smallest;
    if (overflow_ == TextOverflow::Wrap) out.wrap = true;
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6"; // …
    const std::vector<size_t> cuts = TextCutPoints(text_);
    const auto cutAt = [&](size_t index) {
        std::string cut = text_.substr(0, cuts[index]);
        // Blanks before the ellipsis are dropped: "Play now" cut after "Play " becomes "Play…".
        while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\n'))
            cut.pop_back();
        return cut + std::string(kEllipsis);
    };
    // The longest cut that fits: [0, low] fit (or nothing does), beyond high does not.
    size_t low = 0, high = cuts.size() - 1;
    if (!fits(cutAt(0), smallest, out.wrap)) {
        // Not even the shortest cut fits, so the ellipsis stands alone, whether or not it fits
        // itself.
        out.text = std::string(kEllipsis);
        return out;
    }
    while (high - low > 1) {
        const size_t mid = (low + high) / 2;
        if (fits(cutAt(mid), smallest, out.wrap))
            low = mid;
        else
            high = mid;
    }
    out.text = cutAt(low);
    return out;
}

Color Text::DrawColor() const {
    Color color = color_;
    color.a *= EffectiveAlpha();
    return color;
}

// --- Selectable, Button ---

Selectable::Selectable(std::string name) : Image(std::move(name)) {}

bool Selectable::IsPressed() const {
    const Ui* ui = GetUi();
    return ui && ui->IsPressing(*this);
}

// The state colours multiply the image's own colour. Disabled is tested before pressed, so a
// button disabled under a finger shows as disabled.
Color Selectable::DrawColor() const {
    Color color = Image::DrawColor();
    if (!useColorStates_) return color;
    if (!interactable_) return color * colorStates_.disabled;
    if (IsPressed()) return color * colorStates_.pressed;
    return color * colorStates_.normal;
}

Button::Button(std::string name, std::function<void()> onClickHandler)
    : Selectable(std::move(name)), onClick(std::move(onClickHandler)) {}

void Button::OnTap() {
    // A copy, so that a handler that replaces onClick does not destroy the function it is running in.
    const std::function<void()> handler = onClick;
    if (handler) handler();
}

// --- Toggle, ToggleGroup ---

Toggle::Toggle(std::string name, bool isOn) : Selectable(std::move(name)), isOn_(isOn) {}

Toggle::~Toggle() {
    // The group keeps bare pointers to its toggles, and the toggles one to their group. Each
    // destructor clears the other side, so either may go first.
    if (group_) group_->Leave(*this);
}

void Toggle::SetIsOn(bool on) {
    SetState(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    SetState(on, false);
}

// Turning a toggle on in a group turns the others off in the same call. If A is on and B is set
// on, `changed` is B, A; running it backwards tells A false and then B true.
void Toggle::SetState(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && group_) return; // the one that is on stays on until another is chosen
    std::vector<Toggle*> changed{this};
    isOn_ = on;
    ShowCheckmark();
    if (on && group_) {
        for (Toggle* other : group_->toggles_) {
            if (other == this || !other->isOn_) continue;
            other->isOn_ = false;
            other->ShowCheckmark();
            changed.push_back(other);
        }
    }
    if (!notify) return;
    // Every state is settled before any handler runs; the ones turned off hear first.
    for (size_t i = changed.size(); i > 0; --i) {
        const std::function<void(bool)> handler = changed[i - 1]->onValueChanged;
        // Passes the state this change made, even if an earlier handler has altered the toggle
        // since.
        if (handler) handler(changed[i - 1] == this ? on : false);
    }
}

void Toggle::OnTap() {
    if (group_ && isOn_) return;
    SetIsOn(!isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == group_) return;
    // Leaving comes first because Leave reads isOn_ to decide whether a successor is needed, and
    // Join may change it.
    if (group_) group_->Leave(*this);
    group_ = group;
    if (group_) group_->Join(*this);
}

void Toggle::SetCheckmark(std::string path) {
    checkmarkPath_ = std::move(path);
    if (!checkmarkPath_.empty() && !Find(checkmarkPath_))
        LogWarning(kTag, "checkmark '", checkmarkPath_, "' of '", Path(), "' not found");
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (checkmarkPath_.empty()) return;
    // Looked up by path each time and not kept as a pointer, so a checkmark that has been
    // destroyed is simply not found.
    if (Widget* mark = Find(checkmarkPath_)) mark->SetActive(isOn_);
}

ToggleGroup::ToggleGroup(std::string name) : Widget(std::move(name)) {}

ToggleGroup::~ToggleGroup() {
    for (Toggle* toggle : toggles_)
        toggle->group_ = nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : toggles_)
        if (toggle->isOn_) return toggle;
    return nullptr;
}

// Keeps exactly one toggle on without calling handlers. Of three toggles that are off, the first
// to join is turned on and the others stay off; one that joins while on gives way to the one
// already chosen.
void ToggleGroup::Join(Toggle& toggle) {
    // Must be asked before the newcomer is added, or it could count itself as the other one.
    const bool anotherIsOn = ActiveToggle() != nullptr;
    toggles_.push_back(&toggle);
    if (anotherIsOn && toggle.isOn_) {
        toggle.isOn_ = false;
        toggle.ShowCheckmark();
    } else if (!anotherIsOn && !toggle.isOn_) {
        toggle.isOn_ = true;
        toggle.ShowCheckmark();
    }
}

void ToggleGroup::Leave(Toggle& toggle) {
    std::erase(toggles_, &toggle);
    // The leaver is already off the list, so the front is another toggle. It takes over silently,
    // which keeps one choice on in what remains.
    if (toggle.isOn_ && !toggles_.empty()) {
        toggles_.front()->isOn_ = true;
        toggles_.front()->ShowCheckmark();
    }
}

// --- ScrollView ---

ScrollView::ScrollView(std::string name, bool horizontal, bool vertical)
    : Widget(std::move(name)), horizontal_(horizontal), vertical_(vertical) {
    // Lets a drag begin in the gaps between the content's widgets as well.
    raycastTarget = true;
    clipChildren = true;
    content_ = AddChild<Widget>("Content");
    UpdateContentLayout();
}

void ScrollView::SetContentSize(Vec2 size) {
    if (!IsFinite(size)) {
        LogWarning(kTag, "content size of '", Name(), "' is not a finite value; ignored");
        return;
    }
    contentSize_ = glm::max(size, Vec2(0.0f, 0.0f));
    UpdateContentLayout();
}

void ScrollView::SetScrollAxes(bool horizontal, bool vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
    UpdateContentLayout();
}

// On a scrolling axis the content has its own size; on the other it stretches with the view and
// the set size is ignored. A vertical list with content size (300, 1000) is as wide as the view
// and 1000 units tall.
void ScrollView::UpdateContentLayout() {
    RectLayout& l = content_->layout;
    l.pivot = Vec2(0.0f, 0.0f);
    l.anchoredPosition = Vec2(0.0f, 0.0f);
    l.anchorMin = Vec2(0.0f, 0.0f);
    l.anchorMax = Vec2(horizontal_ ? 0.0f : 1.0f, vertical_ ? 0.0f : 1.0f);
    l.sizeDelta = Vec2(horizontal_ ? contentSize_.x : 0.0f, vertical_ ? contentSize_.y : 0.0f);
}

// The pixels by which the content exceeds the view on each scrolling axis; zero when it fits or
// the axis is off.
Vec2 ScrollView::ScrollRange(const Rect& ownRect, const Rect& contentRect) const {
    const Vec2 range = glm::max(contentRect.Size() - ownRect.Size(), Vec2(0.0f, 0.0f));
    return {horizontal_ ? range.x : 0.0f, vertical_ ? range.y : 0.0f};
}

// Only the content is shifted. With a view 400 high and content 1000 high the range is 600, so
// position 0.5 moves the content up by 300.
Rect ScrollView::LayoutChild(const Widget& child, const Rect& ownRect, float scale) const {
    Rect rect = Widget::LayoutChild(child, ownRect, scale);
    if (&child != content_) return rect;
    const Vec2 range = ScrollRange(ownRect, rect);
    rect.x -= normalized_.x * range.x;
    rect.y -= normalized_.y * range.y;
    return rect;
}

// Reports 0 on an axis with nothing to scroll, while the stored value is kept and counts again
// once the content outgrows the view.
Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 range = ScrollRange(ScreenRect(), content_->ScreenRect());
    return {range.x > 0.0f ? normalized_.x : 0.0f, range.y > 0.0f ? normalized_.y : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    if (!IsFinite(position)) {
        LogWarning(kTag, "scroll position of '", Name(), "' is not a finite value; ignored");
        return;
    }
    normalized_ = glm::clamp(position, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
}

// The content follows the finger, so the position moves against it: with a range of 600, a drag of
// -60 pixels adds 0.1. An axis without range goes back to 0.
void ScrollView::DragBy(Vec2 screenDelta) {
    if (!IsFinite(screenDelta)) return;
    const Vec2 range = ScrollRange(ScreenRect(), content_->ScreenRect());
    for (int axis = 0; axis < 2; ++axis) {
        if (range[axis] > 0.0f)
            normalized_[axis] = Clamp01(normalized_[axis] - screenDelta[axis] / range[axis]);
        else
            normalized_[axis] = 0.0f;
    }
}

// --- Ui ---

Ui::Ui() : root_(std::make_unique<Widget>("Canvas")) {
    // The root points back at this object, so a Ui has to stay where it was built.
    root_->ui_ = this;
    root_->Stretch();
}

Ui::~Ui() = default;

void Ui::SetScreenSize(int width, int height) {
    SetScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
}

void Ui::SetScreenSize(Vec2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !IsFinite(size)) {
        LogWarning(kTag, "screen size ", size.x, " x ", size.y, " refused");
        return;
    }
    screenSize_ = size;
    scale_ = CanvasScaleFor(screenSize_.x, screenSize_.y, match_);
}

void Ui::SetMatchWidthOrHeight(float match) {
    if (!std::isfinite(match) || match < 0.0f || match > 1.0f) {
        LogWarning(kTag, "match ", match, " outside 0..1; clamped");
        match = std::isfinite(match) ? Clamp01(match) : 0.5f;
    }
    match_ = match;
    scale_ = CanvasScaleFor(screenSize_.x, screenSize_.y, match_);
}

Widget* Ui::WidgetAt(Vec2 screenPosition) const {
    // Reverse draw order: the last child drawn is the first hit.
    struct Walker {
        Vec2 point;
        float scale;
        Widget* Visit(Widget& w, const Rect& rect, const Rect& clip) const {
            if (!w.activeSelf_ || w.destroyed_) return nullptr;
            // The clip applies to the children only. A child outside its parent's rectangle can
            // still be hit unless the parent clips.
            const Rect childClip = w.clipChildren ? clip.Intersection(rect) : clip;
            for (size_t i = w.children_.size(); i > 0; --i) {
                Widget& child = *w.children_[i - 1];
                if (Widget* hit = Visit(child, w.LayoutChild(child, rect, scale), childClip)) return hit;
            }
            // Asked after the children, so a parent gets the point only where none of them took
            // it.
            return w.raycastTarget && rect.Contains(point) && clip.Contains(point) ? &w : nullptr;
        }
    };
    const Rect screen{0.0f, 0.0f, screenSize_.x, screenSize_.y};
    return Walker{screenPosition, scale_}.Visit(*root_, screen, screen);
}

// Finds the nearest selectable and the nearest scroll view separately, going up from the hit
// widget. A button in a list yields both, and the press can then end as a tap or become a drag. A
// view with both axes off is passed over for one further out.
Ui::Hit Ui::Resolve(Vec2 screenPosition) const {
    Hit hit;
    hit.widget = WidgetAt(screenPosition);
    for (Widget* w = hit.widget; w; w = w->parent_) {
        if (!hit.selectable) hit.selectable = w->AsSelectable();
        if (!hit.scroll) {
            ScrollView* scroll = w->As<ScrollView>();
            if (scroll && (scroll->Horizontal() || scroll->Vertical())) hit.scroll = scroll;
        }
    }
    return hit;
}

// The pointer is into presses_ and does not outlast an insertion or removal there.
Ui::Press* Ui::FindPress(int pointerId) {
    for (Press& press : presses_)
        if (press.pointerId == pointerId) return &press;
    return nullptr;
}

bool Ui::IsPressing(const Selectable& selectable) const {
    for (const Press& press : presses_)
        if (press.target == &selectable && press.over) return true;
    return false;
}

void Ui::DropPressesWithin(const Widget& widget) {
    auto within = [&widget](const Widget* w) {
        for (; w; w = w->parent_)
            if (w == &widget) return true;
        return false;
    };
    for (Press& press : presses_) {
        // The two pointers are cleared on their own: if a button goes but its list stays, the
        // finger can still scroll the list.
        if (within(press.target)) press.target = nullptr;
        if (within(press.scroll)) press.scroll = nullptr;
    }
    std::erase_if(presses_, [](const Press& press) { return !press.target && !press.scroll; });
}

void Ui::ProcessInput(const Input& input) {
    const std::vector<Pointer> pointers = input.Pointers();
    // A pointer that vanished without an Ended (the input was reset) leaves nothing pressed.
    std::erase_if(presses_, [&pointers](const Press& press) {
        return std::none_of(pointers.begin(), pointers.end(),
                            [&press](const Pointer& p) { return p.id == press.pointerId; });
    });
    {
        // One scope covers all pointers, so a widget destroyed by the first finger's tap is still
        // in memory while the second is handled. It must close before the Sweep below, which does
        // nothing at a depth above 0.
        DispatchScope scope(dispatchDepth_);
        for (const Pointer& pointer : pointers) {
            switch (pointer.phase) {
            case PointerPhase::Began:
                PointerDown(pointer.id, pointer.position);
                break;
            case PointerPhase::Moved:
                PointerMoved(pointer.id, pointer.position);
                break;
            case PointerPhase::Stationary:
                break;
            case PointerPhase::Ended:
                PointerUp(pointer.id, pointer.position, true);
                break;
            case PointerPhase::Canceled:
                PointerUp(pointer.id, pointer.position, false);
                break;
            }
        }
    }
    Sweep();
}

void Ui::PointerDown(int pointerId, Vec2 position) {
    // Keeps one press per pointer, even if a second press begins before the first has ended.
    std::erase_if(presses_, [pointerId](const Press& press) { return press.pointerId == pointerId; });
    const Hit hit = Resolve(position);
    Press press;
    press.pointerId = pointerId;
    // A disabled selectable still takes the hit, so the press does not pass to one further out; it
    // can only scroll.
    press.target = hit.selectable && hit.selectable->Interactable() ? hit.selectable : nullptr;
    press.scroll = hit.scroll;
    press.start = position;
    press.last = position;
    if (press.target || press.scroll) presses_.push_back(press);
}

void Ui::PointerMoved(int pointerId, Vec2 position) {
    Press* press = FindPress(pointerId);
    if (!press) return;
    const Vec2 step = position - press->last;
    press->last = position;
    // Sliding off keeps the target and only clears `over`, so sliding back shows it pressed again.
    if (press->target) press->over = Resolve(position).selectable == press->target;
    ScrollView* scroll = press->scroll;
    if (!scroll || !scroll->ActiveInHierarchy()) return;
    if (press->dragging) {
        // The threshold is in canvas units and grows with the scale, so on a canvas at scale 2 the
        // finger must travel twice the pixels.
        scroll->DragBy(step);
    } else if (glm::length(position - press->start) > kDragThreshold * scale_) {
        // The content follows the finger from where it went down, so the threshold costs no distance.
        press->dragging = true;
        // From here on the press is a scroll, and lifting the finger no longer taps the button it
        // began on.
        press->target = nullptr;
        scroll->DragBy(position - press->start);
    }
}

void Ui::PointerUp(int pointerId, Vec2 position, bool completed) {
    Press* found = FindPress(pointerId);
    if (!found) return;
    // Copied because the next line removes the entry. With the press gone before the handler runs,
    // IsPressed already answers false there for this pointer.
    const Press press = *found;
    std::erase_if(presses_, [pointerId](const Press& p) { return p.pointerId == pointerId; });
    if (!completed || !press.target || !press.target->Interactable()) return;
    // The finger must come up on the selectable it went down on. The position is resolved again
    // here, since the layout may have changed since the last move.
    if (Resolve(position).selectable != press.target) return;
    Fire(*press.target);
}

// Serves both pointer taps and Tap. Under ProcessInput the Sweep here returns at once and leaves
// the work to the outer one; on its own it may free the selectable, so callers must not use it
// afterwards.
void Ui::Fire(Selectable& selectable) {
    {
        DispatchScope scope(dispatchDepth_);
        selectable.OnTap();
    }
    Sweep();
}

// Taps by path without a hit test, so a widget that is covered or scrolled out of view can be
// tapped too. Activity and interactability are still required, and each refusal is logged with its
// reason.
bool Ui::Tap(std::string_view path) {
    Widget* widget = Find(path);
    if (!widget) {
        LogWarning(kTag, "tap on '", path, "': no such widget");
        return false;
    }
    if (!widget->ActiveInHierarchy()) {
        LogWarning(kTag, "tap on '", path, "': not active");
        return false;
    }
    Selectable* selectable = widget->AsSelectable();
    if (!selectable) {
        LogWarning(kTag, "tap on '", path, "': a ", WidgetKindName(widget->Kind()),
                   " is not a button or toggle");
        return false;
    }
    if (!selectable->Interactable()) {
        LogWarning(kTag, "tap on '", path, "': not interactable");
        return false;
    }
    Fire(*selectable);
    return true;
}

// Spares the persistent pages directly under the root. Called from a handler, it only marks the
// others, and they are freed when the dispatch ends.
void Ui::Clear() {
    for (auto& page : root_->children_)
        if (!page->persistent_) page->Destroy();
    Sweep();
}

void Ui::EndFrame() {
    Sweep();
}

void Ui::Sweep() {
    if (!sweepPending_ || dispatchDepth_ > 0) return;
    // Reset before any destructor runs, so that a Destroy called from one asks for another sweep
    // and is not lost.
    sweepPending_ = false;
    // The tree is whole again before any destructor runs, in case one reaches back into it.
    std::vector<std::unique_ptr<Widget>> graveyard;
    root_->SweepChildren(graveyard);
    graveyard.clear();
}

void Ui::ForEachVisible(const Visitor& visit) const {
    ForEachVisibleClipped([&visit](const Widget& w, const Rect& rect, const Rect&) { visit(w, rect); });
}

void Ui::ForEachVisibleClipped(const ClippedVisitor& visit) const {
    struct Walker {
        const ClippedVisitor& visit;
        float scale;
        void Visit(const Widget& w, const Rect& rect, const Rect& clip) const {
            if (!w.activeSelf_ || w.destroyed_) return;
            // A widget outside the clip is skipped, but its children are still walked, as they may
            // reach into view. Parents are visited before their children, which makes this the
            // draw order.
            if (rect.Intersects(clip)) visit(w, rect, clip);
            const Rect childClip = w.clipChildren ? clip.Intersection(rect) : clip;
            // By index: a visitor that adds a widget must not invalidate the walk.
            for (size_t i = 0; i < w.children_.size(); ++i) {
                // The reference is to the widget itself, which stays put when a visitor's addition
                // makes the vector of pointers grow.
                const Widget& child = *w.children_[i];
                Visit(child, w.LayoutChild(child, rect, scale), childClip);
            }
        }
    };
    const Rect screen{0.0f, 0.0f, screenSize_.x, screenSize_.y};
    Walker{visit, scale_}.Visit(*root_, screen, screen);
}

} // namespace platform
