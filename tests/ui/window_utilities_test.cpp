// The window utilities: texts in controls, lengths typed in each ruler unit, geometry, the cascade
// of panel positions, the counted keyboard hook, the UTF-8 tail trimming, and the host art and
// colour helpers (expanding art, colours for drawing, the group of the selected live objects).
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/globals.h"
#include "platform/host/doc/document.h"
#include "platform/host/io/paint.h"
#include "platform/host/suites/art.h"
#include "platform/host/suites/color_conversion.h"
#include "platform/host/suites/color_space.h"
#include "platform/host/suites/expand.h"
#include "platform/host/suites/matching_art.h"
#include "platform/host/suites/memory.h"
#include "platform/host/suites/plugin_group.h"
#include "platform/host/suites/user.h"

#include "platform/win/controls.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "tests/ui/ui_test_support.h"

namespace kaleidon::testing {
namespace {

// Fixture for the window utilities: a 400 by 300 visible popup as parent, and an edit child with
// id 7 at (10, 20)-(110, 40), wrapped as a CWnd because the utilities under test take CWnd
// pointers.
class WindowUtilitiesTest : public UiTest {
 protected:
  WindowUtilitiesTest() {
    parent = win::createWindow({u"#Dialog", u"", win::style::Popup | win::style::Visible, {0, 0, 400, 300}});
    control = mfc::CWnd::FromHandle(
        win::createWindow({win::kEditClass, u"", win::style::Child | win::style::Visible, {10, 20, 110, 40}, parent, 7}));
  }
  // Dereferences the lookup without checking it, so the handle must still be held by the app's
  // string table.
  std::string text(sdk::HostStringHandle string) { return *app.strings().find(string); }

  win::Window parent = nullptr;
  mfc::CWnd* control = nullptr;
};

// Each あ is three UTF-8 bytes. 42 of them take 126 bytes, and with two zero bytes that fills the
// 128-byte buffer exactly; a 43rd would need 129, so the text is cut at 42 and never inside a
// character.
TEST_F(WindowUtilitiesTest, WindowTextIsCutAtWholeCharactersToLeaveRoomForTwoZeroBytes) {
  std::u16string fifty(50, u'あ');
  control->SetWindowText(fifty);
  char buffer[128];
  GetWindowTextUtf8(control, buffer, sizeof buffer);
  EXPECT_EQ(std::strlen(buffer), 126u);
  EXPECT_EQ(std::string(buffer), std::string(win::utf8(std::u16string(42, u'あ'))));

  // "ab" plus 41 × 3 bytes is 125 bytes. The emoji's surrogate pair would add 4 bytes, making 129,
  // so the whole pair is dropped rather than half of it.
  control->SetWindowText(u"ab" + std::u16string(41, u'あ') + u"😀");
  GetWindowTextUtf8(control, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), "ab" + win::utf8(std::u16string(41, u'あ'))) << "the pair goes as one character";

  // A lone high surrogate has no UTF-8 form, so the read throws instead of filling the buffer.
  control->SetWindowText(std::u16string(1, char16_t(0xD800)));
  EXPECT_THROW(GetWindowTextUtf8(control, buffer, sizeof buffer), sdk::HostError) << "a text the host cannot take";

