/*
 * Converts lengths between host units and points through one table, writes numbers and lengths as
 * text, and reads length expressions with a recursive-descent reader. The table maps host unit
 * codes and ruler unit codes to points per unit and to the name shown and read. The host-string
 * calls at the end get their string table from the current HostApp. They take the unit from the
 * current document's ruler setting, which is looked up again on each call.
 */
#include "platform/host/ui/units.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"

namespace host::ui {

namespace {

// One row of the table: a host unit code, the ruler unit code for that unit, how many points one
// unit holds, and the name that follows a number.
struct UnitInfo {
  int32_t hostUnit;
  int32_t rulerUnit;
  double points;
  std::string_view name;
};

constexpr double kInch = 72.0;
constexpr double kMillimetre = kInch / 25.4;

// Lookups by host or ruler code return the first matching row. The centimetre row, for example,
// holds 10 * 72 / 25.4 ≈ 28.35 points.
constexpr std::array<UnitInfo, 11> kUnits{{
    {unit::Inch, 1, kInch, "in"},
    {unit::Centimetre, 2, 10 * kMillimetre, "cm"},
    {unit::Point, 3, 1.0, "pt"},
    {unit::Pica, 4, 12.0, "pc"},
    {unit::Millimetre, 5, kMillimetre, "mm"},
    {unit::Pixel, 6, 1.0, "px"},
    {unit::QuarterMillimetre, 7, kMillimetre / 4, "Q"},
    {unit::Foot, 8, 12 * kInch, "ft"},
    {unit::Yard, 9, 36 * kInch, "yd"},
    {unit::Metre, 10, 1000 * kMillimetre, "m"},
    {unit::Ha, 11, kMillimetre / 4, "H"},
}};

const UnitInfo* byHostUnit(int32_t hostUnit) {
  for (const UnitInfo& u : kUnits)
    if (u.hostUnit == hostUnit) return &u;
  return nullptr;
}

// This dereferences without a check, so the table must keep a row for unit::Point.
const UnitInfo& pointUnit() { return *byHostUnit(unit::Point); }

// The unit of lengths shown and read: the current document's, points without a document.
const UnitInfo& documentUnit() {
  const HostApp* app = HostApp::current();
  const doc::Document* document = app ? app->document() : nullptr;
  // A ruler code with no row maps to host unit 0, which has no row either, so such a document
  // reads and shows in points.
  const UnitInfo* u = document ? byHostUnit(hostUnitOfRulerUnit(document->rulerUnits())) : nullptr;
  return u ? *u : pointUnit();
}

// A recursive-descent reader of length expressions.
class Expression {
 public:
  Expression(std::string_view text, const UnitInfo& unit) : text_(text), unit_(unit) {}

  // The whole text must be used up: "2mm x" stops at "x" and gives nothing. So does a result that
  // is infinite or not a number.
  std::optional<double> value() {
    auto v = sum();
    skipBlanks();
    if (!v || at_ != text_.size() || !std::isfinite(*v)) return std::nullopt;
    return v;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  bool take(char c) {
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // The operators associate to the left: "10 - 2 - 3" is (10 - 2) - 3 = 5. A missing right operand
  // turns the whole sum into nothing.
  std::optional<double> sum() {
    auto v = product();
    while (v) {
      if (take('+')) {
        auto r = product();
        v = r ? std::optional(*v + *r) : std::nullopt;
      } else if (take('-')) {
        auto r = product();
        v = r ? std::optional(*v - *r) : std::nullopt;
      } else {
        break;
      }
    }
    return v;
  }
  std::optional<double> product() {
    auto v = factor();
    while (v) {
      if (take('*')) {
        auto r = factor();
        v = r ? std::optional(*v * *r) : std::nullopt;
      } else if (take('/')) {
        auto r = factor();
        // A zero divisor makes the expression fail instead of giving an infinity.
        v = r && *r != 0 ? std::optional(*v / *r) : std::nullopt;
      } else {
        break;
      }
    }
    return v;
  }
  std::optional<double> factor() {
    // Unary signs nest, so "--2" reads as 2 and "-(1+1)" as -2.
    if (take('-')) {
      auto v = factor();
      return v ? std::optional(-*v) : std::nullopt;
    }
    if (take('+')) return factor();
    if (take('(')) {
      auto v = sum();
      return v && take(')') ? v : std::nullopt;
    }
    return length();
  }
  // A number, in the evaluation unit unless a unit's name follows it.
  std::optional<double> length() {
    skipBlanks();
    double number = 0;
    // from_chars reads no leading blanks, which is why they are skipped first.
    auto [end, ec] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), number);
    if (ec != std::errc()) return std::nullopt;
    at_ = static_cast<size_t>(end - text_.data());
    skipBlanks();
    const UnitInfo* named = nullptr;
    // When several names match, the longest one wins, so "5mm" reads as millimetres and not as "m"
    // followed by "m".
    for (const UnitInfo& u : kUnits)
      if (text_.substr(at_, u.name.size()) == u.name && (!named || u.name.size() > named->name.size())) named = &u;
    // A name must not run on into letters ("mmx" is no unit).
    if (named) {
      size_t after = at_ + named->name.size();
      if (after < text_.size() && std::isalpha(static_cast<unsigned char>(text_[after]))) return std::nullopt;
      at_ = after;
      // The number is converted into the evaluation unit. For example, "1in" read in millimetres
      // gives 1 * 72 / 2.835 ≈ 25.4.
      return number * named->points / unit_.points;
    }
    return number;
  }

