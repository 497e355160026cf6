#include "presets/records/tools.h"

#include <span>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

constexpr double kDefaultTraceSteps = 4.0;
// The trace buffer holds an entry for each step and one more.
constexpr double kMaxTraceSteps = 4000;
// The twirl maps take a whole number of cycles from 1 to 4000.
constexpr double kMaxTwirlCycles = 4000;

constexpr RecordKey kWarpKeys[] = {
    KALEIDON_KEY(WarpToolParams, "A", RecordShort, style).OneOf(0, 21),
    KALEIDON_KEY(WarpToolParams, "B", RecordReal, marginRatio),
    KALEIDON_KEY(WarpToolParams, "C", RecordBool, perspective).Missing(1),
    KALEIDON_KEY(WarpToolParams, "D", RecordBool, traceOn),
    KALEIDON_KEY(WarpToolParams, "E", RecordShort, traceMode).OneOf(0, 6),
    KALEIDON_KEY(WarpToolParams, "F", RecordReal, traceInterval),
    KALEIDON_KEY(WarpToolParams, "G", RecordReal, traceSteps).Guard(1, kMaxTraceSteps),
};

constexpr RecordKey kWaveKeys[] = {
    KALEIDON_KEY(WaveToolParams, "A", RecordShort, style).OneOf(0, 4),
    KALEIDON_KEY(WaveToolParams, "B", RecordReal, cycles),
    KALEIDON_KEY(WaveToolParams, "C", RecordBool, traceOn),
    KALEIDON_KEY(WaveToolParams, "D", RecordShort, traceMode).OneOf(0, 7),
    KALEIDON_KEY(WaveToolParams, "E", RecordReal, traceInterval),
    KALEIDON_KEY(WaveToolParams, "F", RecordReal, traceSteps).Guard(1, kMaxTraceSteps),
};

constexpr RecordKey kLensKeys[] = {
    KALEIDON_KEY(LensToolParams, "A", RecordShort, lensType).OneOf(0, 3),
    KALEIDON_KEY(LensToolParams, "B", RecordReal, thickness),
    KALEIDON_KEY(LensToolParams, "C", RecordReal, magnification),
    KALEIDON_KEY(LensToolParams, "D", RecordReal, twirlAngle),
    KALEIDON_KEY(LensToolParams, "E", RecordShort, twirlCycle).Guard(1, kMaxTwirlCycles),
    KALEIDON_KEY(LensToolParams, "F", RecordPoint, minSize),
    KALEIDON_KEY(LensToolParams, "G", RecordBool, perGroup),
    KALEIDON_KEY(LensToolParams, "H", RecordPoint, areaSize),
    KALEIDON_KEY(LensToolParams, "I", RecordBool, traceOn),
    KALEIDON_KEY(LensToolParams, "J", RecordShort, traceMode).OneOf(0, 6),
    KALEIDON_KEY(LensToolParams, "K", RecordReal, traceInterval),
    KALEIDON_KEY(LensToolParams, "L", RecordReal, traceSteps).Guard(1, kMaxTraceSteps),
};

constexpr RecordKey kCraftKeys[] = {
    KALEIDON_KEY(CraftToolParams, "A", RecordShort, mode).OneOf(0, 3),
    KALEIDON_KEY(CraftToolParams, "B", RecordShort, resistance).OneOf(0, 4),
    KALEIDON_KEY(CraftToolParams, "C", RecordReal, areaRadius),
    KALEIDON_KEY(CraftToolParams, "D", RecordBool, traceOn),
    KALEIDON_KEY(CraftToolParams, "E", RecordShort, traceMode).OneOf(0, 6),
    KALEIDON_KEY(CraftToolParams, "F", RecordReal, traceInterval),
    KALEIDON_KEY(CraftToolParams, "G", RecordReal, traceAngle),
    KALEIDON_KEY(CraftToolParams, "H", RecordReal, traceSteps).Guard(1, kMaxTraceSteps),
};

constexpr RecordKey kRoughKeys[] = {
    KALEIDON_KEY(RoughToolParams, "A", RecordShort, lineMode).OneOf(0, 1),
    KALEIDON_KEY(RoughToolParams, "B", RecordReal, areaRadius),
    KALEIDON_KEY(RoughToolParams, "D", RecordBool, traceOn),
    KALEIDON_KEY(RoughToolParams, "E", RecordShort, traceMode).OneOf(0, 5),
    KALEIDON_KEY(RoughToolParams, "F", RecordReal, traceSteps).Guard(1, kMaxTraceSteps),
    KALEIDON_KEY(RoughToolParams, "G", RecordBool, changeRandomSequence),
};

constexpr RecordKey kBroomKeys[] = {
    KALEIDON_KEY(BroomToolParams, "A", RecordShort, mode).OneOf(0, 3),
    KALEIDON_KEY(BroomToolParams, "B", RecordShort, resistance).OneOf(0, 4),
    KALEIDON_KEY(BroomToolParams, "C", RecordReal, areaRadius),
    KALEIDON_KEY(BroomToolParams, "D", RecordBool, perGroup),
    KALEIDON_KEY(BroomToolParams, "E", RecordBool, traceOn),
    KALEIDON_KEY(BroomToolParams, "F", RecordShort, traceMode).OneOf(0, 6),
    KALEIDON_KEY(BroomToolParams, "G", RecordReal, traceInterval),
    KALEIDON_KEY(BroomToolParams, "H", RecordReal, traceAngle),
    KALEIDON_KEY(BroomToolParams, "I", RecordReal, traceSteps).Guard(1, kMaxTraceSteps),
};

