#pragma once

#include "platform/math.h"
#include "platform/text_metrics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The menus and the in-match controls: a retained tree of widgets laid out on a reference canvas of
// 1280 x 720 units that is scaled to the screen. Backends draw the tree (ForEachVisible), the engine feeds it
// pointers (ProcessInput), and tests find widgets by path, read their texts and tap them with no window.
//
// Coordinates: like Input, screen pixels with the origin at the TOP-LEFT and y growing DOWN. Layout follows
// the same orientation: anchor and pivot (0, 0) are a rectangle's top-left corner, (1, 1) its bottom-right,
// and a positive anchoredPosition.y moves a widget down.
//
// Lifetime: a parent owns its children. Destroy() only marks a widget; it leaves the tree (and pointers to
// it dangle) at the next sweep, which runs at the end of Ui::ProcessInput, Ui::Tap, Ui::Clear and
// Ui::EndFrame, never while a handler is running. So a click handler may hide its panel, destroy its own
// button or build a new page, and every pointer it got during the frame stays valid until the frame ends.
namespace platform {

class Input;
class Selectable;
class Ui;

// A rectangle in screen pixels: (x, y) is the top-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Left and top edges are inside, right and bottom edges are not, so two touching rectangles never both
    // contain a point.
    bool Contains(Vec2 point) const;
    // The two overlap with a positive area; on an axis where this rectangle has no extent, it counts when
    // it lies within `other` (so an empty container inside a clip still intersects it).
    bool Intersects(const Rect& other) const;
    Rect Intersection(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color Bytes(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};

enum class WidgetKind { Panel, Image, Text, Button, Toggle, ToggleGroup, ScrollView };
std::string_view WidgetKindName(WidgetKind kind);

// Where a widget sits inside its parent, in reference units (scaled to pixels with the canvas):
// - anchorMin / anchorMax: points of the parent's rectangle (0..1 on each axis). Equal anchors pin the
//   widget to one point; different anchors stretch it with the parent.
// - sizeDelta: the widget's size minus the distance between its anchors (the plain size when the anchors
//   are equal).
// - pivot: the point of the widget (0..1) that anchoredPosition places.
// - anchoredPosition: offset of the pivot from the anchor point lerp(anchorMin, anchorMax, pivot).
// The default is a 100 x 100 square centred in the parent.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
};

// The screen rectangle of `layout` inside `parent` (pixels) when one reference unit is `scale` pixels.
// A negative size is clamped to zero.
Rect LayoutRect(const RectLayout& layout, const Rect& parent, float scale);

// A node of the tree. On its own it draws nothing: it is the plain container (panel) of the tree.
class Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Panel;

    explicit Widget(std::string name);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // The most derived kind, for renderers and logs.
    virtual WidgetKind Kind() const { return kKind; }
    // True for the widget's kind and the kinds it derives from (a Button is also an Image; every widget is
    // a Panel).
    virtual bool IsA(WidgetKind kind) const { return kind == WidgetKind::Panel; }
    template <typename T>
    T* As() {
        return IsA(T::kKind) ? static_cast<T*>(this) : nullptr;
    }
    template <typename T>
    const T* As() const {
        return IsA(T::kKind) ? static_cast<const T*>(this) : nullptr;
    }
    // Buttons and toggles.
    virtual Selectable* AsSelectable() { return nullptr; }
    virtual const Selectable* AsSelectable() const { return nullptr; }

    const std::string& Name() const { return name_; }
    // Names from the top-level widget down to this one, joined by '/' ("MainMenu/Play"); empty for the
    // root. Ui::Find(w.Path()) finds w when names are unique among siblings.
    std::string Path() const;

    // Deactivating a widget also drops any press on it or below it, so a page hidden while a finger is
    // down never clicks, even when it is shown again before the finger lifts.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    // Active, not destroyed, and so is every ancestor.
    bool ActiveInHierarchy() const;

    // --- Tree ---
    Widget* Parent() const { return parent_; }
    // Children in draw order (later ones on top), including destroyed ones until the sweep.
    size_t ChildCount() const { return children_.size(); }
    Widget* Child(size_t index) const;

    // Creates a child of type T, constructed from (name, args...), last in draw order. A '/' in the name
    // would make it unreachable by path, so it is replaced by '_' (with a log line).
    template <typename T, typename... Args>
    T* AddChild(std::string name, Args&&... args) {
        static_assert(std::is_base_of_v<Widget, T>, "AddChild makes widgets");
        auto child = std::make_unique<T>(std::move(name), std::forward<Args>(args)...);
        T* raw = child.get();
        Adopt(std::move(child));
        return raw;
    }