  control->SetWindowText(u"abc");
  // With a size of 1 there is room only for the terminator, so the first byte becomes zero and the
  // call must not write past it.
  char tiny[2] = {'x', 'x'};
  GetWindowTextUtf8(control, tiny, 1);
  EXPECT_EQ(tiny[0], '\0');
  // No host string may outlive the calls, including the call that threw.
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

TEST_F(WindowUtilitiesTest, TextsIntoControls) {
  SetWindowTextUtf8(control, "設定");
  EXPECT_EQ(control->GetWindowText(), u"設定");
  // A null text empties the field instead of failing.
  SetWindowTextUtf8(control, nullptr);
  EXPECT_EQ(control->GetWindowText(), u"");
  // 0xC3 starts a two-byte form but 0x41 is no continuation byte, so the text is rejected with a
  // host error.
  EXPECT_THROW(SetWindowTextUtf8(control, "\xC3\x41"), sdk::HostError);
  SetWindowTextInt(control, -2147483647 - 1);
  EXPECT_EQ(control->GetWindowText(), u"-2147483648");
  SetWindowTextReal(control, 100.0, 3);
  EXPECT_EQ(control->GetWindowText(), u"100.000");
  // Rounded to 3 decimals the value is zero, and it is shown without a minus sign.
  SetWindowTextReal(control, -0.0001, 3);
  EXPECT_EQ(control->GetWindowText(), u"0.000");
  // A number a stored record may hold but no field could show in fixed notation.
  SetWindowTextReal(control, -1e300, 2);
  EXPECT_EQ(control->GetWindowText(), u"-1e+300");
  // Ruler unit 1 reads as inches here: 9 points divided by 72 is 0.125, shown with 4 decimals and
  // the unit name.
  setRulerUnit(1);
  SetEditTextRealUnits(control, 9.0, 4);
  EXPECT_EQ(control->GetWindowText(), u"0.1250 in");
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

// With sHostUi cleared, writing a number empties the field instead of leaving "old". Reading
// answers kSuiteNotFound and leaves the caller's value of 3 untouched.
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

// Ruler codes 0 to 12 map to the host's unit codes as in this table. Codes 0 and 12 both map to
// host unit 0.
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
  // The caller's value is preset to `current` so a failed read can be seen to keep it. Both the
  // typed string and the written-back string are disposed so the live-count checks stay at zero.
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

// For each ruler unit, ppu is the number of points in one unit. The unit's name is taken from
// lengthText of zero with no decimals by dropping its leading "0 ".
TEST_F(LengthFieldTest, EachRulerUnitParsesClampsAndWritesBackInItsOwnUnit) {
  for (int16_t code = 1; code <= 11; ++code) {
    SCOPED_TRACE("ruler unit " + std::to_string(code));
    setRulerUnit(code);
    double ppu = host::ui::pointsPerUnit(HostUnitOfRulerUnit(code));
    std::string unitName = host::ui::lengthText(0, HostUnitOfRulerUnit(code), 0).substr(2);

    // A bare number is read in the ruler's unit. For example, "5" in inches would give 5 × 72 =
    // 360 points, written back as "5.0000 in".
    Read typed = read("5");
    EXPECT_EQ(typed.result, sdk::kNoError);
    EXPECT_NEAR(typed.value, 5 * ppu, 1e-9);
    EXPECT_EQ(typed.written, "5.0000 " + unitName);

    // The value is what the field shows: exact to half the last decimal of the unit.
    double shownStep = 0.5e-4 * ppu + 1e-9;
    // The clamp happens in points, so the value written back is 20000 divided by ppu in the
    // ruler's unit. The value must never exceed 20000.
    Read tooLarge = read("999999999");
    EXPECT_EQ(tooLarge.result, sdk::kNoError);
    EXPECT_NEAR(tooLarge.value, 20000.0, shownStep) << "clamped to the range in points";
    EXPECT_LE(tooLarge.value, 20000.0);
    EXPECT_EQ(tooLarge.written, host::ui::lengthText(20000.0 / ppu, HostUnitOfRulerUnit(code), 4));

    // Below the range, the value clamps to 0.
    Read negative = read("-3");
    EXPECT_DOUBLE_EQ(negative.value, 0.0);

    Read otherUnit = read("1in");
    EXPECT_NEAR(otherUnit.value, 72.0, shownStep) << "a named unit wins over the ruler's";

    // An unreadable text fails, keeps the preset 36 points, and rewrites the field from that kept
    // value.
    Read garbage = read("abc", 36.0);
    EXPECT_NE(garbage.result, sdk::kNoError);
    EXPECT_EQ(garbage.value, 36.0) << "the old value stays";
    EXPECT_EQ(garbage.written, host::ui::lengthText(36.0 / ppu, HostUnitOfRulerUnit(code), 4)) << "and is shown again";
  }
  EXPECT_EQ(app.strings().liveCount(), 0u);
}

// In ruler unit 3 the text is read in points and evaluated as an expression: 12.5 + 2 × 3 = 18.5.
TEST_F(LengthFieldTest, InPointsTheValueComesBackInPoints) {
  setRulerUnit(3);
  Read r = read("12.5 + 2*3");
  EXPECT_EQ(r.result, sdk::kNoError);
  EXPECT_DOUBLE_EQ(r.value, 18.5);
  EXPECT_EQ(r.written, "18.5000 pt");
}

// Ruler unit 0 reads plain numbers as points. 25000 clamps to the 20000 ceiling. "10mm" is 10 × 72
// / 25.4 ≈ 28.3465 points.
TEST_F(LengthFieldTest, WithoutADocumentTheTextIsReadInPointsAndClamped) {
  setRulerUnit(0);
  Read r = read("25000");
  EXPECT_EQ(r.result, sdk::kNoError);
  EXPECT_DOUBLE_EQ(r.value, 20000.0);
  EXPECT_EQ(r.written, "20000.0000 pt");
  Read mm = read("10mm");
  EXPECT_NEAR(mm.value, 28.3465, 1e-4);
  // An empty text counts as no length: the read fails and the field shows the kept 7 points again.
  Read garbage = read("", 7.0);
  EXPECT_NE(garbage.result, sdk::kNoError);
  EXPECT_EQ(garbage.value, 7.0) << "a text that is no length keeps the value";
  EXPECT_EQ(garbage.written, "7.0000 pt");
}

// Moving by 7 shifts the top and bottom from 20/40 to 27/47. Resizing by (+5, −3) gives a right
// edge of 115 and a bottom of 44, so the control is 105 by 17 pixels.
TEST_F(WindowUtilitiesTest, GeometryMovesResizesAndMeasuresInPanelUnits) {
  MoveWindowBy(mfc::CWnd::FromHandle(parent), control, 7);
  EXPECT_EQ(win::rectInParent(control->m_hWnd), (win::Rect{10, 27, 110, 47}));
  ResizeWindowBy(mfc::CWnd::FromHandle(parent), control, 5, -3);
  EXPECT_EQ(win::rectInParent(control->m_hWnd), (win::Rect{10, 27, 115, 44}));
  // The control is hidden first so the check below shows that measuring makes it visible again.
  control->ShowWindow(win::Show::Hide);
  panelPixelScale = 1.5;
  double width = 0, height = 0;
  GetViewSizeInPanelUnits(control, &width, &height);
  // The global scale is restored straight after the call so later code in the test runs at 1.0.
  panelPixelScale = 1.0;
  EXPECT_TRUE(control->IsWindowVisible());
  EXPECT_EQ(width, 70.0);   // 105 / 1.5
  EXPECT_EQ(height, 11.0);  // 17 / 1.5 = 11.33
}

// After resetSystem, the first position is (240, 130) and each call adds 64 to both coordinates.
// The seventh call returns to the start after six positions.
TEST(Cascade, PanelsCascadeInSixStepsFromAnEighthOfTheScreen) {
  win::resetSystem();
  std::vector<win::Point> got;
  for (int i = 0; i < 7; ++i) got.push_back(NextCascadePosition());
  std::vector<win::Point> expected = {{240, 130}, {304, 194}, {368, 258}, {432, 322},
                                      {496, 386}, {560, 450}, {240, 130}};
  EXPECT_EQ(got, expected);
}

// The first install clears modalDialogFlag. Three installs count three users but set only one
// hook, and the hook stays until the third release.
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
  // The user count is not allowed to go below zero.
  ReleaseKeyboardHook();
  EXPECT_EQ(KeyboardHookUsers(), 0) << "a release too many changes nothing";
}

// With the hook installed, the typed "7" and the pressed A key both reach the edit, and the key
// arrives as the character "a".
TEST_F(WindowUtilitiesTest, KeysNoPanelWantsReachTheirControlThroughTheHook) {
  InstallKeyboardHook();
  win::user::typeText(control->m_hWnd, u"7");
  win::user::pressKey('A');
  win::dispatchPending();
  EXPECT_EQ(control->GetWindowText(), u"7a");
}

// Each case gives a text, the number of bytes TrimIncompleteUtf8Tail should report cut, and what
// remains. For example, lead byte E3 needs two continuation bytes, so "a" E3 81 loses two bytes.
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
    // The cut is seen through c_str, so the function must put a terminator where it cut.
    EXPECT_EQ(TrimIncompleteUtf8Tail(buffer.data()), c.removed) << c.text;
    EXPECT_EQ(std::string(buffer.c_str()), c.left);
  }
}

