/*
 * Gives the panel views their shared host helpers: texts between controls and host strings,
 * numbers and lengths shown in the ruler unit, child-window geometry, a reference-counted keyboard
 * hook, art expansion and colour packing. Number and length services go through the sHostUi table,
 * whose entries check the host's suites and answer kSuiteNotFound when one is absent. Host strings
 * are held in OwnedString, so each is disposed of at the end of its scope unless released to a
 * caller. The hook, its user count and the cascade offset are file-wide state, so
 * InstallKeyboardHook and ReleaseKeyboardHook must be called in pairs.
 */
#include "ui/window_utilities.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/art_access.h"
#include "core/globals.h"
#include "core/live_art.h"
#include "suites/host_suites.h"
#include "platform/mfc/app.h"
#include "platform/win/machine.h"
#include "ui/host_ui.h"

namespace kaleidon {

int32_t modalDialogFlag = 0;
// Divisor in GetViewSizeInPanelUnits; at 1.0 a pixel counts as one panel unit.
double panelPixelScale = 1.0;
namespace {

// The services as the host's suites give them.
sdk::ErrorCode StringFormatsMissing() { return sdk::kSuiteNotFound; }
// Each entry tests its suite pointer on every call, so a suite missing at start-up answers
// kSuiteNotFound instead of failing.
const HostUiServices kSuiteHostUi{
    [] {
      // Stays null when there is no context, no window service, or the call fails, so callers get
      // a null window in all of these cases.
      win::Window window = nullptr;
      if (sContext == nullptr || sContext->getApplicationWindow == nullptr ||
          sContext->getApplicationWindow(&window) != sdk::kNoError)
        return win::Window{};
      return window;
    },
    [](double value, int32_t precision, sdk::HostStringHandle* text) {
      return sStringFormatUtils ? sStringFormatUtils->formatNumber(value, precision, text) : StringFormatsMissing();
    },
    [](double points, int32_t precision, sdk::HostStringHandle* text) {
      return sStringFormatUtils ? sStringFormatUtils->formatLength(points, precision, text) : StringFormatsMissing();
    },
    [](sdk::HostStringHandle text, double* value) {
      return sStringFormatUtils ? sStringFormatUtils->readNumber(text, value) : StringFormatsMissing();
    },
    [](sdk::HostStringHandle text, double* points) {
      return sStringFormatUtils ? sStringFormatUtils->readLength(text, points) : StringFormatsMissing();
    },
    [](sdk::HostStringHandle text, int32_t unit, double minimum, double maximum, double fallback, int32_t precision,
       sdk::HostStringHandle* result, double* value) {
      return sStringFormatUtils ? sStringFormatUtils->evaluateLength(text, unit, minimum, maximum, fallback, precision,
                                                                     result, value)
                                : StringFormatsMissing();
    },
};

}  // namespace

// Every number and length helper below goes through this pointer and tests it for null first.
const HostUiServices* sHostUi = &kSuiteHostUi;

namespace {

win::Hook keyboardHook = nullptr;
// Panels currently using the hook; it only grows when a hook handle exists.
int32_t keyboardHookUsers = 0;
// Added to both coordinates of the next default panel position.
int32_t cascadeOffset = 0;

// The hook procedure lives in this library: the hook must not outlive it.
struct HookRemovalAtUnload {
  // Runs during static destruction as the library unloads, whatever the user count is, so the hook
  // never calls into unloaded code.
  ~HookRemovalAtUnload() {
    if (keyboardHook) win::removeHook(keyboardHook);
  }
} gHookRemovalAtUnload;

constexpr size_t kNumberTextUnits = 128;

// A host string this code made or was given; disposed of at the end of its scope.
class OwnedString {
 public:
  OwnedString() = default;
  explicit OwnedString(sdk::HostStringHandle handle) : handle_(handle) {}
  ~OwnedString() {
    if (handle_) sUnicodeString->dispose(handle_);
  }
  OwnedString(const OwnedString&) = delete;
  OwnedString& operator=(const OwnedString&) = delete;
  // Lets a host call fill the handle; whatever it writes is disposed of with this object.
  sdk::HostStringHandle* out() { return &handle_; }
  sdk::HostStringHandle get() const { return handle_; }
  // Hands ownership to the caller, who must dispose of the string; this object then disposes of
  // nothing.
  sdk::HostStringHandle release() { return std::exchange(handle_, nullptr); }

