#include "presets/records/generation.h"

#include <algorithm>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

using R = GenerationPGParams;
constexpr RecordKey kKeys[] = {
    KALEIDON_KEY(R, "A", RecordInt, count).Whole(2, 32767).Default(20).Action("cpyN", "数量: ").Control(1673, 1, 0),
    // Every unit but relative feeds in points.
    KALEIDON_KEY(R, "B", RecordInt, feedUnit).OneOfOrOther(kRelativeFeed, kAbsoluteFeed).OtherReadsAs(kAbsoluteFeed)
        .Default(kRelativeFeed).Action("mvSt", "", sdk::kActionInteger).Control(1672),
    // A fraction of the source's width or points, by the unit; the panel keeps each in its range.
    KALEIDON_KEY(R, "C", RecordReal, feed).Default(1.0).Action("move", "送り量: "),
    KALEIDON_KEY(R, "D", RecordReal, rate).Percent(-20000, 20000).Default(0.9)
        .Action("sizR", "変化率: ").Control(1679, 1, 3),
    KALEIDON_KEY(R, "E", RecordReal, direction).Degrees(-180, 180).Default(0)
        .Action("angl", "方向: ").Control(1682, 1, 3),
    KALEIDON_KEY(R, "F", RecordReal, directionChange).Degrees(-36000, 36000).Default(Radians(15))
        .Action("rotR", "方向変化量: ")
        .Control(1684, 1, 3),
    // Every stacking but 0 puts each new copy beneath.
    KALEIDON_KEY(R, "G", RecordInt, stacking).OneOfOrOther(0, 1).Default(0).Action("styl", "重ね方: ").Control(1686),
};

}  // namespace

std::span<const RecordKey> GenerationParamKeys() { return kKeys; }

void SetDefaultGenerationParams(R& b) { SetRecordDefaults(b.header, kKeys); }

void WriteGenerationParams(std::string& text, const R& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kKeys);
}

void KeepGenerationFeedInRange(R& b) {
  if (b.feedUnit == kRelativeFeed) b.feed = std::clamp(b.feed, -kMaxRelativeFeed, kMaxRelativeFeed);
}

void ReadGenerationParams(std::string_view text, R& b, PresetIndex index) {
  ReadRecordKeys(text, b.header, kKeys);
  // "Default Setting" always starts from the feed that suits its unit.
  if (index == kDefaultSetting) b.feed = b.feedUnit != 0 ? 30.0 : 1.0;
}

}  // namespace kaleidon