// ---- host art and colour

namespace doc = host::doc;

// A document behind the host's own suite tables; every test also checks that no colour space and
// no art list is left with the plug-in.
class HostArtTest : public WindowUtilitiesTest {
 protected:
  // Gives the app a fresh document and points each suite global at the host's own table, so the
  // code under test calls the real host implementation.
  HostArtTest() {
    app.setDocument(std::make_unique<doc::Document>());
    sArt = &host::artSuiteTable();
    sExpand = &host::expandSuiteTable();
    sColorSpace = &host::colorSpaceSuiteTable();
    sColorConversion = &host::colorConversionSuiteTable();
    sMatchingArt = &host::matchingArtSuiteTable();
    sMemory = &host::memorySuiteTable();
    sPluginGroup = &host::pluginGroupSuiteTable();
    sUser = &host::userSuiteTable();
  }
  // The leak checks run before the globals are cleared; clearing means the next fixture starts
  // without suites.
  ~HostArtTest() override {
    EXPECT_EQ(host::liveColorSpaceCount(), 0u);
    EXPECT_EQ(app.memoryHandedOut(), 0u);
    sArt = nullptr;
    sExpand = nullptr;
    sColorSpace = nullptr;
    sColorConversion = nullptr;
    sMatchingArt = nullptr;
    sMemory = nullptr;
    sPluginGroup = nullptr;
    sUser = nullptr;
  }