 private:
  sdk::HostStringHandle handle_ = nullptr;
};

std::u16string Utf16Of(sdk::HostStringHandle text) {
  int32_t length = 0;
  sdk::check(sUnicodeString->utf16Length(text, &length));
  // One extra unit for the terminator the host writes; the resize below drops it.
  std::u16string units(static_cast<size_t>(length) + 1, u'\0');
  sdk::check(sUnicodeString->getUtf16(text, units.data(), length + 1));
  units.resize(static_cast<size_t>(length));
  return units;
}

std::string Utf8Of(sdk::HostStringHandle text) {
  int32_t length = 0;
  sdk::check(sUnicodeString->utf8Length(text, &length));
  std::string bytes(static_cast<size_t>(length) + 1, '\0');
  sdk::check(sUnicodeString->getUtf8(text, bytes.data(), length + 1));
  bytes.resize(static_cast<size_t>(length));
  return bytes;
}

// Sets a number text the host made; a failed formatting leaves what the host produced, or nothing.
void SetNumberText(mfc::CWnd* window, sdk::ErrorCode formatted, const OwnedString& text) {
  // Empty text when formatting failed or the host gave no string.
  std::u16string units = formatted == sdk::kNoError && text.get() ? Utf16Of(text.get()) : std::u16string();
  if (units.size() > kNumberTextUnits) units.resize(kNumberTextUnits);
  window->SetWindowText(units);
}

sdk::ErrorCode Missing() { return sdk::kSuiteNotFound; }

// Without globals the unit is 0, which ReadEditValueInUnits treats as reading plain points.
int16_t DocumentRulerUnit() { return gGlobals ? gGlobals->rulerUnits : 0; }

// The number a length shows as in the document's unit, at the precision shown.
sdk::ErrorCode InDocumentUnit(double points, int32_t precision, double* number) {
  OwnedString text;
  if (sdk::ErrorCode e = sHostUi->formatLength(points, precision, text.out())) return e;
  // Reading the formatted text back yields the number exactly as the field would show it, rounded
  // to `precision` decimals.
  return sHostUi->readNumber(text.get(), number);
}

// The length of a UTF-8 lead byte's form, 0 for a byte that is not a lead.
int32_t FormLength(unsigned char lead) {
  // A lead byte's high bits give its length, e.g. 0xE2 & 0xF0 == 0xE0 gives 3; ASCII and
  // continuation bytes (10xxxxxx) give 0.
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  if ((lead & 0xFC) == 0xF8) return 5;
  if ((lead & 0xFE) == 0xFC) return 6;
  return 0;
}

}  // namespace

// ---- text in controls --------------------------------------------------------------------------

void GetWindowTextUtf8(mfc::CWnd* window, char* buffer, std::size_t size) {
  // A zero size leaves the buffer untouched, not even a terminator is written.
  if (size == 0) return;
  std::u16string units = window->GetWindowText();
  OwnedString text;
  sdk::check(sUnicodeString->newFromUtf16(units.data(), static_cast<int32_t>(units.size()), text.out()));
  std::string bytes = Utf8Of(text.get());
  // Whole characters go from the end until the bytes and two zero bytes fit.
  while (!bytes.empty() && bytes.size() + 2 > size) {
    // Steps back over continuation bytes to the last character's lead byte. E.g. size 5 with bytes
    // 61 62 E2 82 AC: 5+2>5, the cut stops at index 2, leaving "ab", and 2+2 fits.
    size_t cut = bytes.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    bytes.resize(cut);
  }
  std::copy(bytes.begin(), bytes.end(), buffer);
  buffer[bytes.size()] = '\0';
}

void SetWindowTextUtf8(mfc::CWnd* window, const char* text) {
  OwnedString string;
  sdk::check(sUnicodeString->newFromUtf8(text ? text : "", string.out()));
  window->SetWindowText(Utf16Of(string.get()));
}

void SetWindowTextInt(mfc::CWnd* window, int32_t value) {
  std::string digits = std::to_string(value);
  // Digits and the minus sign are ASCII, so widening each byte gives valid UTF-16.
  window->SetWindowText(std::u16string(digits.begin(), digits.end()));
}

void SetWindowTextReal(mfc::CWnd* window, double value, int32_t precision) {
  OwnedString text;
  sdk::ErrorCode e = sHostUi ? sHostUi->formatNumber(value, precision, text.out()) : Missing();
  SetNumberText(window, e, text);
}

void SetEditTextRealUnits(mfc::CWnd* edit, double points, int32_t precision) {
  OwnedString text;
  sdk::ErrorCode e = sHostUi ? sHostUi->formatLength(points, precision, text.out()) : Missing();
  SetNumberText(edit, e, text);
}

int32_t HostUnitOfRulerUnit(int32_t rulerUnit) {
  static constexpr int32_t kRulerUnitMap[] = {2, 4, 1, 5, 3, 10, 8, 14, 15, 16, 12};
  // Codes 1..11 index the table at code-1; any other code, e.g. 12 or 0, gives 0.
  return rulerUnit >= 1 && rulerUnit <= 11 ? kRulerUnitMap[rulerUnit - 1] : 0;
}

sdk::ErrorCode ReadEditValueInUnits(sdk::HostStringHandle text, double min, double max, int32_t precision,
                                    sdk::HostStringHandle* outText, double* value) {
  *outText = nullptr;
  // outText is already null here, so the caller never disposes of anything on this early return.
  if (!sHostUi) return Missing();
  constexpr int32_t kPoints = 1;
  int32_t unit = HostUnitOfRulerUnit(DocumentRulerUnit());
  if (unit != 0) {
    double minShown = 0, maxShown = 0, currentShown = 0;
    // Range and current value are converted into the document unit at the shown precision, so the
    // host checks the typed text against the numbers the user sees.
    if (sdk::ErrorCode e = InDocumentUnit(min, precision, &minShown)) return e;
    if (sdk::ErrorCode e = InDocumentUnit(max, precision, &maxShown)) return e;
    if (sdk::ErrorCode e = InDocumentUnit(*value, precision, &currentShown)) return e;
    OwnedString shown;
    double number = 0;
    // The current value serves as the fallback, so a text that is no length shows the old value
    // again.
    sdk::ErrorCode e = sHostUi->evaluateLength(text, unit, minShown, maxShown, currentShown, precision, shown.out(), &number);
    *outText = shown.release();
    if (e != sdk::kNoError) return e;
    // The text shown now, read in points and held to the range in points.
    OwnedString scratch;
    // Reads the shown text back in points; on failure *value keeps its old value, but outText is
    // already set.
    e = sHostUi->evaluateLength(*outText, kPoints, min, max, min, precision, scratch.out(), &number);
    if (e == sdk::kNoError) *value = number;
    return e;
  }
  double points = 0;
  sdk::ErrorCode e = sHostUi->readLength(text, &points);
  // A text that is no length keeps the value, and the field shows it again.
  if (e == sdk::kNoError) *value = std::clamp(points, min, max);
  OwnedString shown;
  sdk::ErrorCode formatted = sHostUi->formatLength(*value, precision, shown.out());
  *outText = shown.release();
  // A reading error takes precedence over a formatting error.
  return e != sdk::kNoError ? e : formatted;
}

// ---- window geometry ---------------------------------------------------------------------------

void MoveWindowBy(mfc::CWnd* parent, mfc::CWnd* child, int32_t dy) {
  win::Rect rect{};
  child->GetWindowRect(&rect);
  // GetWindowRect answers screen coordinates; SetWindowPos places a child in its parent's client
  // coordinates.
  parent->ScreenToClient(&rect);
  child->SetWindowPos(nullptr, rect.left, rect.top + dy, 0, 0, win::position::NoSize | win::position::NoZOrder);
}

// The parent is not needed: width and height are the same in screen and client coordinates.
void ResizeWindowBy(mfc::CWnd*, mfc::CWnd* child, int32_t dx, int32_t dy) {
  win::Rect rect{};
  child->GetWindowRect(&rect);
  child->SetWindowPos(nullptr, 0, 0, rect.width() + dx, rect.height() + dy, win::position::NoMove | win::position::NoZOrder);
}

void GetViewSizeInPanelUnits(mfc::CWnd* view, double* width, double* height) {
  view->ShowWindow(win::Show::Show);
  win::Rect rect{};
  view->GetWindowRect(&rect);
  *width = std::round(rect.width() / panelPixelScale);
  *height = std::round(rect.height() / panelPixelScale);
}

win::Point NextCascadePosition() {
  // Offsets 0, 64, …, 320 give six positions; at 384 the cascade starts over.
  if (cascadeOffset > 320) cascadeOffset = 0;
  // Starts an eighth of the screen in, e.g. x = 240 on a 1920-pixel screen at offset 0.
  win::Point position{cascadeOffset + win::systemMetric(win::Metric::FullScreenWidth) / 8,
                      cascadeOffset + win::systemMetric(win::Metric::FullScreenHeight) / 8};
  cascadeOffset += 64;
  return position;
}

// ---- the keyboard hook -------------------------------------------------------------------------

int32_t InstallKeyboardHook() {
  // Every install clears the modal flag, so the keys go to the panels again.
  modalDialogFlag = 0;
  if (keyboardHookUsers == 0)
    keyboardHook = win::installHook(win::HookKind::GetMessage, KeyboardHookProc, mfc::AfxGetInstanceHandle(),
                                    win::currentThreadId());
  // A failed install leaves the count at 0, so the next call tries again.
  if (keyboardHook) ++keyboardHookUsers;
  return keyboardHookUsers;
}

void ReleaseKeyboardHook() {
  // Only the release that brings the count to 0 (or one made at 0) removes the hook.
  if (keyboardHookUsers > 0 && --keyboardHookUsers > 0) return;
  if (keyboardHook) win::removeHook(keyboardHook);
  keyboardHook = nullptr;
  keyboardHookUsers = 0;
}

int32_t KeyboardHookUsers() { return keyboardHookUsers; }

win::LResult KeyboardHookProc(int32_t code, win::WParam wp, win::LParam lp) {
  auto m = reinterpret_cast<win::Msg*>(lp);
  // Acts only on key-downs being removed from the queue, not on peeks, and only while no modal
  // dialog runs.
  if (modalDialogFlag == 0 && code >= win::kHookAction && wp == win::kHookRemoved && m->message == win::msg::KeyDown &&
      mfc::AfxGetApp()->PreTranslateMessage(m)) {
    // A consumed key becomes a null message, so the host's loop does not handle it a second time.
    m->message = win::msg::Null;
    m->wParam = 0;
    m->lParam = 0;
  }
  // Every message is passed on, so other hooks still see it.
  return win::callNextHook(keyboardHook, code, wp, lp);
}

// ---- text --------------------------------------------------------------------------------------

int32_t TrimIncompleteUtf8Tail(char* text) {
  auto n = static_cast<int32_t>(std::char_traits<char>::length(text));
  // Forms of 2 to 6 bytes in turn; a lead byte fewer than k bytes from the end is incomplete.
  for (int32_t k = 2; k <= 6; ++k)
    for (int32_t fromEnd = k - 1; fromEnd >= 1; --fromEnd) {
      int32_t at = n - fromEnd;
      // E.g. "a\xE2\x82" (n=3): for k=2, byte 0x82 is no lead; for k=3 the lead 0xE2 lies 2 bytes
      // from the end, so it is cut and 2 is answered. A complete "\xC3\xA9" matches no k and
      // answers 0.
      if (at >= 0 && FormLength(static_cast<unsigned char>(text[at])) == k) {
        text[at] = '\0';
        return fromEnd;
      }
    }
  return 0;
}

// ---- host art and colour ----------------------------------------------------------------------

sdk::ErrorCode ExpandArtTree(sdk::ArtHandle group) {
  constexpr int32_t kExpandFlags = sdk::kExpandPluginArt | sdk::kExpandText | sdk::kExpandSymbolInstances;
  // Where each enclosing group's walk goes on; no recursion, however deep the groups nest.
  std::vector<sdk::ArtHandle> resume;
  sdk::ArtHandle child = nullptr;
  if (const sdk::ErrorCode error = sArt->getArtFirstChild(group, &child)) return error;
  for (;;) {
    if (child == nullptr) {
      if (resume.empty()) return sdk::kNoError;
      // A null pushed for a group with no next sibling is popped and skipped the same way.
      child = resume.back();
      resume.pop_back();
      continue;
    }
    // The next art is read first: an expanded child is replaced and its handle goes.
    sdk::ArtHandle next = nullptr;
    if (const sdk::ErrorCode error = sArt->getArtSibling(child, &next)) return error;
    int16_t type = 0;
    if (const sdk::ErrorCode error = sArt->getArtType(child, &type)) return error;
    if (type == sdk::kArtGroup) {
      // The group's next sibling is saved so the walk continues there once the group's children
      // are done; the group itself is never expanded.
      resume.push_back(next);
      if (const sdk::ErrorCode error = sArt->getArtFirstChild(child, &child)) return error;
      continue;
    }
    const bool expands = type == sdk::kArtPlugin || type == sdk::kArtTextFrame || type == sdk::kArtSymbolInstance;
    // The expansion's result is ignored, and without the expand suite the art stays as it is.
    if (expands && sExpand != nullptr) sExpand->expand(child, kExpandFlags, 1);
    child = next;
  }
}

namespace {

// A colour space held for one conversion.
class HeldColorSpace {
 public:
  // sdk::check throws if the host cannot make the space, so a held space is never null after
  // construction.
  explicit HeldColorSpace(sdk::ColorSpaceFamily family) { sdk::check(sColorSpace->newColorSpace(family, &space_)); }
  ~HeldColorSpace() {
    if (space_ != nullptr) sColorSpace->releaseColorSpace(space_);
  }
  HeldColorSpace(const HeldColorSpace&) = delete;
  HeldColorSpace& operator=(const HeldColorSpace&) = delete;
  sdk::ColorSpaceHandle get() const { return space_; }

