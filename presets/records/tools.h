// The parameter records of the six tools with option panels, one preset file each
// ("KALEIDON4_PST_WarpTool.txt" ... "KALEIDON4_PST_BroomTool.txt"). Every trace-steps field is a
// real that the tools truncate.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/types.h"
#include "presets/records/record_common.h"

namespace kaleidon {

// The trace buffer holds an entry for each step and one more.
inline constexpr int32_t kMaxTraceSteps = 4000;
// The brushes' and the rough tool's area radius, in points.
inline constexpr double kMinAreaRadius = 1;
inline constexpr double kMaxAreaRadius = 16383;

struct WarpToolParams {
  ParamsHeader header;
  int16_t style;         // "A": 0..21
  double marginRatio;    // "B"
  int32_t perspective;   // "C"
  int32_t traceOn;       // "D"
  int16_t traceMode;     // "E"
  double traceInterval;  // "F": points
  double traceSteps;     // "G"
};

struct WaveToolParams {
  ParamsHeader header;
  int16_t style;         // "A": 0..4
  double cycles;         // "B"
  int32_t traceOn;       // "C"
  int16_t traceMode;     // "D"
  double traceInterval;  // "E"
  double traceSteps;     // "F"
};

struct LensToolParams {
  ParamsHeader header;
  int16_t lensType;         // "A": LensType 0..3
  double thickness;         // "B"
  double magnification;     // "C"
  double twirlAngle;        // "D": radians
  int16_t twirlCycle;       // "E"
  sdk::RealPoint minSize;   // "F"
  int32_t perGroup;         // "G"
  sdk::RealPoint areaSize;  // "H": width, height in points
  int32_t traceOn;          // "I"
  int16_t traceMode;        // "J"
  double traceInterval;     // "K"
  double traceSteps;        // "L"
};

struct CraftToolParams {
  ParamsHeader header;
  int16_t mode;          // "A": 0 move, 1 sweep, 2 scale, 3 rotate
  int16_t resistance;    // "B": 0..4
  double areaRadius;     // "C": points
  int32_t traceOn;       // "D"
  int16_t traceMode;     // "E"
  double traceInterval;  // "F"
  double traceAngle;     // "G": radians
  double traceSteps;     // "H"
};

struct RoughToolParams {
  ParamsHeader header;
  int16_t lineMode;              // "A": 0 polyline, 1 curve
  double areaRadius;             // "B": points
  int32_t traceOn;               // "D"
  int16_t traceMode;             // "E": 0..5
  double traceSteps;             // "F"
  int32_t changeRandomSequence;  // "G"
};

struct BroomToolParams {
  ParamsHeader header;
  int16_t mode;          // "A": as the craft tool
  int16_t resistance;    // "B": 0..4
  double areaRadius;     // "C": points
  int32_t perGroup;      // "D"
  int32_t traceOn;       // "E"
  int16_t traceMode;     // "F"
  double traceInterval;  // "G"
  double traceAngle;     // "H": radians
  double traceSteps;     // "I"
};

struct RecordKey;

// The record key tables of the tools with an option view, in the writer's key order.
std::span<const RecordKey> WarpToolParamKeys();
std::span<const RecordKey> WaveToolParamKeys();
std::span<const RecordKey> LensToolParamKeys();
std::span<const RecordKey> CraftToolParamKeys();
std::span<const RecordKey> RoughToolParamKeys();
std::span<const RecordKey> BroomToolParamKeys();

void SetDefaultWarpToolParams(WarpToolParams& block);
void SetDefaultWaveToolParams(WaveToolParams& block);
void SetDefaultLensToolParams(LensToolParams& block);
void SetDefaultCraftToolParams(CraftToolParams& block);
void SetDefaultRoughToolParams(RoughToolParams& block);
void SetDefaultBroomToolParams(BroomToolParams& block);

void WriteWarpToolParams(std::string& text, const WarpToolParams& block, bool withName);
void WriteWaveToolParams(std::string& text, const WaveToolParams& block, bool withName);
void WriteLensToolParams(std::string& text, const LensToolParams& block, bool withName);
void WriteCraftToolParams(std::string& text, const CraftToolParams& block, bool withName);
void WriteRoughToolParams(std::string& text, const RoughToolParams& block, bool withName);
void WriteBroomToolParams(std::string& text, const BroomToolParams& block, bool withName);

void ReadWarpToolParams(std::string_view text, WarpToolParams& block, PresetIndex index);
void ReadWaveToolParams(std::string_view text, WaveToolParams& block, PresetIndex index);
void ReadLensToolParams(std::string_view text, LensToolParams& block, PresetIndex index);
void ReadCraftToolParams(std::string_view text, CraftToolParams& block, PresetIndex index);
void ReadRoughToolParams(std::string_view text, RoughToolParams& block, PresetIndex index);
void ReadBroomToolParams(std::string_view text, BroomToolParams& block, PresetIndex index);

}  // namespace kaleidon
