// Dialogs: templates, creation, the dialog keys and the modal loop driven by the simulated user.
#include <string_view>

#include "platform/win/resources.h"
#include "platform/win/text.h"
#include "tests/win/win_fixture.h"

namespace {

using namespace win;
using wintest::WinTest;

constexpr std::string_view kTemplate = R"(# a test dialog
dialog 700 200 100 "テスト"
style popup caption sysmenu modalframe
font "Meiryo UI" 9
edit      10  10 10 60 12
autoradio 11  10 30 40 10 "A" group tabstop
autoradio 12  10 42 40 10 "B"
autocheck 13  80 30 60 10 "チェック" group
push      14  80 50 50 14 "押す" disabled
defpush   1   90 80 50 14 "OK" group
push      2   145 80 50 14 "キャンセル"
)";

class DialogTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    module = moduleNamed("dialog-test");
    // The entry points straight into the bytes of kTemplate and passes their length explicitly, so
    // the parser is given the size rather than relying on a terminator.
    ResourceEntry entry{ResourceKind::DialogTemplate, 700, reinterpret_cast<const unsigned char*>(kTemplate.data()),
                        kTemplate.size()};
    addResources(module, std::span(&entry, 1));
  }
  // Null until SetUp names the module.
  Module module = nullptr;
};

// The dialog's procedure records the commands and ends the dialog on OK and Cancel.
std::vector<int32_t>& commands() {
  // A function-local static, so the list outlives each dialog and each test; a test that checks it
  // clears it first.
  static std::vector<int32_t> ids;
  return ids;
}
// Holds the lParam of the last InitDialog, so a test can check the value it passed to dialogBox.
LParam gInitParam = 0;

// Only clicked notifications are recorded. Every Command returns 0 without reaching defDialogProc,
// and every other message goes to defDialogProc.
LResult testDialogProc(Window w, uint32_t message, WParam wp, LParam lp) {
  if (message == msg::InitDialog) gInitParam = lp;
  if (message == msg::Command) {
    if (highWord(wp) == button::Clicked) commands().push_back(static_cast<int32_t>(lowWord(wp)));
    // This test does not look at the notification code, so any Command from OK or Cancel ends the
    // dialog, with that button's ID as the result.
    if (lowWord(wp) == kIdOk || lowWord(wp) == kIdCancel) endDialog(w, lowWord(wp));
    return 0;
  }
  return defDialogProc(w, message, wp, lp);
}

// Items keep template order: index 1 is autoradio 11, index 3 is autocheck 13 and index 4 is push
// 14.
TEST_F(DialogTest, TemplatesAreParsedWithTheirControlsInTabOrder) {
  auto tmpl = loadDialogTemplate(module, 700);
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->caption, u"テスト");
  EXPECT_EQ(tmpl->box, (Rect{0, 0, 200, 100}));
  ASSERT_EQ(tmpl->items.size(), 7u);
  EXPECT_EQ(tmpl->items[1].className, kButtonClass);
  EXPECT_EQ(tmpl->items[1].style & button::KindMask, button::AutoRadio);
  EXPECT_TRUE(tmpl->items[1].style & style::Group);
  EXPECT_TRUE(tmpl->items[4].style & style::Disabled);
  EXPECT_EQ(tmpl->items[3].text, u"チェック");
}

TEST_F(DialogTest, BadTemplatesAreRefusedWithTheLine) {
  struct Case {
    std::string_view text;
    std::string_view reason;
  };
  const Case cases[] = {
      {"", "empty"},
      {"edit 1 0 0 10 10", "line 1: the template must start"},
      {"dialog 1 10", "line 1: expected: dialog"},
      {"dialog 1 10 10\nbutton 1 0 0 1 1", "line 2: unknown control kind"},
      {"dialog 1 10 10\nedit 1 0 0 1", "line 2: a control needs"},
      {"dialog 1 10 10\nedit 1 0 x 1 1", "line 2: not a number"},
      {"dialog 1 10 10\nedit 1 0 0 1 1 dropdown", "line 2: unknown flag"},
      {"dialog 1 10 10\nlabel 1 0 0 1 1 \"open", "line 2: unterminated"},
      {"dialog 1 10 10\nstyle floating", "line 2: unknown dialog style"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseDialogTemplate(c.text, &error)) << c.text;
    // `find` returning 0 means the reason is a prefix of the error, so each message must start
    // with it.
    EXPECT_EQ(error.find(c.reason), 0u) << error;
  }
}

// Each x scales by 6/4 and each y by 13/8, rounded to the nearest pixel. For example, y 10 gives
// 16.25, which rounds to 16, and y 22 gives 35.75, which rounds to 36.
TEST_F(DialogTest, DialogUnitsUseFixedBaseUnits) {
  EXPECT_EQ(dialogUnitsToPixels({0, 0, 4, 8}), (Rect{0, 0, 6, 13}));
  EXPECT_EQ(dialogUnitsToPixels({10, 10, 70, 22}), (Rect{15, 16, 105, 36}));
}