  doc::Document& document() { return *app.document(); }
  sdk::ArtHandle layer() { return document().currentLayer(); }
  // Puts new art at the bottom inside `parent`, or inside the current layer when `parent` is null,
  // then names it.
  sdk::ArtHandle make(doc::ArtType type, sdk::ArtHandle parent, const std::string& name = "") {
    const sdk::ArtHandle art = document().newArt(type, doc::PaintOrder::kInsideOnBottom, parent ? parent : layer());
    document().setName(art, name);
    return art;
  }
  // A closed square path, 10 points a side from (x, y).
  sdk::ArtHandle square(sdk::ArtHandle parent, double x, double y, const std::string& name = "") {
    const sdk::ArtHandle art = make(doc::ArtType::kPath, parent, name);
    std::vector<sdk::PathSegment> segments;
    // Each corner's in and out handles equal its anchor, so every segment is a sharp corner.
    for (const sdk::RealPoint p : {sdk::RealPoint{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}})
      segments.push_back({p, p, p, true});
    document().setSegments(art, segments);
    document().setClosed(art, true);
    return art;
  }
  // Plug-in art whose result group holds a square.
  sdk::ArtHandle live(sdk::ArtHandle parent, const std::string& name = "") {
    const sdk::ArtHandle art = make(doc::ArtType::kPluginArt, parent, name);
    square(document().resultGroup(art), 0, 0, name + " result");
    return art;
  }
  // Every art under `art` whose type is `type`.
  size_t countUnder(sdk::ArtHandle art, doc::ArtType type) {
    size_t count = 0;
    for (const sdk::ArtHandle child : document().children(art))
      count += (document().type(child) == type ? 1 : 0) + countUnder(child, type);
    return count;
  }
};

// The given values fill the channels from the first one; `kind` selects how they are read.
sdk::Color Colour(int16_t kind, std::vector<double> values) {
  sdk::Color colour;
  colour.kind = kind;
  std::copy(values.begin(), values.end(), colour.c);
  return colour;
}

using ColorToRGBTest = HostArtTest;

