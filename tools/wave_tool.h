// The multi-wave tool: the drag bends the selected paths into a wave of the record's cycles in
// one of five styles, its vertical component setting the amplitude (with Alt the horizontal one,
// the wave then running vertically), and its record.
#pragma once

#include <cstdint>

#include "platform/sdk/messages.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon {

class WaveToolCtrlr : public ToolCtrlr {
 public:
  WaveToolParams& Params() const { return RecordOf<WaveToolParams>(*currentRecord); }
};

// The wave's trace modes: 0 follows the drag, 1 traces one cycle, 2..7 are the step modes 1..6
// of the other tools.
constexpr int16_t kWaveTraceOneCycle = 1;
constexpr int16_t kWaveTraceModeCount = 8;
extern const char* const kWaveTraceModeTexts[kWaveTraceModeCount];

// The tool's controller with its record ("Last Setting", or the defaults) and its view in the tool
// panel.
KALEIDON4PanelCtrlr* CreateWaveToolCtrlr();

// The cursor of a wave style, its vertical variant with `vertical`; style 0's for a style outside
// 0..4.
int16_t WaveCursorId(int16_t style, bool vertical);

// The record's values held to the panel's ranges (a damaged preset may hold anything).
double WaveCycles(const WaveToolParams& record);

// Press: the selected targets and the bounds of their paths ('!sel' without any). Drag: one step
// of the wave. Release: the trace copies, or the drag taken back when cancelled.
sdk::ErrorCode WaveToolMouseDown(sdk::ToolMessage& message);
sdk::ErrorCode WaveToolMouseDrag(sdk::ToolMessage& message);
sdk::ErrorCode WaveToolMouseUp(sdk::ToolMessage& message);

// Bends every selected path inside `art` with the current record and the drag state.
sdk::ErrorCode WaveToolApplyToArt(sdk::ArtHandle art, bool vertical);

}  // namespace kaleidon