TEST_F(DialogTest, AModalDialogRunsTheUsersStepsAndEndsWithTheirButton) {
  commands().clear();
  Window seen = nullptr;
  // The queued steps run in order inside dialogBox's modal loop. `seen` is captured by reference
  // so the second step and the checks after dialogBox can use it.
  user::queueStep([&] {
    seen = activeWindow();
    EXPECT_EQ(windowText(seen), u"テスト");
    EXPECT_FALSE(isWindowEnabled(parent)) << "the owner is disabled while the dialog runs";
    EXPECT_EQ(focusWindow(), dialogItem(seen, 10)) << "the first tab stop has the focus";
    EXPECT_EQ(modalDepth(), 1u);
    // If clicking the disabled button did anything, 14 would appear in the command list checked
    // after dialogBox.
    user::click(dialogItem(seen, 14));  // disabled: nothing happens
    user::click(dialogItem(seen, 13));
  });
  user::queueStep([&] { user::click(dialogItem(seen, kIdOk)); });
  EXPECT_EQ(dialogBox(module, 700, parent, testDialogProc, 77), kIdOk);
  EXPECT_EQ(gInitParam, 77);
  EXPECT_EQ(commands(), (std::vector<int32_t>{13, kIdOk}));
  EXPECT_TRUE(isWindowEnabled(parent));
  EXPECT_FALSE(isWindow(seen));
  // The dialog and all its controls are gone, leaving a single live window.
  EXPECT_EQ(liveWindowCount(), 1u);
}

TEST_F(DialogTest, EscapeCancelsAndEnterPressesTheDefaultButton) {
  for (auto [keyCode, result] : {std::pair{key::Escape, kIdCancel}, std::pair{key::Enter, kIdOk}}) {
    // The key is copied into the step, because the step runs later, inside dialogBox.
    user::queueStep([k = keyCode] { user::pressKey(k); });
    EXPECT_EQ(dialogBox(module, 700, parent, testDialogProc, 0), result);
  }
}

TEST_F(DialogTest, ADialogWithNoStepsLeftIsCancelled) {
  // The abandoned count is cumulative, so the test compares it with the value it had before.
  size_t before = user::abandonedDialogs();
  EXPECT_EQ(dialogBox(module, 700, parent, testDialogProc, 0), kIdCancel);
  EXPECT_EQ(user::abandonedDialogs(), before + 1);
}

TEST_F(DialogTest, TabAndArrowsMoveTheFocusTheDialogWay) {
  // This dialog is modeless: there is no modal loop and no user steps. Instead each key is handed
  // straight to isDialogMessage as a KeyDown from the focused control.
  Window dialog = createDialog(module, 700, parent, testDialogProc, 0);
  ASSERT_TRUE(dialog);
  showWindow(dialog, Show::Show);
  Window edit = dialogItem(dialog, 10), a = dialogItem(dialog, 11), b = dialogItem(dialog, 12);
  EXPECT_EQ(focusWindow(), edit);
  auto press = [&](uint32_t k) {
    Msg m{focusWindow(), msg::KeyDown, k, 0};
    EXPECT_TRUE(isDialogMessage(dialog, m));
  };
  press(key::Tab);
  EXPECT_EQ(focusWindow(), a);
  press(key::Down);
  EXPECT_EQ(focusWindow(), b) << "arrows move inside the radio group";
  EXPECT_EQ(sendMessage(b, button::GetCheck), button::Checked) << "and check the radio button they reach";
  EXPECT_EQ(sendMessage(a, button::GetCheck), button::Unchecked);
  press(key::Tab);
  EXPECT_EQ(focusWindow(), dialogItem(dialog, 13)) << "the disabled button 14 is skipped by Tab";
  // The text is set first so the selection checked below can span all three characters.
  setDialogItemText(dialog, 10, u"abc");
  setFocus(dialogItem(dialog, kIdOk));
  press(key::Tab);
  // Tab goes from OK to Cancel and then wraps back to the first control.
  press(key::Tab);
  EXPECT_EQ(focusWindow(), edit);
  int32_t start = -1, end = -1;
  // The selection is read through pointers passed as the WParam and LParam.
  sendMessage(edit, edit::GetSelection, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3) << "an edit reached by Tab has its text selected";
  destroyWindow(dialog);
}

TEST_F(DialogTest, EndDialogHidesAndTakesTheFocusFromTheControls) {
  Window dialog = createDialog(module, 700, parent, testDialogProc, 0);
  showWindow(dialog, Show::Show);
  wintest::heard().clear();
  // Here endDialog is called without a modal loop. It still marks the dialog ended, hides it and
  // moves the focus off its controls.
  EXPECT_TRUE(endDialog(dialog, 5));
  EXPECT_TRUE(dialogEnded(dialog));
  EXPECT_FALSE(isWindowVisible(dialog));
  EXPECT_NE(focusWindow(), dialogItem(dialog, 10));
  destroyWindow(dialog);
}

}  // namespace
