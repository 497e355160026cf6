// Menus: a menu bar of popups loaded from a menu resource, and popup menus of commands and
// separators, addressed by position as the system's own menu calls address them. A dialog's
// flyout button shows one of its popups.
//
// Menu text, one item a line, '#' starts a comment, words split as a shell splits them:
//   menu 822                 the resource id; the bar the other lines fill
//   popup "text"             a popup of the bar; its items follow up to "end"
//   item ID "text"           a command
//   separator
//   end
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/api.h"
#include "platform/win/types.h"

namespace win {

struct MenuItem {
  int32_t id = 0;            // the command; 0 for a separator or a popup
  std::u16string text;
  bool separator = false;
  Menu popup = nullptr;      // the popup this item opens, owned by the menu
};

// The menu bar of a menu resource, with its popups; null when the module has no such menu or its
// text is not a menu (the line and the reason then go to `error`).
WIN_API Menu loadMenu(Module module, int32_t id, std::string* error = nullptr);
// Destroys the menu and the popups of its items. False for a handle that is no menu.
WIN_API bool destroyMenu(Menu menu);
// The number of items, or -1 for a handle that is no menu.
WIN_API int32_t menuItemCount(Menu menu);
// The item at `position`, or nothing outside the menu.
WIN_API std::optional<MenuItem> menuItem(Menu menu, int32_t position);
// The popup of the item at `position`, or null.
WIN_API Menu subMenu(Menu menu, int32_t position);
// Puts the item before the one at `position` (at the count: at the end). A popup is not taken:
// false, as for a position outside 0..count or a handle that is no menu.
WIN_API bool insertMenuItem(Menu menu, int32_t position, const MenuItem& item);
// Takes the item at `position` out of the menu and destroys the popup it opened. False outside the
// menu.
WIN_API bool removeMenuItem(Menu menu, int32_t position);
// Menus made and not destroyed, popups included.
WIN_API size_t liveMenuCount();
// Shows a popup with its top-left corner at a screen point until the user picks an item or
// dismisses it (see user::pickMenuItem): the command picked is sent to `owner`. Answers its id, 0
// when the popup was dismissed.
WIN_API int32_t trackPopupMenu(Menu popup, Point screen, Window owner);

}  // namespace win