    // Finds a descendant by '/'-separated names relative to this widget ("Page/List/Row3"). Inactive
    // widgets are found, destroyed ones are not; the first of same-named siblings wins. An empty path is
    // this widget.
    Widget* Find(std::string_view path) const;
    template <typename T>
    T* Find(std::string_view path) const {
        Widget* found = Find(path);
        return found ? found->As<T>() : nullptr;
    }

    // Moves the widget to the top (last) or bottom (first) of its siblings' draw order.
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Marks the widget and its subtree for removal (see the lifetime note above). The root and a scroll
    // view's content cannot be destroyed on their own.
    void Destroy();
    void DestroyChildren();
    // This widget or an ancestor is marked for removal.
    bool IsDestroyed() const;

    // A persistent top-level widget survives Ui::Clear() (toasts and popups that live across scenes).
    void SetPersistent(bool persistent) { persistent_ = persistent; }
    bool Persistent() const { return persistent_; }

    // --- Layout and drawing ---
    RectLayout layout;
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetPivot(Vec2 pivot) { layout.pivot = pivot; }
    void SetPosition(Vec2 anchoredPosition) { layout.anchoredPosition = anchoredPosition; }
    void SetSize(Vec2 sizeDelta) { layout.sizeDelta = sizeDelta; }
    // Pins the widget to one point of its parent: anchors and pivot at `anchor` ((0, 0) top-left,
    // (1, 1) bottom-right), offset by `position`, with the given size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    // Fills the parent, less `inset` reference units on every side.
    void Stretch(float inset = 0.0f);

    // Receives pointers and blocks the widgets below it. Panels and texts start false, images, buttons,
    // toggles and scroll views true.
    bool raycastTarget = false;
    // Children are drawn and hit only inside this widget's rectangle (scroll views start true).
    bool clipChildren = false;

    // Opacity multiplier for the whole subtree (fading a popup), 0..1.
    void SetAlpha(float alpha);
    float Alpha() const { return alpha_; }
    float EffectiveAlpha() const;

    // The widget's rectangle on the screen. A widget outside any Ui is laid out on the reference canvas at
    // scale 1.
    Rect ScreenRect() const;
    // Screen pixels per reference unit (1 outside a Ui).
    float CanvasScale() const;
    Ui* GetUi() const { return ui_; }

protected:
    // Where `child` goes when this widget's rectangle is `ownRect`; the scroll view shifts its content.
    virtual Rect LayoutChild(const Widget& child, const Rect& ownRect, float scale) const;
    // False for children that only die with their parent.
    virtual bool MayDestroyChild(const Widget& child) const;

private:
    friend class Ui;
    void Adopt(std::unique_ptr<Widget> child);
    void AttachTo(Ui* ui);
    void MoveSibling(bool toLast);
    void SweepChildren(std::vector<std::unique_ptr<Widget>>& graveyard);

    std::string name_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    float alpha_ = 1.0f;
    Widget* parent_ = nullptr;
    Ui* ui_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A sprite (by name), or a plain coloured rectangle when the sprite name is empty.
class Image : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Image;

    explicit Image(std::string name, std::string sprite = {});
    WidgetKind Kind() const override { return kKind; }
    bool IsA(WidgetKind kind) const override { return kind == kKind || Widget::IsA(kind); }

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // The colour to draw: the colour, tinted by the widget's state (a pressed or disabled button), times
    // the alpha of the widget and its ancestors.
    virtual Color DrawColor() const;

    // Part of the sprite shown, 0..1 (meters, countdown rings). Horizontal fills from the left, Vertical
    // from the bottom, Radial360 clockwise from the top; FillFromEnd reverses each (right, top,
    // counter-clockwise).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    bool FillFromEnd() const { return fillFromEnd_; }
    void SetFillFromEnd(bool fromEnd) { fillFromEnd_ = fromEnd; }
    // Draw the sprite at its own aspect ratio, centred inside the rectangle.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

private:
    std::string sprite_;
    Color color_{};
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::None;
    bool fillFromEnd_ = false;
    bool preserveAspect_ = false;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// What a label does with a text that is still too big for its box at its smallest size.
enum class TextOverflow {
    // Cut at the end with "…" (a wrapping label keeps the lines that fit).
    Ellipsis,
    // Break between words onto more lines, then cut with "…" if they still do not fit.
    Wrap,
};

// The text as a label draws it: its size after shrinking, and the text cut to fit when shrinking was not
// enough.
struct FittedText {
    std::string text;
    // In reference units.
    float fontSize = 24.0f;
    // Lines break at the box's width.
    bool wrap = false;
    // Shrunk or cut.
    bool changed = false;
};

class Text : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::Text;

