/*
 * Keeps every menu in a process-wide table keyed by a numeric handle, each record holding its
 * items in display order. A popup is itself a menu, and its handle sits in the bar item that owns
 * it. loadMenu finds the menu text among the module's resources, and parse turns that text into a
 * bar and its popups. Destroying a menu or removing an item destroys the popups below it, so
 * liveMenuCount falls back once a bar is gone. trackPopupMenu takes its choice from a queue that
 * user::pickMenuItem fills, using one pick per call, and sends the chosen command to the owner.
 */
#include "platform/win/menu.h"

#include <unordered_map>
#include <vector>

#include "platform/win/internal.h"
#include "platform/win/resources.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace win {

namespace {

struct MenuRecord {
  std::vector<MenuItem> items;
};

struct Menus {
  std::unordered_map<uintptr_t, MenuRecord> records;
  // Handles start at 1, so no menu is null. They are never reused, even after resetMenus, so a
  // destroyed handle keeps failing lookups.
  uintptr_t next = 1;
};

Menus& menus() {
  static Menus m;
  return m;
}

// Null for any handle not in the table, null and destroyed menus included; every public call
// checks this before touching items.
MenuRecord* recordOf(Menu menu) {
  auto it = menus().records.find(reinterpret_cast<uintptr_t>(menu));
  return it == menus().records.end() ? nullptr : &it->second;
}

Menu newMenu() {
  const uintptr_t handle = menus().next++;
  menus().records.emplace(handle, MenuRecord{});
  return reinterpret_cast<Menu>(handle);
}

bool inside(const MenuRecord& r, int32_t position) {
  return position >= 0 && static_cast<size_t>(position) < r.items.size();
}

// The bar of a menu text, or null with the reason in `error`.
Menu parse(std::string_view text, std::string& error) {
  Menu bar = nullptr;
  Menu popup = nullptr;
  int lineNumber = 0;
  // On any error the bar is destroyed, and with it every popup already attached, so a failed parse
  // leaves no live menu behind.
  auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(lineNumber) + ": " + reason;
    if (bar != nullptr) destroyMenu(bar);
    return nullptr;
  };
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    std::vector<detail::Token> t;
    std::string why;
    if (!detail::tokenize(line, t, why)) return fail(why);
    if (t.empty()) continue;
    const std::string& word = t[0].text;
    int32_t id = 0;
    if (word == "menu") {
      if (bar != nullptr || t.size() != 2 || !detail::number(t[1], id)) return fail("expected: menu ID, once");
      bar = newMenu();
    } else if (bar == nullptr) {
      return fail("the text must start with \"menu\"");
    } else if (word == "popup") {
      // Each popup is attached to the bar as soon as it opens, so the bar owns it even if the text
      // fails before its "end".
      if (popup != nullptr || t.size() != 2 || !t[1].quoted) return fail("expected: popup \"text\", not nested");
      popup = newMenu();
      recordOf(bar)->items.push_back({0, utf16(t[1].text), false, popup});
    } else if (popup == nullptr) {
      // This also rejects an "end" with no open popup, since this check comes before the "end"
      // case.
      return fail("\"" + word + "\" outside a popup");
    } else if (word == "item") {
      if (t.size() != 3 || !detail::number(t[1], id) || !t[2].quoted) return fail("expected: item ID \"text\"");
      recordOf(popup)->items.push_back({id, utf16(t[2].text)});
    } else if (word == "separator") {
      if (t.size() != 1) return fail("expected: separator");
      recordOf(popup)->items.push_back({0, u"", true});
    } else if (word == "end") {
      popup = nullptr;
    } else {
      return fail("unknown line \"" + word + "\"");
    }
  }
  if (bar == nullptr) return fail("no menu");
  if (popup != nullptr) return fail("a popup without \"end\"");
  return bar;
}

}  // namespace

Menu loadMenu(Module module, int32_t id, std::string* error) {
  const auto data = findResource(module, ResourceKind::Menu, id);
  if (!data) {
    if (error) *error = "no menu " + std::to_string(id);
    return nullptr;
  }
  std::string why;
  Menu bar = parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), why);
  if (error) *error = why;
  return bar;
}

bool destroyMenu(Menu menu) {
  MenuRecord* r = recordOf(menu);
  if (r == nullptr) return false;
  // The items are moved out before the record is erased, because erasing frees them; each popup is
  // then destroyed in turn, down through its own items.
  const std::vector<MenuItem> items = std::move(r->items);
  menus().records.erase(reinterpret_cast<uintptr_t>(menu));
  for (const MenuItem& item : items)
    if (item.popup != nullptr) destroyMenu(item.popup);
  return true;
}

int32_t menuItemCount(Menu menu) {
  const MenuRecord* r = recordOf(menu);
  return r == nullptr ? -1 : static_cast<int32_t>(r->items.size());
}

std::optional<MenuItem> menuItem(Menu menu, int32_t position) {
  const MenuRecord* r = recordOf(menu);
  if (r == nullptr || !inside(*r, position)) return std::nullopt;
  return r->items[position];
}

Menu subMenu(Menu menu, int32_t position) {
  const std::optional<MenuItem> item = menuItem(menu, position);
  return item ? item->popup : nullptr;
}

bool insertMenuItem(Menu menu, int32_t position, const MenuItem& item) {
  MenuRecord* r = recordOf(menu);
  // Items carrying a popup are refused, so popups enter a menu only through parse and each one
  // belongs to a single item.
  if (r == nullptr || item.popup != nullptr || position < 0 || static_cast<size_t>(position) > r->items.size())
    return false;
  r->items.insert(r->items.begin() + position, item);
  return true;
}

bool removeMenuItem(Menu menu, int32_t position) {
  MenuRecord* r = recordOf(menu);
  if (r == nullptr || !inside(*r, position)) return false;
  // The popup handle is read before erase invalidates the item.
  const Menu popup = r->items[position].popup;
  r->items.erase(r->items.begin() + position);
  if (popup != nullptr) destroyMenu(popup);
  return true;
}

size_t liveMenuCount() { return menus().records.size(); }

namespace {
std::vector<std::u16string>& pendingPicks() {
  static std::vector<std::u16string> picks;
  return picks;
}
}  // namespace

void user::pickMenuItem(std::u16string text) { pendingPicks().push_back(std::move(text)); }

int32_t trackPopupMenu(Menu popup, Point, Window owner) {
  std::vector<std::u16string>& picks = pendingPicks();
  if (picks.empty()) return 0;
  // Each call uses up the oldest pick, even when it matches nothing. Example: with picks {"Open"}
  // and a popup of a separator and "Open" with id 101, Command goes out with wParam 101 and the
  // answer is 101.
  const std::u16string text = std::move(picks.front());
  picks.erase(picks.begin());
  const MenuRecord* r = recordOf(popup);
  if (r == nullptr) return 0;
  for (const MenuItem& item : r->items) {
    // Only command items match, by exact text, and the first match wins.
    if (item.separator || item.popup != nullptr || item.text != text) continue;
    sendMessage(owner, msg::Command, static_cast<WParam>(static_cast<uint32_t>(item.id)), 0);
    return item.id;
  }
  return 0;
}

// Clears the menus and the queued picks, while the handle counter keeps counting.
void detail::resetMenus() {
  menus().records.clear();
  pendingPicks().clear();
}

}  // namespace win