  std::string_view text_;
  const UnitInfo& unit_;
  size_t at_ = 0;
};

// Gives kBadParameter when there is no current app or no place for the handle.
sdk::ErrorCode makeString(const std::string& text, sdk::HostStringHandle* out) {
  HostApp* app = HostApp::current();
  if (!app || !out) return sdk::kBadParameter;
  *out = app->strings().make(text);
  return sdk::kNoError;
}

const std::string* textOf(sdk::HostStringHandle string) {
  HostApp* app = HostApp::current();
  return app ? app->strings().find(string) : nullptr;
}

}  // namespace

int32_t hostUnitOfRulerUnit(int32_t rulerUnit) {
  for (const UnitInfo& u : kUnits)
    if (u.rulerUnit == rulerUnit) return u.hostUnit;
  return 0;
}

// An unknown code counts as points, at 1.0.
double pointsPerUnit(int32_t hostUnit) {
  const UnitInfo* u = byHostUnit(hostUnit);
  return u ? u->points : 1.0;
}

std::string numberText(double value, int32_t precision) {
  // The precision is held to 0..10 digits after the point.
  precision = std::clamp(precision, 0, 10);
  char buffer[64];
  std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  // A number too long for a field in fixed notation shows its shortest exact text ("1e+300").
  if (written.ec != std::errc()) written = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
  // A value that rounds to zero shows no sign.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string lengthText(double valueInUnit, int32_t hostUnit, int32_t precision) {
  const UnitInfo* u = byHostUnit(hostUnit);
  // An unknown unit is shown with the name "pt".
  return numberText(valueInUnit, precision) + " " + std::string(u ? u->name : pointUnit().name);
}

std::optional<double> evaluateExpression(std::string_view text, int32_t hostUnit) {
  const UnitInfo* u = byHostUnit(hostUnit);
  return Expression(text, u ? *u : pointUnit()).value();
}

sdk::ErrorCode formatNumber(double value, int32_t precision, sdk::HostStringHandle* text) {
  return makeString(numberText(value, precision), text);
}

sdk::ErrorCode formatLength(double points, int32_t precision, sdk::HostStringHandle* text) {
  const UnitInfo& u = documentUnit();
  // The stored points are converted into the document unit. For example, 36 points in an inch
  // document at precision 2 give "0.50 in".
  return makeString(lengthText(points / u.points, u.hostUnit, precision), text);
}

sdk::ErrorCode readNumber(sdk::HostStringHandle text, double* value) {
  const std::string* t = textOf(text);
  if (!t || !value) return sdk::kBadParameter;
  // Text that is empty or only blanks is rejected. Text after the number is not checked, so
  // "12abc" reads as 12.
  size_t start = t->find_first_not_of(" \t");
  if (start == std::string::npos) return sdk::kBadParameter;
  auto [end, ec] = std::from_chars(t->data() + start, t->data() + t->size(), *value);
  return ec == std::errc() ? sdk::kNoError : sdk::kBadParameter;
}

sdk::ErrorCode readLength(sdk::HostStringHandle text, double* points) {
  const std::string* t = textOf(text);
  if (!t || !points) return sdk::kBadParameter;
  const UnitInfo& u = documentUnit();
  auto value = Expression(*t, u).value();
  if (!value) return sdk::kBadParameter;
  *points = *value * u.points;
  return sdk::kNoError;
}

sdk::ErrorCode evaluateLength(sdk::HostStringHandle text, int32_t hostUnit, double minimum, double maximum,
                              double fallback, int32_t precision, sdk::HostStringHandle* result, double* value) {
  const std::string* t = textOf(text);
  // An unknown unit is rejected before anything is evaluated.
  if (!t || !value || !byHostUnit(hostUnit)) return sdk::kBadParameter;
  auto evaluated = evaluateExpression(*t, hostUnit);
  // Only an evaluated value is clamped; the fallback is used as it stands. For example, "150" with
  // a range of 0..100 gives 100.
  double number = evaluated ? std::clamp(*evaluated, minimum, maximum) : fallback;
  *value = number;
  sdk::ErrorCode made = makeString(lengthText(number, hostUnit, precision), result);
  // On failure the fallback and its text are still written, but kBadParameter is returned.
  return evaluated ? made : sdk::kBadParameter;
}

}  // namespace host::ui
