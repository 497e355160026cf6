// The preset items of an effect dialog's flyout popup, which the preset manager rebuilds through
// the dialog controller whenever the dialog's presets change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/controllers.h"
#include "platform/win/menu.h"
#include "platform/win/text.h"
#include "platform/win/window.h"
#include "ui/ui_resources.h"

namespace kaleidon::testing {
namespace {

// One popup item as the tests compare it. PrintTo makes a failure show a separator as "----" and
// any other item as its id and its text in UTF-8.
struct Shown {
  int32_t id;
  std::u16string text;
  bool separator;
  bool operator==(const Shown&) const = default;
  friend void PrintTo(const Shown& s, std::ostream* os) {
    *os << (s.separator ? std::string("----") : std::to_string(s.id) + " " + win::utf8(s.text));
  }
};

class DialogPresetMenu : public ::testing::Test {
 protected:
  // The win state is reset before the menu is loaded, so the check in TearDown that no menu stays
  // live concerns only menus made during this test.
  void SetUp() override {
    win::resetSystem();
    // The menu the dialog loads when it opens.
    controller.flyoutMenu = win::loadMenu(EnsureDialogTemplates(), kDialogFlyoutMenuId);
    ASSERT_NE(controller.flyoutMenu, nullptr);
  }
  void TearDown() override {
    win::destroyMenu(controller.flyoutMenu);
    EXPECT_EQ(win::liveMenuCount(), 0u);
  }
  // Reads submenu 0 of the flyout menu and copies each item's id, text and separator flag, in menu
  // order.
  std::vector<Shown> popup() const {
    std::vector<Shown> items;
    const win::Menu menu = win::subMenu(controller.flyoutMenu, 0);
    for (int32_t k = 0; k < win::menuItemCount(menu); ++k) {
      const win::MenuItem item = *win::menuItem(menu, k);
      items.push_back({item.id, item.text, item.separator});
    }
    return items;
  }

  KALEIDON4DialogCtrlr controller;
  const Shown separator{0, u"", true};
};

// With no presets, two adjacent separators mark the empty place for preset names, so the popup has
// six items.
TEST_F(DialogPresetMenu, ThePopupHasItsFixedItemsAroundNoPresets) {
  EXPECT_EQ(popup(), (std::vector<Shown>{{kCommandDefaultSetting, u"初期設定", false},
                                         separator,
                                         {kCommandEditPresets, u"プリセットを編集...", false},
                                         separator,
                                         separator,
                                         {kCommandAbout, u"このプラグインについて...", false}}));
}

// Names go between the separators at 3 and at 4 + n, taking ids from 40039 upward, one per name.
// Three names give 6 + 3 = 9 items with About at 8. Rebuilding with one name drops the earlier
// three, giving 7 items, and an empty list gives back the six fixed ones.
TEST_F(DialogPresetMenu, ThePresetNamesReplaceTheEarlierOnesBetweenTheSeparators) {
  const std::vector<std::string> first{"Last", "柔らかい", "Third"};
  controller.RebuildPresetMenu(first);
  std::vector<Shown> items = popup();
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[3], separator);
  EXPECT_EQ(items[4], (Shown{40039, u"Last", false}));
  EXPECT_EQ(items[5], (Shown{40040, u"柔らかい", false}));
  EXPECT_EQ(items[6], (Shown{40041, u"Third", false}));
  EXPECT_EQ(items[7], separator);
  EXPECT_EQ(items[8].id, kCommandAbout);

  const std::vector<std::string> second{"Only"};
  controller.RebuildPresetMenu(second);
  items = popup();
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[4], (Shown{40039, u"Only", false}));
  EXPECT_EQ(items[5], separator);

  controller.RebuildPresetMenu({});
  EXPECT_EQ(popup().size(), 6u);
}

// The limit counts UTF-16 units: 254 'a' plus a two-unit emoji would make 256, so the emoji and
// the rest are dropped; 300 'b' become 255.
TEST_F(DialogPresetMenu, ALongNameIsCutToWholeCharactersOf255Units) {
  // 254 units, then a character of two units that would straddle the limit.
  const std::vector<std::string> names{std::string(254, 'a') + "😀" + "tail", std::string(300, 'b')};
  controller.RebuildPresetMenu(names);
  const std::vector<Shown> items = popup();
  EXPECT_EQ(items[4].text, std::u16string(254, u'a'));
  EXPECT_EQ(items[5].text, std::u16string(255, u'b'));
}

// The menu is put back before the check, both to show it gained nothing and so that TearDown can
// destroy it.
TEST_F(DialogPresetMenu, WithoutAnOpenDialogNothingHappens) {
  const win::Menu menu = controller.flyoutMenu;
  controller.flyoutMenu = nullptr;
  const std::vector<std::string> names{"x"};
  controller.RebuildPresetMenu(names);
  controller.flyoutMenu = menu;
  EXPECT_EQ(popup().size(), 6u);
}

}  // namespace
}  // namespace kaleidon::testing
