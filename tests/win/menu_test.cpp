// Menus loaded from menu resources and edited by position.
#include <string>

#include "platform/win/menu.h"
#include "platform/win/resources.h"
#include "win_fixture.h"

namespace wintest {
namespace {

using win::Menu;
using win::MenuItem;

// A menu text is one `menu ID` line, then popups written as `popup "text"` ... `end`, containing
// `item ID "text"` and `separator` lines. `#` starts a comment, even at the end of a line. Here
// the single popup has empty text.
constexpr char kFlyout[] = R"(# A dialog's flyout.
menu 822
popup ""
  item 40036 "初期設定"
  separator
  item 40037 "プリセットを編集..."   # edits the presets
  end
)";

class MenuTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    module = win::moduleNamed("menu-test");
  }
  // Each text is stored in `texts`, and its bytes are registered as a menu resource under `id`.
  void AddMenuText(int32_t id, const std::string& text) {
    texts.push_back(text);
    const win::ResourceEntry entry{win::ResourceKind::Menu, id,
                                   reinterpret_cast<const unsigned char*>(texts.back().data()), texts.back().size()};
    win::addResources(module, std::span(&entry, 1));
  }

  win::Module module = nullptr;
  std::vector<std::string> texts;
};

TEST_F(MenuTest, AMenuResourceGivesABarOfPopupsOfCommandsAndSeparators) {
  AddMenuText(822, kFlyout);
  const Menu bar = win::loadMenu(module, 822);
  ASSERT_NE(bar, nullptr);
  // The bar holds one popup item, which is why two menus are live, the bar and its popup.
  EXPECT_EQ(win::menuItemCount(bar), 1);
  const Menu popup = win::subMenu(bar, 0);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(win::menuItemCount(popup), 3);
  EXPECT_EQ(win::menuItem(popup, 0)->id, 40036);
  EXPECT_EQ(win::menuItem(popup, 0)->text, u"初期設定");
  EXPECT_TRUE(win::menuItem(popup, 1)->separator);
  EXPECT_EQ(win::menuItem(popup, 2)->text, u"プリセットを編集...");
  // An item with a command ID has no submenu.
  EXPECT_EQ(win::subMenu(popup, 0), nullptr);
  EXPECT_FALSE(win::menuItem(popup, 3));
  EXPECT_EQ(win::liveMenuCount(), 2u);
  // Destroying the bar also destroys its popup. After that the popup handle reports -1 items, and
  // a second destroy of the bar is refused.
  EXPECT_TRUE(win::destroyMenu(bar));
  EXPECT_EQ(win::liveMenuCount(), 0u);
  EXPECT_EQ(win::menuItemCount(popup), -1);
  EXPECT_FALSE(win::destroyMenu(bar));
}

TEST_F(MenuTest, ItemsAreInsertedAndRemovedByPosition) {
  AddMenuText(822, kFlyout);
  const Menu bar = win::loadMenu(module, 822);
  const Menu popup = win::subMenu(bar, 0);
  // Positions run from 0 to the item count inclusive. Three items plus an insert at 2 gives 40036,
  // separator, 40039, 40037. Then 4, the end, appends "last", making five items, so 6 is past the
  // end.
  EXPECT_TRUE(win::insertMenuItem(popup, 2, {40039, u"mine"}));
  EXPECT_TRUE(win::insertMenuItem(popup, 4, {40040, u"last"}));
  EXPECT_FALSE(win::insertMenuItem(popup, 6, {1, u"beyond"}));
  EXPECT_FALSE(win::insertMenuItem(popup, -1, {1, u"before"}));
  // An item that carries the bar itself as its popup is refused.
  EXPECT_FALSE(win::insertMenuItem(popup, 0, {0, u"popup", false, bar}));
  ASSERT_EQ(win::menuItemCount(popup), 5);
  EXPECT_EQ(win::menuItem(popup, 2)->id, 40039);
  EXPECT_EQ(win::menuItem(popup, 4)->text, u"last");
  EXPECT_TRUE(win::removeMenuItem(popup, 2));
  // After removing position 2 only four items remain (40036, separator, 40037, 40040), so position
  // 4 is past the end.
  EXPECT_FALSE(win::removeMenuItem(popup, 4));
  EXPECT_EQ(win::menuItem(popup, 2)->id, 40037);
  // Removing the bar's popup item destroys the popup.
  EXPECT_TRUE(win::removeMenuItem(bar, 0));
  // The popup handle is stale once its item is removed from the bar.
  EXPECT_EQ(win::menuItemCount(popup), -1);
  win::destroyMenu(bar);
  EXPECT_EQ(win::liveMenuCount(), 0u);
}

TEST_F(MenuTest, ABrokenMenuTextIsRefusedWithItsLineAndLeavesNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"popup \"x\"\nend\n", "line 1: the text must start with \"menu\""},
      {"menu 1\nitem 5 \"x\"\n", "line 2: \"item\" outside a popup"},
      {"menu 1\npopup \"x\"\nitem five \"x\"\nend\n", "line 3: expected: item ID \"text\""},
      {"menu 1\npopup \"x\"\npopup \"y\"\n", "line 3: expected: popup \"text\", not nested"},
      {"menu 1\npopup \"x\"\nitem 1 \"open\n", "line 3: unterminated text"},
      {"menu 1\npopup \"x\"\nitem 1 \"a\"\n", "line 3: a popup without \"end\""},
      {"menu 1\nmenu 2\n", "line 2: expected: menu ID, once"},
      {"# nothing\n", "line 1: no menu"},
  };
  int32_t id = 900;
  // Each case gets a fresh ID from 901 up. Its error must match exactly, with lines counted from
  // 1, and the final count shows that no failed load left a menu behind.
  for (const Case& c : cases) {
    AddMenuText(++id, c.text);
    std::string error;
    EXPECT_EQ(win::loadMenu(module, id, &error), nullptr) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  EXPECT_EQ(win::loadMenu(module, 1234, &error), nullptr);
  EXPECT_EQ(error, "no menu 1234");
  EXPECT_EQ(win::liveMenuCount(), 0u);
}

TEST_F(MenuTest, AResetOfTheSystemForgetsEveryMenu) {
  AddMenuText(822, kFlyout);
  win::loadMenu(module, 822);
  // A reset drops every menu, including ones never destroyed.
  win::resetSystem();
  EXPECT_EQ(win::liveMenuCount(), 0u);
}

}  // namespace
}  // namespace wintest
