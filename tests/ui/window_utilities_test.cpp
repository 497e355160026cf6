// The window utilities: texts in controls, lengths typed in each ruler unit, geometry, the cascade
// of panel positions, the counted keyboard hook and the UTF-8 tail trimming.
#include <cmath>
#include <cstring>

#include "platform/win/controls.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "tests/ui/ui_test_support.h"

namespace kaleidon::testing {
namespace {

class WindowUtilitiesTest : public UiTest {
 protected:
  WindowUtilitiesTest() {
    parent = win::createWindow({u"#Dialog", u"", win::style::Popup | win::style::Visible, {0, 0, 400, 300}});
    control = mfc::CWnd::FromHandle(
        win::createWindow({win::kEditClass, u"", win::style::Child | win::style::Visible, {10, 20, 110, 40}, parent, 7}));
  }
  std::string text(sdk::HostStringHandle string) { return *app.strings().find(string); }

  win::Window parent = nullptr;
  mfc::CWnd* control = nullptr;
};

TEST_F(WindowUtilitiesTest, WindowTextIsCutAtWholeCharactersToLeaveRoomForTwoZeroBytes) {
  std::u16string fifty(50, u'あ');
  control->SetWindowText(fifty);
  char buffer[128];
  GetWindowTextUtf8(control, buffer, sizeof buffer);
  EXPECT_EQ(std::strlen(buffer), 126u);
  EXPECT_EQ(std::string(buffer), std::string(win::utf8(std::u16string(42, u'あ'))));

  control->SetWindowText(u"ab" + std::u16string(41, u'あ') + u"😀");
  GetWindowTextUtf8(control, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), "ab" + win::utf8(std::u16string(41, u'あ'))) << "the pair goes as one character";

  control->SetWindowText(std::u16string(1, char16_t(0xD800)));
  EXPECT_THROW(GetWindowTextUtf8(control, buffer, sizeof buffer), sdk::HostError) << "a text the host cannot take";