// Gray is an ink amount, so 1 is black and 0 is white. Half of 255 is 127.5, which rounds up to
// 0x80. For RGB, 0.2, 0.4 and 0.6 of 255 give 51, 102 and 153, which is 0x336699.
TEST_F(ColorToRGBTest, EveryColourKindBecomesTheRGBItIsDrawnWith) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  sdk::Color custom = Colour(sdk::kColorCustom, {0.2, 0.4, 0.6});
  custom.tint = 0.5;
  struct Case {
    const char* what;
    sdk::Color colour;
    uint32_t rgb;
  };
  const Case cases[] = {
      {"gray black", Colour(sdk::kColorGray, {1}), 0x000000},
      {"gray white", Colour(sdk::kColorGray, {0}), 0xFFFFFF},
      {"gray half, 127.5 rounded up", Colour(sdk::kColorGray, {0.5}), 0x808080},
      {"RGB, 127.5 rounded up", Colour(sdk::kColorThree, {1, 0.5, 0}), 0xFF8000},
      {"RGB", Colour(sdk::kColorThree, {0.2, 0.4, 0.6}), 0x336699},
      {"four-colour paper", Colour(sdk::kColorFour, {0, 0, 0, 0}), 0xFFFFFF},
      {"four-colour cyan", Colour(sdk::kColorFour, {1, 0, 0, 0}), 0x00FFFF},
      {"four-colour black", Colour(sdk::kColorFour, {0, 0, 0, 1}), 0x000000},
      {"four-colour mixed", Colour(sdk::kColorFour, {0, 0.5, 1, 0.5}), 0x804000},
      {"pattern", Colour(sdk::kColorPattern, {0.2}), 0xFFFFFF},
      {"custom", custom, 0xFFFFFF},
      {"gradient", Colour(sdk::kColorGradient, {}), 0xFFFFFF},
      {"none", Colour(sdk::kColorNone, {}), 0xFFFFFF},
      {"an unknown kind", Colour(9, {0.5, 0.5, 0.5}), 0xFFFFFF},
      // Channels beyond 0..1 stay in their own byte.
      {"RGB beyond its range", Colour(sdk::kColorThree, {2, -1, nan}), 0xFF0000},
      {"gray below white", Colour(sdk::kColorGray, {-0.5}), 0xFFFFFF},
      {"gray that is no number", Colour(sdk::kColorGray, {nan}), 0x000000},
      {"four-colour beyond its range", Colour(sdk::kColorFour, {-1, 2, 0, 0}), 0xFF00FF},
  };
  // The result starts at 0x123456, so a call that left it unwritten would be caught. The input
  // colour is compared afterwards to prove it was only read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sdk::Color before = c.colour;
    uint32_t rgb = 0x123456;
    EXPECT_EQ(ColorToRGB(c.colour, &rgb), sdk::kNoError);
    EXPECT_EQ(rgb, c.rgb) << std::hex << rgb;
    EXPECT_EQ(c.colour.kind, before.kind) << "the colour is not changed";
    EXPECT_EQ(std::memcmp(c.colour.c, before.c, sizeof before.c), 0);
  }
}

// Checks 100 four-colour combinations against the host's own display colour. Each byte of the
// result must be within 0.51 of channel × 255, which holds only if the value is rounded to the
// nearest byte.
TEST_F(ColorToRGBTest, FourColourIsDrawnAsTheHostDrawsItsPaint) {
  const double levels[] = {0, 0.15, 0.4, 0.85, 1};
  for (const double cyan : levels)
    for (const double magenta : levels)
      for (const double yellow : {0.0, 0.6})
        for (const double black : {0.0, 0.3}) {
          uint32_t rgb = 0;
          ASSERT_EQ(ColorToRGB(Colour(sdk::kColorFour, {cyan, magenta, yellow, black}), &rgb), sdk::kNoError);
          const doc::ThreeColor shown =
              *host::io::displayColor(doc::FourColor{cyan, magenta, yellow, black}, document());
          const double channels[] = {shown.red, shown.green, shown.blue};
          for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(double(rgb >> (16 - 8 * k) & 0xFF), channels[k] * 255, 0.51) << cyan << " " << magenta;
        }
}