 private:
  sdk::ColorSpaceHandle space_ = nullptr;
};

// A channel in 0..1 as 0..255; a value that is no number counts as 0, so no channel spills into
// its neighbour.
uint32_t Channel(double value) {
  // Also catches NaN, because every comparison with NaN is false.
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  // E.g. 0.5 × 255 = 127.5, which rounds to 128.
  return static_cast<uint32_t>(std::lround(value * 255));
}

uint32_t PackRGB(double red, double green, double blue) {
  // Red lands in bits 16-23 and blue in bits 0-7.
  return Channel(red) << 16 | Channel(green) << 8 | Channel(blue);
}

}  // namespace

sdk::ErrorCode ColorToRGB(const sdk::Color& color, uint32_t* rgb) {
  // Both spaces are made for every kind of colour, even those that need no conversion.
  const HeldColorSpace cmyk(sdk::kColorSpaceCMYK);
  const HeldColorSpace screen(sdk::kColorSpaceRGB);
  switch (color.kind) {
    case sdk::kColorFour: {
      const float ink[4] = {static_cast<float>(color.c[0]), static_cast<float>(color.c[1]),
                            static_cast<float>(color.c[2]), static_cast<float>(color.c[3])};
      float light[3] = {};
      // On failure the function returns before writing, so *rgb keeps its earlier value.
      if (const sdk::ErrorCode error =
              sColorConversion->convertSamples(cmyk.get(), ink, screen.get(), light, sdk::kConvertForDisplay))
        return error;
      *rgb = PackRGB(light[0], light[1], light[2]);
      break;
    }
    case sdk::kColorThree:
      *rgb = PackRGB(color.c[0], color.c[1], color.c[2]);
      break;
    case sdk::kColorGray:
      *rgb = PackRGB(1 - color.c[0], 1 - color.c[0], 1 - color.c[0]);
      break;
    default:
      *rgb = 0xFFFFFF;
      break;
  }
  return sdk::kNoError;
}

sdk::PluginGroupHandle GetSelectedLiveObjectGroup(bool offerConversion) {
  sdk::PluginGroupHandle group = nullptr;
  try {
    const SelectedArt selection;
    for (int32_t i = 1; i < selection.count(); ++i) {
      if (ArtTypeOf(selection[i]) != sdk::kArtPlugin) continue;
      // Each live object found overwrites the group, so the last one found wins.
      group = PluginGroupOf(selection[i]);
      if (offerConversion) ConfirmConvertLegacyLiveArt(selection[i], group);
    }
  } catch (const sdk::HostError&) {
    // The walk stops at the first art the host cannot answer for; the group last read stands.
  }
  return group;
}

}  // namespace kaleidon
