#include "ui/view_controller.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/host_string.h"
#include "suites/host_suites.h"
#include "ui/host_ui.h"
#include "ui/typed_number.h"
#include "ui/ui_resources.h"
#include "ui/window_utilities.h"

namespace kaleidon {

namespace {

constexpr std::size_t kNumberTextSize = 128;

// A host string handed over by the host; disposed of at the end of its scope.
class ReceivedString {
 public:
  ReceivedString() = default;
  ~ReceivedString() {
    if (handle_ != nullptr) sUnicodeString->dispose(handle_);
  }
  ReceivedString(const ReceivedString&) = delete;
  ReceivedString& operator=(const ReceivedString&) = delete;
  sdk::HostStringHandle* out() { return &handle_; }
  bool Received() const { return handle_ != nullptr; }
  // Its UTF-8 text; throws sdk::HostError when the host cannot give it.
  std::string Text() const {
    int32_t length = 0;
    sdk::check(sUnicodeString->utf8Length(handle_, &length));
    std::string bytes(static_cast<std::size_t>(length) + 1, '\0');
    sdk::check(sUnicodeString->getUtf8(handle_, bytes.data(), length + 1));
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
  }

 private:
  sdk::HostStringHandle handle_ = nullptr;
};

// The text a length shows as in the document's ruler unit; empty when the host cannot make it.
std::string LengthText(double points, int32_t precision) {
  ReceivedString text;
  if (sHostUi == nullptr || sHostUi->formatLength(points, precision, text.out()) != sdk::kNoError) return {};
  return text.Text();
}

}  // namespace

void EndDialogWithOk(mfc::CDialog& dialog) { dialog.EndDialog(win::kIdOk); }

void EndDialogWithCancel(mfc::CDialog& dialog) { dialog.EndDialog(win::kIdCancel); }

KALEIDON4ViewController::KALEIDON4ViewController(int32_t templateId, mfc::CWnd* parent)
    : mfc::CDialogEx(templateId, parent) {
  EnsureDialogTemplates();
}

KALEIDON4ViewController::~KALEIDON4ViewController() = default;

void KALEIDON4ViewController::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::CDialogEx::DoDataExchange(dx);
  mfc::DDX_Control(dx, kHelpButtonId, m_helpButton);
}

bool KALEIDON4ViewController::PreTranslateMessage(win::Msg* m) {
  if (m->message == win::msg::KeyDown && m->wParam == win::key::Enter) {
    // Enter never presses a button of a panel: the field loses the focus (and checks its value)
    // and typing goes back to the document.
    if (win::isWindow(m_applicationWindow)) win::setFocus(m_applicationWindow);
    return true;
  }
  if (m->message == win::msg::KeyDown && m->wParam == win::key::Escape) return true;
  return mfc::CDialogEx::PreTranslateMessage(m);
}

bool KALEIDON4ViewController::OnInitDialog() {
  if (!mfc::CDialogEx::OnInitDialog()) return false;
  std::setlocale(LC_ALL, "jpn");
  if (sHostUi && sHostUi->applicationWindow) m_applicationWindow = sHostUi->applicationWindow();
  return true;
}

void KALEIDON4ViewController::OnCancel() { EndDialogWithCancel(*this); }

bool ReadLength(mfc::CWnd& edit, double min, double max, int32_t precision, double* points) {
  char typed[kNumberTextSize];
  GetWindowTextUtf8(&edit, typed, sizeof typed);
  // Left as shown, a length in range stays exact; one out of range is still held to it.
  if (*points >= min && *points <= max) {
    const std::string shown = LengthText(*points, precision);
    if (!shown.empty() && shown == typed) return false;
  }
  const HostString text(typed);
  ReceivedString formatted;
  double value = *points;
  const sdk::ErrorCode read = ReadEditValueInUnits(text.handle(), min, max, precision, formatted.out(), &value);
  if (formatted.Received()) SetWindowTextUtf8(&edit, formatted.Text().c_str());
  if (read != sdk::kNoError) return false;
  *points = value;
  return true;
}

void StepLength(mfc::CWnd& edit, double amount, int32_t precision, bool wholePart) {
  char typed[kNumberTextSize];
  GetWindowTextUtf8(&edit, typed, sizeof typed);
  const LeadingReal number = ReadLeadingReal(typed);
  // The number and the blanks before it are ASCII: as many UTF-16 units as bytes.
  const std::u16string rest = number.length == 0 ? std::u16string() : edit.GetWindowText().substr(number.length);
  SetWindowTextReal(&edit, (wholePart ? std::trunc(number.value) : number.value) + amount, precision);
  if (!rest.empty()) edit.SetWindowText(edit.GetWindowText() + rest);
}

void ScrollSlider(mfc::CSliderCtrl& slider, uint32_t code, uint32_t position) {
  constexpr int32_t kScrollPageLeft = 2, kScrollPageRight = 3, kScrollThumbPosition = 4, kScrollThumbTrack = 5;
  const auto scrollCode = static_cast<int32_t>(code);
  if (scrollCode == kScrollPageLeft) {
    slider.SetPos(std::max(slider.GetRangeMin(), slider.GetPos() - slider.GetPageSize()));
  } else if (scrollCode == kScrollPageRight) {
    slider.SetPos(std::min(slider.GetPos() + slider.GetPageSize(), slider.GetRangeMax()));
  } else if (scrollCode == kScrollThumbPosition || scrollCode == kScrollThumbTrack) {
    // The position travels as 16 bits; a dial's range reaches below zero.
    slider.SetPos(static_cast<int16_t>(position));
  }
}

BEGIN_MESSAGE_MAP(KALEIDON4ViewController, mfc::CDialogEx)
END_MESSAGE_MAP()

}  // namespace kaleidon