  control->SetWindowText(u"abc");
  char tiny[2] = {'x', 'x'};
  GetWindowTextUtf8(control, tiny, 1);
  EXPECT_EQ(tiny[0], '\0');
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

TEST_F(WindowUtilitiesTest, TextsIntoControls) {
  SetWindowTextUtf8(control, "設定");
  EXPECT_EQ(control->GetWindowText(), u"設定");
  SetWindowTextUtf8(control, nullptr);
  EXPECT_EQ(control->GetWindowText(), u"");
  EXPECT_THROW(SetWindowTextUtf8(control, "\xC3\x41"), sdk::HostError);
  SetWindowTextInt(control, -2147483647 - 1);
  EXPECT_EQ(control->GetWindowText(), u"-2147483648");
  SetWindowTextReal(control, 100.0, 3);
  EXPECT_EQ(control->GetWindowText(), u"100.000");
  SetWindowTextReal(control, -0.0001, 3);
  EXPECT_EQ(control->GetWindowText(), u"0.000");
  setRulerUnit(1);
  SetEditTextRealUnits(control, 9.0, 4);
  EXPECT_EQ(control->GetWindowText(), u"0.1250 in");
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

TEST_F(WindowUtilitiesTest, WithoutTheHostsNumberTextsTheFieldsStayEmptyAndReadingFails) {
  sHostUi = nullptr;
  control->SetWindowText(u"old");
  SetWindowTextReal(control, 1.5, 2);
  EXPECT_EQ(control->GetWindowText(), u"");
  sdk::HostStringHandle out = nullptr;
  double value = 3;
  EXPECT_EQ(ReadEditValueInUnits(nullptr, 0, 1, 2, &out, &value), sdk::kSuiteNotFound);
  EXPECT_EQ(value, 3);
}

TEST_F(WindowUtilitiesTest, RulerUnitsMapToTheHostsUnits) {
  const int32_t expected[] = {0, 2, 4, 1, 5, 3, 10, 8, 14, 15, 16, 12, 0};
  for (int32_t code = 0; code <= 12; ++code) EXPECT_EQ(HostUnitOfRulerUnit(code), expected[code]) << code;
}

// Reads a typed text as the border panel's offset field does: 0..20000 points, 4 decimals.
struct Read {
  sdk::ErrorCode result;
  double value;
  std::string written;
};

class LengthFieldTest : public WindowUtilitiesTest {
 protected:
  Read read(const std::string& typed, double current = 10.0) {
    sdk::HostStringHandle text = app.strings().make(typed);
    sdk::HostStringHandle out = nullptr;
    double value = current;
    sdk::ErrorCode e = ReadEditValueInUnits(text, 0.0, 20000.0, 4, &out, &value);
    Read r{e, value, out ? *app.strings().find(out) : std::string("(none)")};
    app.strings().dispose(text);
    if (out) app.strings().dispose(out);
    return r;
  }
};

TEST_F(LengthFieldTest, EachRulerUnitParsesClampsAndWritesBackInItsOwnUnit) {
  for (int16_t code = 1; code <= 11; ++code) {
    SCOPED_TRACE("ruler unit " + std::to_string(code));
    setRulerUnit(code);
    double ppu = host::ui::pointsPerUnit(HostUnitOfRulerUnit(code));
    std::string unitName = host::ui::lengthText(0, HostUnitOfRulerUnit(code), 0).substr(2);

    Read typed = read("5");
    EXPECT_EQ(typed.result, sdk::kNoError);
    EXPECT_NEAR(typed.value, 5 * ppu, 1e-9);
    EXPECT_EQ(typed.written, "5.0000 " + unitName);

    // The value is what the field shows: exact to half the last decimal of the unit.
    double shownStep = 0.5e-4 * ppu + 1e-9;
    Read tooLarge = read("999999999");
    EXPECT_EQ(tooLarge.result, sdk::kNoError);
    EXPECT_NEAR(tooLarge.value, 20000.0, shownStep) << "clamped to the range in points";
    EXPECT_LE(tooLarge.value, 20000.0);
    EXPECT_EQ(tooLarge.written, host::ui::lengthText(20000.0 / ppu, HostUnitOfRulerUnit(code), 4));

    Read negative = read("-3");
    EXPECT_DOUBLE_EQ(negative.value, 0.0);

    Read otherUnit = read("1in");
    EXPECT_NEAR(otherUnit.value, 72.0, shownStep) << "a named unit wins over the ruler's";

    Read garbage = read("abc", 36.0);
    EXPECT_NE(garbage.result, sdk::kNoError);
    EXPECT_EQ(garbage.value, 36.0) << "the old value stays";
    EXPECT_EQ(garbage.written, host::ui::lengthText(36.0 / ppu, HostUnitOfRulerUnit(code), 4)) << "and is shown again";
  }
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

TEST_F(LengthFieldTest, InPointsTheValueComesBackInPoints) {
  setRulerUnit(3);
  Read r = read("12.5 + 2*3");
  EXPECT_EQ(r.result, sdk::kNoError);
  EXPECT_DOUBLE_EQ(r.value, 18.5);
  EXPECT_EQ(r.written, "18.5000 pt");
}

TEST_F(LengthFieldTest, WithoutADocumentTheTextIsReadInPointsAndClamped) {
  setRulerUnit(0);
  Read r = read("25000");
  EXPECT_EQ(r.result, sdk::kNoError);
  EXPECT_DOUBLE_EQ(r.value, 20000.0);
  EXPECT_EQ(r.written, "20000.0000 pt");
  Read mm = read("10mm");
  EXPECT_NEAR(mm.value, 28.3465, 1e-4);
  Read garbage = read("", 7.0);
  EXPECT_NE(garbage.result, sdk::kNoError);
  EXPECT_EQ(garbage.value, 7.0) << "a text that is no length keeps the value";
  EXPECT_EQ(garbage.written, "7.0000 pt");
}

TEST_F(WindowUtilitiesTest, GeometryMovesResizesAndMeasuresInPanelUnits) {
  MoveWindowBy(mfc::CWnd::FromHandle(parent), control, 7);
  EXPECT_EQ(win::rectInParent(control->m_hWnd), (win::Rect{10, 27, 110, 47}));
  ResizeWindowBy(mfc::CWnd::FromHandle(parent), control, 5, -3);
  EXPECT_EQ(win::rectInParent(control->m_hWnd), (win::Rect{10, 27, 115, 44}));
  control->ShowWindow(win::Show::Hide);
  panelPixelScale = 1.5;
  double width = 0, height = 0;
  GetViewSizeInPanelUnits(control, &width, &height);
  panelPixelScale = 1.0;
  EXPECT_TRUE(control->IsWindowVisible());
  EXPECT_EQ(width, 70.0);   // 105 / 1.5
  EXPECT_EQ(height, 11.0);  // 17 / 1.5 = 11.33
}

TEST(Cascade, PanelsCascadeInSixStepsFromAnEighthOfTheScreen) {
  win::resetSystem();
  std::vector<win::Point> got;
  for (int i = 0; i < 7; ++i) got.push_back(NextCascadePosition());
  std::vector<win::Point> expected = {{240, 130}, {304, 194}, {368, 258}, {432, 322},
                                      {496, 386}, {560, 450}, {240, 130}};
  EXPECT_EQ(got, expected);
}

TEST_F(WindowUtilitiesTest, TheHookIsInstalledByTheFirstPanelAndRemovedByTheLastRelease) {
  modalDialogFlag = 1;
  EXPECT_EQ(InstallKeyboardHook(), 1);
  EXPECT_EQ(modalDialogFlag, 0);
  EXPECT_EQ(InstallKeyboardHook(), 2);
  EXPECT_EQ(InstallKeyboardHook(), 3);
  EXPECT_EQ(win::hookCount(), 1u);
  ReleaseKeyboardHook();
  ReleaseKeyboardHook();
  EXPECT_EQ(win::hookCount(), 1u);
  ReleaseKeyboardHook();
  EXPECT_EQ(win::hookCount(), 0u);
  EXPECT_EQ(KeyboardHookUsers(), 0);
  ReleaseKeyboardHook();
  EXPECT_EQ(KeyboardHookUsers(), 0) << "a release too many changes nothing";
}

TEST_F(WindowUtilitiesTest, KeysNoPanelWantsReachTheirControlThroughTheHook) {
  InstallKeyboardHook();
  win::user::typeText(control->m_hWnd, u"7");
  win::user::pressKey('A');
  win::dispatchPending();
  EXPECT_EQ(control->GetWindowText(), u"7a");
}

TEST(TrimUtf8Tail, CutsOneIncompleteFormOffTheEnd) {
  struct Case {
    std::string text;
    int32_t removed;
    std::string left;
  };
  const Case cases[] = {
      {"abc", 0, "abc"},
      {"a\xE3\x81\x82", 0, "a\xE3\x81\x82"},
      {"a\xE3\x81", 2, "a"},
      {"a\xE3", 1, "a"},
      {"a\xC3", 1, "a"},
      {"a\xC3\xA9", 0, "a\xC3\xA9"},
      {"\xF0\x9F\x98", 3, ""},
      {"x\xF8\x80\x80\x80", 4, "x"},
      {"x\xFC\x80\x80\x80\x80", 5, "x"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    std::string buffer = c.text;
    EXPECT_EQ(TrimIncompleteUtf8Tail(buffer.data()), c.removed) << c.text;
    EXPECT_EQ(std::string(buffer.c_str()), c.left);
  }
}

}  // namespace
}  // namespace kaleidon::testing