// An infinite channel cannot be converted. The call answers kBadParameter and leaves the preset
// value in place.
TEST_F(ColorToRGBTest, AFailedConversionIsAnsweredAndLeavesTheValue) {
  uint32_t rgb = 0x123456;
  const sdk::Color unreadable = Colour(sdk::kColorFour, {std::numeric_limits<double>::infinity(), 0, 0, 0});
  EXPECT_EQ(ColorToRGB(unreadable, &rgb), sdk::kBadParameter);
  EXPECT_EQ(rgb, 0x123456u);
}

// This colour-space suite fails only for the RGB family and passes every other request to the
// host. The out-of-memory code must surface as a thrown HostError, while the fixture's end check
// of zero live colour spaces shows that the space already made was released.
TEST_F(ColorToRGBTest, AColourSpaceTheHostCannotMakeIsThrownAndTheOtherReleased) {
  static constexpr sdk::ColorSpaceSuite kNoScreenSpace{
      [](int32_t family, sdk::ColorSpaceHandle* space) {
        return family == sdk::kColorSpaceRGB ? sdk::kOutOfMemory
                                             : host::colorSpaceSuiteTable().newColorSpace(family, space);
      },
      [](sdk::ColorSpaceHandle space) { return host::colorSpaceSuiteTable().releaseColorSpace(space); }};
  sColorSpace = &kNoScreenSpace;
  uint32_t rgb = 0x123456;
  try {
    ColorToRGB(Colour(sdk::kColorGray, {1}), &rgb);
    ADD_FAILURE() << "no exception";
  } catch (const sdk::HostError& error) {
    EXPECT_EQ(error.code(), sdk::kOutOfMemory);
  }
  EXPECT_EQ(rgb, 0x123456u);
}

using ExpandArtTreeTest = HostArtTest;

// Builds a symbol whose square has a stroke 2 wide. Under group "top" it places a plain square, a
// live object, a group "inner" holding a scaled instance of the symbol and another live object,
// and a last square; a live object outside "top" must stay as it is.
TEST_F(ExpandArtTreeTest, LiveObjectsAndSymbolInstancesBecomePlainArtAtEveryDepth) {
  const sdk::SymbolHandle symbol = document().newSymbol("star");
  const sdk::ArtHandle shape = square(document().symbolArt(symbol), 0, 0, "shape");
  doc::PathStyle style = document().pathStyle(shape);
  style.strokePaint = true;
  style.stroke.width = 2;
  document().setPathStyle(shape, style);

  const sdk::ArtHandle outside = live(nullptr, "outside");
  const sdk::ArtHandle top = make(doc::ArtType::kGroup, nullptr, "top");
  const sdk::ArtHandle first = square(top, 0, 0, "first");
  live(top, "live");
  const sdk::ArtHandle inner = make(doc::ArtType::kGroup, top, "inner");
  const sdk::ArtHandle instance =
      document().newSymbolInstance(symbol, {2, 0, 0, 2, 100, 50}, doc::PaintOrder::kInsideOnBottom, inner);
  document().setName(instance, "instance");
  live(inner, "deep");
  const sdk::ArtHandle last = square(top, 20, 0, "last");

  ASSERT_EQ(ExpandArtTree(top), sdk::kNoError);
  EXPECT_EQ(countUnder(top, doc::ArtType::kPluginArt), 0u);
  EXPECT_EQ(countUnder(top, doc::ArtType::kSymbolInstance), 0u);
  EXPECT_EQ(document().type(outside), doc::ArtType::kPluginArt) << "art outside the group stays";

  // Each expanded art is a group in its place, named as it was.
  const std::vector<sdk::ArtHandle> children = document().children(top);
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0], first);
  EXPECT_EQ(document().name(children[1]), "live");
  EXPECT_EQ(document().name(document().firstChild(children[1])), "live result");
  EXPECT_EQ(children[2], inner);
  EXPECT_EQ(children[3], last);
  const std::vector<sdk::ArtHandle> inside = document().children(inner);
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_EQ(document().name(inside[0]), "instance");
  EXPECT_EQ(document().name(inside[1]), "deep");
  // The symbol's art as the instance placed it: scaled by 2, moved, its stroke twice as wide.
  const sdk::ArtHandle placed = document().firstChild(inside[0]);
  // Corner 2 of the symbol's square is (10, 10). The matrix {2,0,0,2,100,50} maps it to (2×10+100,
  // 2×10+50) = (120, 70), and the stroke width doubles to 4.
  EXPECT_EQ(document().segments(placed)[2].p.h, 120);
  EXPECT_EQ(document().segments(placed)[2].p.v, 70);
  EXPECT_EQ(document().pathStyle(placed).stroke.width, 4);
  EXPECT_EQ(document().segments(shape)[2].p.h, 10) << "the symbol itself is unchanged";
}