    explicit Text(std::string name, std::string text = {});
    WidgetKind Kind() const override { return kKind; }
    bool IsA(WidgetKind kind) const override { return kind == kKind || Widget::IsA(kind); }

    // UTF-8.
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // In reference units; at least 1.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    float ScreenFontSize() const { return static_cast<float>(fontSize_) * CanvasScale(); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // The colour times the alpha of the widget and its ancestors.
    Color DrawColor() const;
    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(TextAlign alignment) { alignment_ = alignment; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    // Wrap at the rectangle's width; otherwise one line per '\n'.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    // Which font family to pick for the script ("Devanagari", "Tamil"...); empty for the default Latin.
    const std::string& FontHint() const { return fontHint_; }
    void SetFontHint(std::string hint) { fontHint_ = std::move(hint); }
    // Distance between baselines as a multiple of the font's own line height; kept within [0.5, 3].
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    // Shrink to fit (on unless turned off): a text wider than its box (or, on more than one line, taller)
    // is drawn smaller, step by step down to MinFontScale of its size, and then cut or wrapped as Overflow
    // says. Off, the text is drawn at its size whatever its box.
    bool ShrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool shrink) { shrinkToFit_ = shrink; }
    // 0.2..1, default 0.55.
    float MinFontScale() const { return minFontScale_; }
    void SetMinFontScale(float scale);
    TextOverflow Overflow() const { return overflow_; }
    void SetOverflow(TextOverflow overflow) { overflow_ = overflow; }
    // The text, size and wrapping to draw in the widget's current box, measured with the Ui's text metrics
    // (remembered until the text, its style or its box change).
    const FittedText& Fitted() const;
    // The style Fitted measures with: the fitted size in screen pixels, times `pixelScale`.
    TextStyle FittedStyle(float pixelScale = 1.0f) const;

private:
    struct FitKey {
        std::string text;
        int fontSize = 0;
        float width = 0.0f;
        float height = 0.0f;
        float scale = 0.0f;
        bool bold = false;
        bool wrap = false;
        bool shrink = false;
        float minScale = 0.0f;
        TextOverflow overflow = TextOverflow::Ellipsis;
        std::string hint;
        float lineSpacing = 0.0f;
        const TextMetrics* metrics = nullptr;
        unsigned generation = 0;
    };
    FittedText Fit(TextMetrics& metrics, const Rect& box, float scale) const;

    std::string text_;
    int fontSize_ = 24;
    Color color_{};
    TextAlign alignment_ = TextAlign::Center;
    bool bold_ = false;
    bool wrap_ = false;
    std::string fontHint_;
    float lineSpacing_ = 1.0f;
    bool shrinkToFit_ = true;
    float minFontScale_ = 0.55f;
    TextOverflow overflow_ = TextOverflow::Ellipsis;
    mutable FitKey fitKey_;
    mutable FittedText fitted_;
};

// Multipliers of the graphic's colour per state.
struct ColorStates {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// What a pointer can press: the base of Button and Toggle. It is its own graphic (an Image).
class Selectable : public Image {
public:
    explicit Selectable(std::string name);

    Selectable* AsSelectable() override { return this; }
    const Selectable* AsSelectable() const override { return this; }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // With colour states off the widget draws its plain colour in every state.
    const ColorStates& GetColorStates() const { return colorStates_; }
    void SetColorStates(const ColorStates& states) { colorStates_ = states; }
    bool UseColorStates() const { return useColorStates_; }
    void SetUseColorStates(bool use) { useColorStates_ = use; }

    // A pointer that went down on this widget is still held over it.
    bool IsPressed() const;
    Color DrawColor() const override;

protected:
    friend class Ui;
    // A completed tap (pointer released over the widget, or Ui::Tap).
    virtual void OnTap() = 0;

private:
    bool interactable_ = true;
    bool useColorStates_ = true;
    ColorStates colorStates_{};
};

class Button : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Button;

    explicit Button(std::string name, std::function<void()> onClickHandler = {});
    WidgetKind Kind() const override { return kKind; }
    bool IsA(WidgetKind kind) const override { return kind == kKind || Selectable::IsA(kind); }

