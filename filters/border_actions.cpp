#include "filters/border_actions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "core/host_call.h"
#include "suites/host_suites.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "presets/records/border.h"

namespace kaleidon {

using sdk::Real;

namespace {

constexpr char kActionName[] = "KdN4_Border_Action";
constexpr int32_t kNoDialog = 0;
constexpr int32_t kGivenStepCount = 3;
constexpr int32_t kReplayedAutomaticStepCount = 3;
constexpr int32_t kMaxStepCount = 32767;

constexpr uint32_t Key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }

constexpr std::array<const char*, 2> kStyleNames = {"外側", "内側"};
constexpr std::array<const char*, 3> kAutomaticStepTexts = {"自動（高密度）", "自動（中密度）", "自動（低密度）"};

BorderPGParams& Block() { return *PGParamsAs<BorderPGParams>(kPGBorder); }

Real Percent(Real fraction) { return fraction * 100; }
Real Degrees(Real radians) { return sRealMath->radiansToDegrees(radians); }

// A parameter value given back to the host when it goes.
class RecordedValue {
 public:
  RecordedValue() { sdk::check(sActionManager->newActionParamValue(&value_)); }
  ~RecordedValue() { sActionManager->disposeActionParamValue(value_); }
  RecordedValue(const RecordedValue&) = delete;
  RecordedValue& operator=(const RecordedValue&) = delete;

  void boolean(const char (&key)[5], int32_t flag) { sdk::check(sActionManager->setBoolean(value_, Key(key), flag != 0)); }
  void enumerated(const char (&key)[5], const char* name, int32_t number) {
    sdk::check(sActionManager->setEnumerated(value_, Key(key), name, number));
  }
  void real(const char (&key)[5], uint32_t unit, Real number) {
    sdk::check(sActionManager->setUnitReal(value_, Key(key), unit, number));
  }
  void text(const char (&key)[5], const std::string& text) {
    sdk::check(sActionManager->setString(value_, Key(key), text.c_str()));
  }
  void record() { sdk::check(sActionManager->recordActionEvent(kActionName, kNoDialog, value_)); }

 private:
  sdk::ActionParamsHandle value_ = nullptr;
};

std::string StepText(const BorderPGParams& b) {
  if (b.stepMode == kGivenStepCount) return std::to_string(b.stepCount);
  return kAutomaticStepTexts[static_cast<std::size_t>(std::clamp(b.stepMode, 0, 2))];
}

void Record(const BorderPGParams& b) {
  RecordedValue value;
  value.enumerated("styl", kStyleNames[b.style != 0 ? 1 : 0], b.style);
  if (b.style != 0) value.boolean("uCpF", b.uniteOverlaps);
  value.boolean("atSS", b.autoStrokeStyle);
  value.real("brgt", sdk::kUnitPercent, Percent(b.gradationCurve));
  value.boolean("brtR", b.reverseGradation);
  value.enumerated("stSy", "", b.stepMode);
  value.text("step", StepText(b));
  value.real("ofst", sdk::kUnitPercent, Percent(b.offsetAmount));
  value.real("angl", sdk::kUnitAngle, Degrees(b.offsetAngle));
  value.boolean("shdF", b.shadowOn);
  if (b.shadowOn != 0) {
    value.real("shdw", sdk::kUnitPercent, Percent(b.shadowDensity));
    value.real("shOf", sdk::kUnitPixels, b.shadowOffset);
    value.real("shAg", sdk::kUnitAngle, Degrees(b.lightAngle));
  }
  value.record();
}

// The readers of a played value; each throws the host's error.
class PlayedValue {
 public:
  explicit PlayedValue(sdk::ActionParamsHandle value) : value_(value) {}

  int32_t enumerated(const char (&key)[5]) const {
    int32_t number = 0;
    sdk::check(sActionManager->getEnumerated(value_, Key(key), nullptr, &number));
    return number;
  }
  int32_t boolean(const char (&key)[5]) const {
    bool flag = false;
    sdk::check(sActionManager->getBoolean(value_, Key(key), &flag));
    return flag ? 1 : 0;
  }
  // A boolean that may be missing.
  int32_t boolean(const char (&key)[5], int32_t missing) const {
    bool flag = false;
    return sActionManager->getBoolean(value_, Key(key), &flag) == sdk::kNoError ? (flag ? 1 : 0) : missing;
  }
  Real real(const char (&key)[5]) const {
    Real number = 0;
    sdk::check(sActionManager->getReal(value_, Key(key), &number));
    return number;
  }
  std::string text(const char (&key)[5]) const {
    sdk::HostStringHandle string = nullptr;
    sdk::check(sActionManager->getString(value_, Key(key), &string));
    std::array<char, 256> buffer{};
    const sdk::ErrorCode error = sUnicodeString->getUtf8(string, buffer.data(), static_cast<int32_t>(buffer.size()));
    sUnicodeString->dispose(string);
    sdk::check(error);
    return buffer.data();
  }
  sdk::ActionParamsHandle handle() const { return value_; }

 private:
  sdk::ActionParamsHandle value_;
};

// The leading whole number of the text, as "%d" reads it.
int32_t ParseStepCount(const std::string& text) {
  const char* first = text.c_str();
  while (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' || *first == '\f' || *first == '\v')
    ++first;
  if (*first == '+') ++first;
  long long number = 0;
  const auto [end, error] = std::from_chars(first, text.c_str() + text.size(), number);
  if (error != std::errc{} || end == first) throw sdk::HostError(sdk::kBadParameter);
  return static_cast<int32_t>(std::clamp<long long>(number, 1, kMaxStepCount));
}

void Play(const PlayedValue& value, BorderPGParams& b) {
  b.style = value.enumerated("styl");
  if (b.style != 0) b.uniteOverlaps = value.boolean("uCpF", 0);
  b.autoStrokeStyle = value.boolean("atSS", 1);
  b.gradationCurve = value.real("brgt") / 100;
  b.reverseGradation = value.boolean("brtR");
  int32_t stepMode = 0;
  if (sActionManager->getEnumerated(value.handle(), Key("stSy"), nullptr, &stepMode) == sdk::kNoError)
    b.stepMode = stepMode;
  b.stepCount = b.stepMode == kGivenStepCount ? ParseStepCount(value.text("step")) : kReplayedAutomaticStepCount;
  b.offsetAmount = value.real("ofst") / 100;
  b.offsetAngle = sRealMath->degreesToRadians(value.real("angl"));
  b.shadowOn = value.boolean("shdF");
  if (b.shadowOn != 0) {
    b.shadowDensity = value.real("shdw") / 100;
    b.shadowOffset = value.real("shOf");
    b.lightAngle = sRealMath->degreesToRadians(value.real("shAg"));
  }
}

}  // namespace

sdk::ErrorCode BorderRecordAction() {
  if (sActionManager == nullptr) return sdk::kNoError;
  return FirstHostError([] {
    bool recording = false;
    sdk::check(sActionManager->inRecordMode(&recording));
    if (recording) Record(Block());
  });
}

sdk::ErrorCode BorderPlayAction(sdk::ActionParamsHandle parameters) {
  if (const sdk::ErrorCode error = FirstHostError([&] { Play(PlayedValue(parameters), Block()); })) return error;
  const PGFilter& border = *FindPGFilter(kPGBorder);
  ReleaseOrExpandLiveArt(border, LiveArtEnd::kRelease);
  MakeLiveArtFromSelection(border);
  return sdk::kNoError;
}

}  // namespace kaleidon
