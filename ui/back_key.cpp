/*
 * Holds a single back-key action in a function-local static, shared by everything that includes
 * the header. MenuBackKey::Update runs it on a press. BackKeyOverlay saves it on Open and puts it
 * back on Close, so each Open needs its own Close.
 */
#include "ui/back_key.h"

#include "platform/engine.h"
#include "platform/input.h"

#include <utility>

namespace cricket::ui {
namespace {

std::function<void()>& BackAction() {
    static std::function<void()> action;
    return action;
}

} // namespace

void SetBackAction(std::function<void()> action) {
    BackAction() = std::move(action);
}

void ClearBackAction() {
    BackAction() = nullptr;
}

bool HasBackAction() {
    return static_cast<bool>(BackAction());
}

std::function<void()> CurrentBackAction() {
    return BackAction();
}

bool RunBackAction() {
    if (!BackAction()) return false;
    // A copy: the action usually opens another page, which registers its own action over this one.
    auto action = BackAction();
    action();
    return true;
}

void BackKeyOverlay::Open(std::function<void()> onBack) {
    previous_ = CurrentBackAction();
    SetBackAction(std::move(onBack));
}

void BackKeyOverlay::Close() {
    if (previous_)
        SetBackAction(std::move(previous_));
    else
        ClearBackAction();
    // The move above leaves previous_ valid but unspecified, so it is emptied explicitly.
    previous_ = nullptr;
}

void MenuBackKey::Update() {
    auto* engine = platform::Engine::Current();
    if (engine && engine->input().BackPressed()) RunBackAction();
}

} // namespace cricket::ui
