/*
 * Holds the option records of six tools (warp, wave, lens, craft, rough and broom) as key tables,
 * with functions that default, write and read each block through the generic record routines.
 * Defaulting and writing map straight onto a table. Reading goes through ReadToolRecord, which on
 * "Default Setting" may skip the first key so the current style or mode survives, and which then
 * resets traceSteps to 4. Warp also forces perspective on for default settings, and craft and
 * broom set traceMode to 0 after any read that leaves their mode at 1.
 */
#include "presets/records/tools.h"

#include <span>

#include "presets/record_table.h"

namespace kaleidon {
namespace {

// Also the Default of the trace-steps key in all six tables, so a fresh block and a "Default
// Setting" read agree on 4.
constexpr double kDefaultTraceSteps = 4.0;
// The twirl maps take a whole number of cycles from 1 to 4000.
constexpr double kMaxTwirlCycles = 4000;
// The wave key holds its cycles as a real number from this bound up to 4000, not as a whole
// number.
constexpr double kMinCycles = 0.1;
// The largest lens the lens tool draws, in points.
constexpr double kMaxLensSize = 16383;

// The controls are those of the tools' option views (dialogs 101, 649, 650, 651, 652 and 653); a
// choice of buttons has its first button.
constexpr RecordKey kWarpKeys[] = {
    KALEIDON_KEY(WarpToolParams, "A", RecordShort, style).OneOf(0, 21).Default(0),
    KALEIDON_KEY(WarpToolParams, "B", RecordReal, marginRatio).Percent(0, 4000).Default(0.05).Control(1307, 1, 3),
    KALEIDON_KEY(WarpToolParams, "C", RecordBool, perspective).Missing(1).Default(1).Control(1304),
    KALEIDON_KEY(WarpToolParams, "D", RecordBool, traceOn).Default(0).Control(1305),
    KALEIDON_KEY(WarpToolParams, "E", RecordShort, traceMode).OneOf(0, 6).Default(1).Control(1306),
    KALEIDON_KEY(WarpToolParams, "F", RecordReal, traceInterval).Points(1, 4000).Default(10).Control(1308, 1, 4),
    KALEIDON_KEY(WarpToolParams, "G", RecordReal, traceSteps).Whole(1, kMaxTraceSteps).Guard(1, kMaxTraceSteps)
        .Default(kDefaultTraceSteps).Control(1309, 1, 0),
};

// Its traceMode runs 0..7, one choice more than warp, lens, craft and broom, and, as in warp and
// lens, its "A" has no control.
constexpr RecordKey kWaveKeys[] = {
    KALEIDON_KEY(WaveToolParams, "A", RecordShort, style).OneOf(0, 4).Default(0),
    // The wave's period is its extent divided by the cycles.
    KALEIDON_KEY(WaveToolParams, "B", RecordReal, cycles).Clamp(kMinCycles, 4000).Guard(kMinCycles, 4000).Default(1)
        .Control(1322, 1, 3),
    KALEIDON_KEY(WaveToolParams, "C", RecordBool, traceOn).Default(0).Control(1320),
    KALEIDON_KEY(WaveToolParams, "D", RecordShort, traceMode).OneOf(0, 7).Default(1).Control(1321),
    KALEIDON_KEY(WaveToolParams, "E", RecordReal, traceInterval).Points(1, 4000).Default(10).Control(1323, 1, 4),
    KALEIDON_KEY(WaveToolParams, "F", RecordReal, traceSteps).Whole(1, kMaxTraceSteps).Guard(1, kMaxTraceSteps)
        .Default(kDefaultTraceSteps).Control(1324, 1, 0),
};

// minSize and areaSize are pairs, each tied to two controls; areaSize is capped at kMaxLensSize
// points, and twirlCycle is guarded to whole cycles from 1 to kMaxTwirlCycles.
constexpr RecordKey kLensKeys[] = {
    KALEIDON_KEY(LensToolParams, "A", RecordShort, lensType).OneOf(0, 3).Default(0),
    KALEIDON_KEY(LensToolParams, "B", RecordReal, thickness).Percent(-100, 100).Default(1).Control(1071, 1, 3),
    KALEIDON_KEY(LensToolParams, "C", RecordReal, magnification).Percent(100, 20000).Default(2).Control(1072, 1, 3),
    KALEIDON_KEY(LensToolParams, "D", RecordReal, twirlAngle).Degrees(-36000, 36000).Default(Radians(180))
        .Control(1077, 1, 3),
    KALEIDON_KEY(LensToolParams, "E", RecordShort, twirlCycle).Whole(1, kMaxTwirlCycles).Guard(1, kMaxTwirlCycles)
        .Default(1).Control(1078, 1, 0),
    KALEIDON_KEY(LensToolParams, "F", RecordPoint, minSize).Percent(0, 100).Default(0.1).Controls(1073, 1074, 1, 3),
    KALEIDON_KEY(LensToolParams, "G", RecordBool, perGroup).Default(1).Control(1066),
    KALEIDON_KEY(LensToolParams, "H", RecordPoint, areaSize).Points(1, kMaxLensSize).Default(100)
        .Controls(1069, 1070, 1, 4),
    KALEIDON_KEY(LensToolParams, "I", RecordBool, traceOn).Default(0).Control(1067),
    KALEIDON_KEY(LensToolParams, "J", RecordShort, traceMode).OneOf(0, 6).Default(1).Control(1068),
    KALEIDON_KEY(LensToolParams, "K", RecordReal, traceInterval).Points(1, 4000).Default(10).Control(1075, 1, 4),
    KALEIDON_KEY(LensToolParams, "L", RecordReal, traceSteps).Whole(1, kMaxTraceSteps).Guard(1, kMaxTraceSteps)
        .Default(kDefaultTraceSteps).Control(1076, 1, 0),
};

// traceAngle "G" has no range and no control, only its default of 30 degrees held in radians.
constexpr RecordKey kCraftKeys[] = {
    KALEIDON_KEY(CraftToolParams, "A", RecordShort, mode).OneOf(0, 3).Default(0).Control(1040),
    KALEIDON_KEY(CraftToolParams, "B", RecordShort, resistance).OneOf(0, 4).Default(2).Control(1045),
    KALEIDON_KEY(CraftToolParams, "C", RecordReal, areaRadius).Points(kMinAreaRadius, kMaxAreaRadius).Default(100)
        .Control(1047, 1, 4),
    KALEIDON_KEY(CraftToolParams, "D", RecordBool, traceOn).Default(0).Control(1044),
    KALEIDON_KEY(CraftToolParams, "E", RecordShort, traceMode).OneOf(0, 6).Default(1).Control(1046),
    KALEIDON_KEY(CraftToolParams, "F", RecordReal, traceInterval).Points(1, 4000).Default(10).Control(1048, 1, 4),
    KALEIDON_KEY(CraftToolParams, "G", RecordReal, traceAngle).Default(Radians(30)),
    KALEIDON_KEY(CraftToolParams, "H", RecordReal, traceSteps).Whole(1, kMaxTraceSteps).Guard(1, kMaxTraceSteps)
        .Default(kDefaultTraceSteps).Control(1049, 1, 0),
};

// The letters skip "C", and there is no trace interval. traceMode runs 0..5 and defaults to 0,
// where the other tools default to 1.
constexpr RecordKey kRoughKeys[] = {
    KALEIDON_KEY(RoughToolParams, "A", RecordShort, lineMode).OneOf(0, 1).Default(0).Control(1274),
    KALEIDON_KEY(RoughToolParams, "B", RecordReal, areaRadius).Points(kMinAreaRadius, kMaxAreaRadius).Default(100)
        .Control(1272, 1, 4),
    KALEIDON_KEY(RoughToolParams, "D", RecordBool, traceOn).Default(0).Control(1269),
    KALEIDON_KEY(RoughToolParams, "E", RecordShort, traceMode).OneOf(0, 5).Default(0).Control(1271),
    KALEIDON_KEY(RoughToolParams, "F", RecordReal, traceSteps).Whole(1, kMaxTraceSteps).Guard(1, kMaxTraceSteps)
        .Default(kDefaultTraceSteps).Control(1273, 1, 0),
    KALEIDON_KEY(RoughToolParams, "G", RecordBool, changeRandomSequence).Default(0).Control(1270),
};

// Laid out like the craft keys with perGroup added as "D", which moves each later key one letter
// on.
constexpr RecordKey kBroomKeys[] = {
    KALEIDON_KEY(BroomToolParams, "A", RecordShort, mode).OneOf(0, 3).Default(0).Control(1023),
    KALEIDON_KEY(BroomToolParams, "B", RecordShort, resistance).OneOf(0, 4).Default(2).Control(1029),
    KALEIDON_KEY(BroomToolParams, "C", RecordReal, areaRadius).Points(kMinAreaRadius, kMaxAreaRadius).Default(100)
        .Control(1031, 1, 4),
    KALEIDON_KEY(BroomToolParams, "D", RecordBool, perGroup).Default(1).Control(1027),
    KALEIDON_KEY(BroomToolParams, "E", RecordBool, traceOn).Default(0).Control(1028),
    KALEIDON_KEY(BroomToolParams, "F", RecordShort, traceMode).OneOf(0, 6).Default(1).Control(1030),
    KALEIDON_KEY(BroomToolParams, "G", RecordReal, traceInterval).Points(1, 4000).Default(10).Control(1032, 1, 4),
    KALEIDON_KEY(BroomToolParams, "H", RecordReal, traceAngle).Default(Radians(30)),
    KALEIDON_KEY(BroomToolParams, "I", RecordReal, traceSteps).Whole(1, kMaxTraceSteps).Guard(1, kMaxTraceSteps)
        .Default(kDefaultTraceSteps).Control(1033, 1, 0),
};

// Whether "Default Setting" keeps the tool's style or mode (its key "A", the first of the table).
enum class DefaultsKeepStyle : bool { kNo, kYes };

// The reading every tool shares: "Default Setting" may skip "A" and always resets the trace steps.
template <class R>
void ReadToolRecord(std::string_view text, R& b, PresetIndex index, std::span<const RecordKey> keys,
                    DefaultsKeepStyle keepStyle) {
  // Computed once because it drives both the key subset and the reset of the trace steps.
  const bool defaults = index == kDefaultSetting;
  // With defaults and kYes the subspan drops the first key, so a warp default read starts at "B"
  // and the block keeps its style. With kNo, or on any other preset, the full table is read.
  ReadRecordKeys(text, b.header, keys.subspan(defaults && keepStyle == DefaultsKeepStyle::kYes ? 1 : 0));
  // Applied after the read, so whatever trace-steps value a default-setting text holds is replaced
  // by 4.
  if (defaults) b.traceSteps = kDefaultTraceSteps;
}

// The brushes trace nothing step by step while they sweep.
template <class R>
void SweepTracesFollow(R& b) {
  // Only mode 1 is touched; any other mode keeps the traceMode just read.
  if (b.mode == 1) b.traceMode = 0;
}

}  // namespace

// Each getter exposes its tool's table, in record order, for the option views.
std::span<const RecordKey> WarpToolParamKeys() { return kWarpKeys; }
std::span<const RecordKey> WaveToolParamKeys() { return kWaveKeys; }
std::span<const RecordKey> LensToolParamKeys() { return kLensKeys; }
std::span<const RecordKey> CraftToolParamKeys() { return kCraftKeys; }
std::span<const RecordKey> RoughToolParamKeys() { return kRoughKeys; }
std::span<const RecordKey> BroomToolParamKeys() { return kBroomKeys; }

// Each block takes its values only from its table's Default entries; no field is set by hand.
void SetDefaultWarpToolParams(WarpToolParams& b) { SetRecordDefaults(b.header, kWarpKeys); }
void SetDefaultWaveToolParams(WaveToolParams& b) { SetRecordDefaults(b.header, kWaveKeys); }
void SetDefaultLensToolParams(LensToolParams& b) { SetRecordDefaults(b.header, kLensKeys); }
void SetDefaultCraftToolParams(CraftToolParams& b) { SetRecordDefaults(b.header, kCraftKeys); }
void SetDefaultRoughToolParams(RoughToolParams& b) { SetRecordDefaults(b.header, kRoughKeys); }
void SetDefaultBroomToolParams(BroomToolParams& b) { SetRecordDefaults(b.header, kBroomKeys); }

// Writing goes straight through the table, with `withName` passed on unchanged.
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
  // Forced after the shared read, so a default-setting warp has perspective on whatever "C" says;
  // other presets keep the value read.
  if (index == kDefaultSetting) b.perspective = 1;
}

