#pragma once

#include "platform/singleton.h"
#include "progression/profile_store.h"
#include "ui/back_key.h"

#include <functional>

namespace platform {
class Image;
class Text;
class Widget;
} // namespace platform

// The notice over the title page when the profile cannot be saved as usual: its protected part does not open
// (the key file is lost or not its own; nothing was deleted, and restoring the key brings it back, or the
// player starts afresh and the old files are kept in a dated folder), or another copy of the game holds the
// data folder (this one plays but saves nothing).
namespace cricket::menu {

class ProfileNotice : public platform::Singleton<ProfileNotice> {
public:
    void Build(platform::Widget& menuRoot);
    // Opens the notice once a run when the profile is in trouble.
    void Start() override;
    void Update() override;

    void ShowFor(ProfileTrouble trouble);
    void hideMe();
    // The player's explicit choice on a closed profile.
    void StartAfresh();

    platform::Widget* page() const { return page_; }

private:
    static inline bool shownThisRun_ = false;
    platform::Widget* page_ = nullptr;
    platform::Image* card_ = nullptr;
    platform::Text* title_ = nullptr;
    platform::Text* body_ = nullptr;
    platform::Widget* afresh_ = nullptr;
    platform::Widget* close_ = nullptr;
    ui::BackKeyOverlay backKey_;
};

} // namespace cricket::menu