    std::function<void()> onClick;

protected:
    void OnTap() override;
};

class ToggleGroup;

// An on/off switch. A tap flips it; inside a group a tap only ever turns it on.
class Toggle : public Selectable {
public:
    static constexpr WidgetKind kKind = WidgetKind::Toggle;

    explicit Toggle(std::string name, bool isOn = false);
    ~Toggle() override;
    WidgetKind Kind() const override { return kKind; }
    bool IsA(WidgetKind kind) const override { return kind == kKind || Selectable::IsA(kind); }

    bool IsOn() const { return isOn_; }
    // Changes the state and calls onValueChanged of every toggle that changed (in a group, the one turned
    // off too). Turning off the one toggle that is on in a group is refused: a group always has one on.
    void SetIsOn(bool on);
    // The same without calling any handler (restoring saved settings).
    void SetIsOnWithoutNotify(bool on);

    // Joining a group that already has a toggle on turns this one off; the first toggle to join an empty
    // group is turned on. Leaving (or being destroyed) while on turns the group's first other toggle on.
    // These adjustments call no handler. nullptr leaves the group.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_; }

    // A descendant (path relative to this toggle) shown only while the toggle is on. Add it first.
    void SetCheckmark(std::string path);

    std::function<void(bool)> onValueChanged;

protected:
    void OnTap() override;

private:
    friend class ToggleGroup;
    void SetState(bool on, bool notify);
    void ShowCheckmark();

    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
    std::string checkmarkPath_;
};

// Radio buttons: of the toggles that joined (Toggle::SetGroup), exactly one is on. It is a widget so that
// it lives and dies with its page; the toggles need not be its children.
class ToggleGroup : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::ToggleGroup;

    explicit ToggleGroup(std::string name);
    ~ToggleGroup() override;
    WidgetKind Kind() const override { return kKind; }
    bool IsA(WidgetKind kind) const override { return kind == kKind || Widget::IsA(kind); }

    // The toggle that is on, or nullptr when the group is empty.
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);

    std::vector<Toggle*> toggles_;
};

// A viewport that shows part of a larger content widget and scrolls it by dragging. Children go under
// Content(). On a scrolling axis the content has the size given by SetContentSize and starts at the
// viewport's top-left; on an axis that does not scroll it stretches to the viewport.
class ScrollView : public Widget {
public:
    static constexpr WidgetKind kKind = WidgetKind::ScrollView;

    explicit ScrollView(std::string name, bool horizontal = false, bool vertical = true);
    WidgetKind Kind() const override { return kKind; }
    bool IsA(WidgetKind kind) const override { return kind == kKind || Widget::IsA(kind); }

    Widget* Content() const { return content_; }
    // In reference units; negative values are taken as zero.
    void SetContentSize(Vec2 size);
    Vec2 ContentSize() const { return contentSize_; }
    void SetScrollAxes(bool horizontal, bool vertical);
    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }

    // 0..1 on each axis: (0, 0) shows the content's top-left, (1, 1) its bottom-right end. An axis with
    // nothing to scroll (content no bigger than the viewport) stays 0.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    // Moves the content with a finger that moved `screenDelta` pixels, stopping at the content's ends.
    void DragBy(Vec2 screenDelta);

protected:
    Rect LayoutChild(const Widget& child, const Rect& ownRect, float scale) const override;
    bool MayDestroyChild(const Widget& child) const override { return &child != content_; }

private:
    void UpdateContentLayout();
    // Scrollable distance in pixels on each axis (0 on an axis that does not scroll).
    Vec2 ScrollRange(const Rect& ownRect, const Rect& contentRect) const;

    Widget* content_ = nullptr;
    Vec2 contentSize_{0.0f, 0.0f};
    bool horizontal_ = false;
    bool vertical_ = true;
    Vec2 normalized_{0.0f, 0.0f};
};

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

// Screen pixels per reference unit: exp(lerp(ln(w / 1280), ln(h / 720), match)). match 0 fits the
// reference width to the screen's, 1 its height; the default 0.5 blends them geometrically, so the canvas
// keeps a similar size on portrait and landscape screens of the same area.
float CanvasScaleFor(float screenWidth, float screenHeight, float match);

// The widget tree of the engine, with its root canvas covering the whole screen.
class Ui {
public:
    // Movement in reference units after which a press on a scroll view becomes a drag (and stops being a
    // tap).
    static constexpr float kDragThreshold = 10.0f;

