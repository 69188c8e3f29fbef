#pragma once

namespace platform {
class GameObject;
class Widget;
} // namespace platform

namespace cricket::menu {

// Creates every page component of the menu scene on `menuObject` and builds each page's widgets under
// `menuRoot` (the "MainMenu" widget), hidden except the mode page. Also adds the back-key handler and the
// scene loader. Pages reach each other through their singletons, so the order here is only draw order:
// later pages (popups) are drawn over earlier ones.
//
// A page is a component with `void Build(platform::Widget& menuRoot)`; adding a page is one line below.
void BuildMenuPages(platform::GameObject& menuObject, platform::Widget& menuRoot);

} // namespace cricket::menu