// A disposed root answers kBadHandle. With no expand suite, the call still succeeds but leaves the
// live object unexpanded.
TEST_F(ExpandArtTreeTest, TheFirstFailingWalkCallIsAnsweredAndWithoutTheSuiteNothingIsExpanded) {
  const sdk::ArtHandle gone = make(doc::ArtType::kGroup, nullptr);
  document().dispose(gone);
  EXPECT_EQ(ExpandArtTree(gone), sdk::kBadHandle);

  const sdk::ArtHandle group = make(doc::ArtType::kGroup, nullptr);
  const sdk::ArtHandle object = live(group);
  sExpand = nullptr;
  EXPECT_EQ(ExpandArtTree(group), sdk::kNoError);
  EXPECT_EQ(document().type(object), doc::ArtType::kPluginArt);
}

// Each pass moves the previous outermost group inside a new one, so the live object ends up 100001
// groups deep. A recursive walk would need that many stack frames.
TEST_F(ExpandArtTreeTest, DeeplyNestedGroupsAreWalkedWithoutRecursion) {
  // Built from the inside out, each new group taking the ones made before.
  const sdk::ArtHandle deepest = make(doc::ArtType::kGroup, nullptr);
  live(deepest);
  sdk::ArtHandle top = deepest;
  for (int depth = 0; depth < 100000; ++depth) {
    const sdk::ArtHandle outer = make(doc::ArtType::kGroup, nullptr);
    document().reorder(top, doc::PaintOrder::kInsideOnTop, outer);
    top = outer;
  }
  ASSERT_EQ(ExpandArtTree(top), sdk::kNoError);
  EXPECT_EQ(document().type(document().firstChild(deepest)), doc::ArtType::kGroup);
}

// Registers three plug-in groups with the app. The field initialisers run before this body, so
// border and emboss can be stored in globals.groupHandles and the old border in legacyGroupsWin at
// entry 23.
class SelectedLiveObjectTest : public HostArtTest {
 protected:
  SelectedLiveObjectTest() {
    globals.groupHandles[kPGBorder] = border;
    globals.groupHandles[kPGEmboss] = emboss;
    globals.legacyGroupsWin[kLegacyBorderEntry] = legacyBorder;
  }
  // A live object on the current layer, assigned to the named plug-in group.
  sdk::ArtHandle liveOf(const std::string& group, const std::string& name) {
    const sdk::ArtHandle art = live(nullptr, name);
    document().setPluginGroup(art, group);
    return art;
  }
  // Clears every selection first, so only the given art is selected afterwards.
  void selectOnly(std::initializer_list<sdk::ArtHandle> arts) {
    document().deselectAll();
    for (const sdk::ArtHandle art : arts) document().setAttributes(art, doc::kArtSelected, doc::kArtSelected);
  }

  static constexpr int kLegacyBorderEntry = 23;
  const sdk::PluginGroupHandle border = app.pluginGroups().add({"border", "", 1, 0, 0, ""});
  const sdk::PluginGroupHandle emboss = app.pluginGroups().add({"emboss", "", 1, 0, 0, ""});
  const sdk::PluginGroupHandle legacyBorder = app.pluginGroups().add({"old border", "", 1, 0, 0, ""});
};

