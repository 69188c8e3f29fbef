/*
 * Puts a notice card over the menu when the profile store reports trouble, in one of two forms: a
 * closed profile, which offers a fresh start, or a read-only one, which is just acknowledged.
 * Build makes the widgets once; Start asks for the current trouble and passes it to ShowFor, which
 * sets the texts, the buttons and the card size. Update refits the card while the page is open.
 * Both buttons and the back key go through hideMe, and StartAfresh then resets the profile.
 */
#include "modes/menu/profile_notice.h"

#include "localisation/text_ids.h"
#include "modes/menu/squad_page.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "ui/back_key.h"
#include "ui/panels.h"
#include "ui/style.h"

namespace cricket::menu {

using namespace ui;

using platform::Vec2;

namespace {
// The upper button's top edge is 116 + 76 = 192 above the card's foot, at 368 from the top, which
// clears the body text ending at 96 + 250 = 346.
const Vec2 kCardSize(720, 560);
// The read-only notice has one button less.
const Vec2 kShortCardSize(720, 460);
constexpr float kButtonHeight = 76;
} // namespace

void ProfileNotice::Build(platform::Widget& menuRoot) {
    page_ = AddPage(menuRoot, "ProfileNotice");
    card_ = AddCard(*page_, kCardSize);
    title_ = AddHeading(*card_, MenuText(textid::ProfileClosedTitle, "PROFILE NOT OPENED"));
    title_->SetColor(kGold);
    body_ = AddText(*card_, "Body", "", 28, Vec2(0.5f, 0.0f), Vec2(0, 100), Vec2(660, 250), kCream);
    // As wide as the card less its margins, however narrow the screen made the card.
    body_->SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
    body_->SetPivot(Vec2(0.5f, 0.0f));
    body_->SetPosition(Vec2(0, 96));
    // With the anchors at both card edges the width is an offset: on a 720 card the text is 672
    // wide.
    body_->SetSize(Vec2(-48.0f, 250.0f));
    body_->SetWrap(true);
    // fromBottom is the gap between the card's foot and the button's lower edge; it is negated
    // because y grows downwards.
    const auto button = [this](const char* name, int text, const char* english, float fromBottom,
                               std::function<void()> onClick) {
        auto* b = AddTileButton(*card_, name, Vec2(600, kButtonHeight), MenuText(text, english), "",
                                std::move(onClick));
        b->SetAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
        b->SetPivot(Vec2(0.5f, 1.0f));
        b->SetPosition(Vec2(0, -fromBottom));
        b->SetSize(Vec2(-60.0f, kButtonHeight));
        return b;
    };
    afresh_ = button("StartAfresh", textid::ProfileStartAfresh, "START AFRESH", 116, [this] { StartAfresh(); });
    close_ = button("Close", textid::ProfilePlayWithoutSaving, "PLAY WITHOUT SAVING", 24, [this] { hideMe(); });
}

void ProfileNotice::Update() {
    // Whether the afresh button is active tells the two forms apart, so the trouble itself need
    // not be kept.
    if (card_ && page_ && page_->ActiveSelf()) FitCard(*card_, afresh_->ActiveSelf() ? kCardSize : kShortCardSize);
}

void ProfileNotice::Start() {
    const ProfileTrouble trouble = CurrentProfileTrouble();
    if (trouble != ProfileTrouble::None && !shownThisRun_) ShowFor(trouble);
}

void ProfileNotice::ShowFor(ProfileTrouble trouble) {
    // None must stop here, since whatever is not Closed gets the read-only texts below.
    if (!page_ || trouble == ProfileTrouble::None) return;
    // Set after the guard, so a call made before Build does not use up the one automatic showing.
    shownThisRun_ = true;
    const bool closed = trouble == ProfileTrouble::Closed;
    title_->SetText(closed ? MenuText(textid::ProfileClosedTitle, "PROFILE NOT OPENED")
                           : MenuText(textid::ProfileReadOnlyTitle, "ANOTHER COPY IS OPEN"));
    body_->SetText(closed ? MenuText(textid::ProfileClosedBody) : MenuText(textid::ProfileReadOnlyBody));
    afresh_->SetActive(closed);
    SetCaption(close_, closed ? MenuText(textid::ProfilePlayWithoutSaving, "PLAY WITHOUT SAVING")
                              : MenuText(textid::Ok, "OK"));
    FitCard(*card_, closed ? kCardSize : kShortCardSize);
    page_->SetActive(true);
    page_->SetAsLastSibling();
    backKey_.Open([this] { hideMe(); });
}

void ProfileNotice::hideMe() {
    if (!page_ || !page_->ActiveSelf()) return;
    page_->SetActive(false);
    backKey_.Close();
}

void ProfileNotice::StartAfresh() {
    platform::Audio().PlayClip("UI/Click");
    hideMe();
    // The game opens its stores again and starts from the beginning, as on a first start.
    StartProfileAfresh();
}

} // namespace cricket::menu