// Whether "Default Setting" keeps the tool's style or mode (its key "A", the first of the table).
enum class DefaultsKeepStyle : bool { kNo, kYes };

// The reading every tool shares: "Default Setting" may skip "A" and always resets the trace steps.
template <class R>
void ReadToolRecord(std::string_view text, R& b, PresetIndex index, std::span<const RecordKey> keys,
                    DefaultsKeepStyle keepStyle) {
  const bool defaults = index == kDefaultSetting;
  ReadRecordKeys(text, b.header, keys.subspan(defaults && keepStyle == DefaultsKeepStyle::kYes ? 1 : 0));
  if (defaults) b.traceSteps = kDefaultTraceSteps;
}

// The brushes trace nothing step by step while they sweep.
template <class R>
void SweepTracesFollow(R& b) {
  if (b.mode == 1) b.traceMode = 0;
}

}  // namespace

void SetDefaultWarpToolParams(WarpToolParams& b) {
  b.style = 0;
  b.marginRatio = 0.05;
  b.perspective = 1;
  b.traceOn = 0;
  b.traceMode = 1;
  b.traceInterval = 10;
  b.traceSteps = kDefaultTraceSteps;
}

void SetDefaultWaveToolParams(WaveToolParams& b) {
  b.style = 0;
  b.cycles = 1;
  b.traceOn = 0;
  b.traceMode = 1;
  b.traceInterval = 10;
  b.traceSteps = kDefaultTraceSteps;
}

void SetDefaultLensToolParams(LensToolParams& b) {
  b.lensType = 0;
  b.thickness = 1;
  b.magnification = 2;
  b.twirlAngle = Radians(180);
  b.twirlCycle = 1;
  b.minSize = {0.1, 0.1};
  b.perGroup = 1;
  b.areaSize = {100, 100};
  b.traceOn = 0;
  b.traceMode = 1;
  b.traceInterval = 10;
  b.traceSteps = kDefaultTraceSteps;
}

void SetDefaultCraftToolParams(CraftToolParams& b) {
  b.mode = 0;
  b.resistance = 2;
  b.areaRadius = 100;
  b.traceOn = 0;
  b.traceMode = 1;
  b.traceInterval = 10;
  b.traceAngle = Radians(30);
  b.traceSteps = kDefaultTraceSteps;
}

void SetDefaultRoughToolParams(RoughToolParams& b) {
  b.lineMode = 0;
  b.areaRadius = 100;
  b.traceOn = 0;
  b.traceMode = 0;
  b.traceSteps = kDefaultTraceSteps;
  b.changeRandomSequence = 0;
}

void SetDefaultBroomToolParams(BroomToolParams& b) {
  b.mode = 0;
  b.resistance = 2;
  b.areaRadius = 100;
  b.perGroup = 1;
  b.traceOn = 0;
  b.traceMode = 1;
  b.traceInterval = 10;
  b.traceAngle = Radians(30);
  b.traceSteps = kDefaultTraceSteps;
}

void WriteWarpToolParams(std::string& text, const WarpToolParams& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kWarpKeys);
}
void WriteWaveToolParams(std::string& text, const WaveToolParams& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kWaveKeys);
}
void WriteLensToolParams(std::string& text, const LensToolParams& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kLensKeys);
}
void WriteCraftToolParams(std::string& text, const CraftToolParams& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kCraftKeys);
}
void WriteRoughToolParams(std::string& text, const RoughToolParams& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kRoughKeys);
}
void WriteBroomToolParams(std::string& text, const BroomToolParams& b, bool withName) {
  WriteRecordKeys(text, b.header, withName, kBroomKeys);
}

void ReadWarpToolParams(std::string_view text, WarpToolParams& b, PresetIndex index) {
  ReadToolRecord(text, b, index, kWarpKeys, DefaultsKeepStyle::kYes);
  if (index == kDefaultSetting) b.perspective = 1;
}

void ReadWaveToolParams(std::string_view text, WaveToolParams& b, PresetIndex index) {
  ReadToolRecord(text, b, index, kWaveKeys, DefaultsKeepStyle::kYes);
}

void ReadLensToolParams(std::string_view text, LensToolParams& b, PresetIndex index) {
  ReadToolRecord(text, b, index, kLensKeys, DefaultsKeepStyle::kYes);
}

void ReadCraftToolParams(std::string_view text, CraftToolParams& b, PresetIndex index) {
  ReadToolRecord(text, b, index, kCraftKeys, DefaultsKeepStyle::kYes);
  SweepTracesFollow(b);
}

void ReadRoughToolParams(std::string_view text, RoughToolParams& b, PresetIndex index) {
  ReadToolRecord(text, b, index, kRoughKeys, DefaultsKeepStyle::kNo);
}

void ReadBroomToolParams(std::string_view text, BroomToolParams& b, PresetIndex index) {
  ReadToolRecord(text, b, index, kBroomKeys, DefaultsKeepStyle::kNo);
  SweepTracesFollow(b);
}

}  // namespace kaleidon