    Ui();
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Set by the backend; 1280 x 720 until then.
    void SetScreenSize(int width, int height);
    void SetScreenSize(Vec2 size);
    Vec2 ScreenSize() const { return screenSize_; }
    // 0..1, default 0.5 (see CanvasScaleFor).
    void SetMatchWidthOrHeight(float match);
    float MatchWidthOrHeight() const { return match_; }
    float Scale() const { return scale_; }
    // How texts are measured for shrinking to fit: the backend's own (set by it at start, cleared at its
    // end), or the estimate when nullptr.
    void SetTextMetrics(TextMetrics* metrics) {
        textMetrics_ = metrics;
        ++textMetricsGeneration_;
    }
    TextMetrics& Metrics() const { return textMetrics_ ? *textMetrics_ : DefaultTextMetrics(); }
    // Fits every text again at its next draw (a font the metrics use has arrived).
    void RefitTexts() { ++textMetricsGeneration_; }
    unsigned TextMetricsGeneration() const { return textMetricsGeneration_; }
    // The canvas in reference units (the screen size divided by the scale).
    Vec2 CanvasSize() const { return screenSize_ / scale_; }

    // The canvas; top-level pages are its children. Its rectangle is the screen, whatever its layout says.
    Widget& Root() { return *root_; }
    const Widget& Root() const { return *root_; }
    Widget* Find(std::string_view path) const { return root_->Find(path); }
    template <typename T>
    T* Find(std::string_view path) const {
        return root_->Find<T>(path);
    }

    // For tests and tools: fires the button or toggle at `path` as if tapped. Returns false, does nothing and
    // logs why when it is missing, inactive in the hierarchy, not a button or toggle, or not interactable.
    bool Tap(std::string_view path);

    // Dispatches the pointers of this frame: a press goes to the button or toggle under the pointer (the
    // topmost raycast target, or its nearest button or toggle ancestor; one that is not interactable blocks
    // the press), and it clicks when released over the same widget while still active and interactable. A
    // press on a scroll view (or inside one) that moves beyond kDragThreshold drags it instead of clicking.
    void ProcessInput(const Input& input);

    // The topmost active raycast target under the point (the game ignores swipes that start on a button).
    bool IsPointerOverWidget(Vec2 screenPosition) const { return WidgetAt(screenPosition) != nullptr; }
    Widget* WidgetAt(Vec2 screenPosition) const;

    // Destroys every top-level widget that is not persistent (the engine calls it when a scene unloads).
    void Clear();
    // Removes destroyed widgets; the engine calls it at the end of each frame.
    void EndFrame();

    // Active widgets in draw order (parents before children, earlier siblings first) with their screen
    // rectangles. A widget entirely outside its clip (the screen, or a clipping ancestor) is skipped, but its
    // children are still visited.
    using Visitor = std::function<void(const Widget&, const Rect& screenRect)>;
    void ForEachVisible(const Visitor& visit) const;
    // The same with the clip rectangle to scissor with.
    using ClippedVisitor = std::function<void(const Widget&, const Rect& screenRect, const Rect& clip)>;
    void ForEachVisibleClipped(const ClippedVisitor& visit) const;

private:
    friend class Widget;
    friend class Selectable;

    struct Press {
        int pointerId = 0;
        Selectable* target = nullptr;
        ScrollView* scroll = nullptr;
        Vec2 start{0.0f, 0.0f};
        Vec2 last{0.0f, 0.0f};
        // Still over its target (drawn pressed).
        bool over = true;
        bool dragging = false;
    };
    struct Hit {
        Widget* widget = nullptr;
        Selectable* selectable = nullptr;
        ScrollView* scroll = nullptr;
    };

    Hit Resolve(Vec2 screenPosition) const;
    Press* FindPress(int pointerId);
    void PointerDown(int pointerId, Vec2 position);
    void PointerMoved(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position, bool completed);
    void Fire(Selectable& selectable);
    bool IsPressing(const Selectable& selectable) const;
    // Forgets presses and drags whose widget is `widget` or lies below it.
    void DropPressesWithin(const Widget& widget);
    void Sweep();

    std::unique_ptr<Widget> root_;
    Vec2 screenSize_{kReferenceWidth, kReferenceHeight};
    float match_ = 0.5f;
    float scale_ = 1.0f;
    TextMetrics* textMetrics_ = nullptr;
    unsigned textMetricsGeneration_ = 0;
    std::vector<Press> presses_;
    int dispatchDepth_ = 0;
    bool sweepPending_ = false;
};

} // namespace platform