// Only the shared reading applies; a default setting keeps the wave's style.
void ReadWaveToolParams(std::string_view text, WaveToolParams& b, PresetIndex index) {
  ReadToolRecord(text, b, index, kWaveKeys, DefaultsKeepStyle::kYes);
}

// Only the shared reading applies; a default setting keeps the lens type.
void ReadLensToolParams(std::string_view text, LensToolParams& b, PresetIndex index) {
  ReadToolRecord(text, b, index, kLensKeys, DefaultsKeepStyle::kYes);
}

void ReadCraftToolParams(std::string_view text, CraftToolParams& b, PresetIndex index) {
  // kYes keeps the craft mode on default settings, and SweepTracesFollow then tests that kept or
  // read mode.
  ReadToolRecord(text, b, index, kCraftKeys, DefaultsKeepStyle::kYes);
  // Must come after the read, because it checks the mode that the read leaves behind.
  SweepTracesFollow(b);
}

void ReadRoughToolParams(std::string_view text, RoughToolParams& b, PresetIndex index) {
  // kNo, so a default setting also replaces the line mode "A".
  ReadToolRecord(text, b, index, kRoughKeys, DefaultsKeepStyle::kNo);
}

void ReadBroomToolParams(std::string_view text, BroomToolParams& b, PresetIndex index) {
  // kNo, so a default setting replaces the broom mode too, before SweepTracesFollow tests it.
  ReadToolRecord(text, b, index, kBroomKeys, DefaultsKeepStyle::kNo);
  // Runs last, so a mode of 1 from either the text or the defaults clears traceMode.
  SweepTracesFollow(b);
}

}  // namespace kaleidon
