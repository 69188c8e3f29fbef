/*
 * Shows the innings-break panel with the target for the side about to bat. Build creates the panel
 * once, hidden and with empty texts; UpdateTarget works out the target and fills them in;
 * Hide(false) runs both and shows it. Continue closes the panel and hands control to the
 * onContinue callback. The target itself is shared through CONTROLLER.
 */
#include "core/match_end/target_screen.h"

#include "core/controller/controller.h"
#include "core/match_end/match_result.h"
#include "core/match_end/match_summary.h"
#include "core/match_end/result_look.h"
#include "core/records/play_mode.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "platform/ui.h"

#include <algorithm>

namespace cricket {
namespace {

using platform::TextAlign;
using namespace result_look;

const TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

// A team's name in the player's language, when the reference list knows it.
std::string TranslatedTeamName(const std::string& name, const MatchTexts& texts) {
    // The stored name is returned whenever the table, the reference or the translated text is
    // missing, so the target line still names the team.
    const LocalizationData* table = LocalizationData::instance();
    if (!table) return name;
    const int index = table->FindReference(name);
    if (index < 0) return name;
    const std::string text = ResultText(texts, index);
    return text.empty() ? name : text;
}

} // namespace

TargetScreen::TargetScreen(platform::Widget& parent, const MatchTexts& texts,
                           std::function<void()> onContinue)
    : parent_(parent), texts_(texts), onContinue_(std::move(onContinue)) {}

void TargetScreen::Build() {
    // Callers may call this freely, as an existing panel is kept. That also means the width is
    // fixed by the canvas size at the first call.
    if (panel_) return;
    const float w = std::min(760.0f, CanvasSizeOf(parent_).x - 24);
    const float cx = w / 2;
    platform::Image* card = nullptr;
    panel_ = Page(parent_, "TargetScreen", {w, 430}, &card);
    Band(*card, "TitleBar", {0, 0}, {w, 70}, kTitleBar, "UI/ButtonRounded");
    Label(*card, "Title", ResultText(texts_, textid::InningsBreakTitle), {0, 0}, {w, 70}, 30, kGoldText,
          TextAlign::Center, true);
    Band(*card, "Flag", {cx - 50, 92}, {100, 100}, kTitleBar, "UI/Circle");
    Label(*card, "Abbrev", "", {cx - 50, 92}, {100, 100}, 28, kGoldText, TextAlign::Center, true);
    Label(*card, "Team", "", {20, 200}, {w - 40, 40}, 26, kSoftText, TextAlign::Center, true);
    auto* target = Label(*card, "Target", "", {20, 244}, {w - 40, 80}, 32, kText, TextAlign::Center, true);
    target->SetWrap(true);
    // Guard makes a tap do nothing if the button outlives this component.
    GoldButton(*card, "Continue", "", {cx - 150, 338}, 300, lifetime_.Guard([this] { Continue(); }));
    panel_->SetActive(false);
}

// Hide(true) leaves the target alone, while Hide(false) recalculates it before the panel becomes
// visible, so old figures don't appear.
void TargetScreen::Hide(bool boolean) {
    Build();
    if (boolean) {
        panel_->SetActive(false);
        return;
    }
    UpdateTarget();
    panel_->SetActive(true);
}

void TargetScreen::UpdateTarget() {
    Build();
    const TeamInfo* first = TeamAt(CONTROLLER::BattingTeamIndex);
    // The batting index must still point at the side that has just batted. Its 154 runs make a
    // target of 155. A Test match, or an invalid index, keeps the TargetToChase already stored.
    if (CONTROLLER::PlayModeSelected != PlayMode::kTestMatch && first)
        CONTROLLER::TargetToChase = first->currentMatchScores + 1;
    const int target = CONTROLLER::TargetToChase;
    userChases = CONTROLLER::BattingTeamIndex == CONTROLLER::opponentTeamIndex;
    const TeamInfo* chasing = TeamAt(userChases ? CONTROLLER::myTeamIndex : CONTROLLER::opponentTeamIndex);
    const std::string chasingName = chasing ? chasing->teamName : std::string();
    flag = chasing ? FlagSprite(chasing->teamName, chasing->abbrevation) : std::string();
    if (userChases) {
        buttonText = ResultText(texts_, 231);
        targetLine = ReplaceText(ResultText(texts_, 256), std::to_string(target));
    } else {
        buttonText = ResultText(texts_, 232);
        // When the opponents chase, the line gets the target less one, the score to defend: 154
        // for a target of 155.
        targetLine = ReplaceText(ResultText(texts_, 410), TranslatedTeamName(chasingName, texts_),
                                 std::to_string(target - 1));
    }
    if (auto* t = panel_->Find<platform::Text>("Card/Abbrev"))
        t->SetText(chasing ? chasing->abbrevation : "");
    if (auto* t = panel_->Find<platform::Text>("Card/Team"))
        t->SetText(TeamNameInLanguage(chasingName, texts_));
    if (auto* t = panel_->Find<platform::Text>("Card/Target")) t->SetText(targetLine);
    if (auto* t = panel_->Find<platform::Text>("Card/Continue/Label")) t->SetText(buttonText);
}

void TargetScreen::Continue() {
    CONTROLLER::isAutoPlayed = false;
    // The panel is hidden before the callback, which may move the game on.
    if (panel_) panel_->SetActive(false);
    if (onContinue_) onContinue_();
}

} // namespace cricket