// The selection holds only plain art here, so no group is returned.
TEST_F(SelectedLiveObjectTest, TheLastSelectedLiveObjectNamesTheGroup) {
  EXPECT_EQ(GetSelectedLiveObjectGroup(true), nullptr) << "nothing selected";
  const sdk::ArtHandle plain = square(nullptr, 0, 0);
  const sdk::ArtHandle first = liveOf("border", "first");
  const sdk::ArtHandle second = liveOf("emboss", "second");
  selectOnly({plain});
  EXPECT_EQ(GetSelectedLiveObjectGroup(true), nullptr) << "no live object among the selection";
  selectOnly({first, plain});
  EXPECT_EQ(GetSelectedLiveObjectGroup(true), border);
  selectOnly({first, second});
  EXPECT_EQ(GetSelectedLiveObjectGroup(false), emboss) << "the last one in document order";
  app.setDocument(nullptr);
  EXPECT_EQ(GetSelectedLiveObjectGroup(true), nullptr) << "no document";
  EXPECT_TRUE(app.alerts().log().empty());
}

// The host's list, handed out as a fake selection query makes it.
std::vector<sdk::ArtHandle> gFakeSelection;
// Reports gFakeSelection as the selected art, in a list the host app hands out.
sdk::ErrorCode FakeSelectedArt(sdk::ArtHandle** arts, int32_t* count) {
  *count = static_cast<int32_t>(gFakeSelection.size());
  *arts = host::HostApp::current()->handOutArtList(gFakeSelection);
  return sdk::kNoError;
}

// The second suite entry is null; only the selection query is needed here.
TEST_F(SelectedLiveObjectTest, EntryZeroIsNeverExaminedAndArtTheHostCannotAnswerForStopsTheWalk) {
  const sdk::MatchingArtSuite fake{FakeSelectedArt, nullptr};
  sMatchingArt = &fake;
  const sdk::ArtHandle first = liveOf("border", "first");
  const sdk::ArtHandle second = liveOf("emboss", "second");
  const sdk::ArtHandle gone = square(nullptr, 0, 0);
  document().dispose(gone);

  // A one-entry list yields no group, because entry zero is skipped. In the four-entry list, the
  // layer at entry zero is skipped and first gives border. The disposed art then ends the walk, so
  // emboss is never reached.
  gFakeSelection = {first};
  EXPECT_EQ(GetSelectedLiveObjectGroup(true), nullptr) << "a list of one entry";
  gFakeSelection = {layer(), first, gone, second};
  EXPECT_EQ(GetSelectedLiveObjectGroup(true), border) << "the group read before the walk stopped";
  // Cleared so the global list does not carry into other tests.
  gFakeSelection.clear();
}

// The old-format object is reported as its legacy group with no question asked unless the caller
// asks for conversion. A "no" answer keeps the group name; a "yes" answer renames it to "border"
// and returns the current group.
TEST_F(SelectedLiveObjectTest, APreviousFormatObjectIsOfferedForConversionOnlyWhenAsked) {
  const sdk::ArtHandle old = liveOf("old border", "old");
  selectOnly({old});
  EXPECT_EQ(GetSelectedLiveObjectGroup(false), legacyBorder);
  EXPECT_TRUE(app.alerts().log().empty()) << "nothing is asked";

  app.queueAnswers({"no"});
  EXPECT_EQ(GetSelectedLiveObjectGroup(true), legacyBorder);
  EXPECT_EQ(document().pluginGroup(old), "old border");

  app.queueAnswers({"yes"});
  EXPECT_EQ(GetSelectedLiveObjectGroup(true), border);
  EXPECT_EQ(document().pluginGroup(old), "border");
  ASSERT_EQ(app.alerts().log().size(), 2u);
  EXPECT_EQ(app.alerts().log()[1].kind, "yes/no");
  EXPECT_NE(app.alerts().log()[1].text.find("KALEIDON6用にコンバートします"), std::string::npos);
}

}  // namespace
}  // namespace kaleidon::testing
