// The drag state that the interactive tools, the warp, wave and lens live effects and the live 3D
// rotate tool share. One instance lives in the plug-in's global record; every field is set by its
// writer (tool selection, mouse down, a drag step, an effect's simulated drag) before it is read.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace kaleidon {

// Cursor id of the area tools' Alt cursor, which puts their drag into resize mode.
constexpr int16_t kAltResizeCursorId = 16050;

struct ToolDragState {
  // The art the current drag deforms, collected at mouse down from the selected-art list (host
  // memory: entry 0 the selection's container, the art from index 1 on), and its count; given
  // back to the host at mouse up.
  sdk::ArtHandle* selectedArt = nullptr;
  int32_t selectedArtCount = 0;

  int16_t cursorId = 0;                  // resource id of the cursor currently set
  sdk::ArtHandle feedbackArt = nullptr;  // temporary art shown while dragging, or null
  int32_t resizeFeedback = 0;            // 1 while the feedback shows an Alt resize of the area
  sdk::RealPoint previousPoint;          // cursor position of the previous drag step
  // Cursor position of the current drag step; for the lens it is also the lens box's
  // right-bottom corner.
  sdk::RealPoint currentPoint;
  // The path drivers' kSegmentBufferSlots-slot work buffer ("g buffer for segments"), a host
  // memory block; null at mouse down and after mouse up.
  sdk::PathSegment* segmentBuffer = nullptr;
  sdk::RealPoint toolCentre;     // centre of the area or lens; press point of an Alt resize
  sdk::RealPoint mouseDownPoint;  // the (possibly simulated) press position
  int32_t dragPending = 0;        // 1 from mouse down until the first drag step was applied
  int32_t pressTime = 0;          // event time of the mouse down, in host ticks
  sdk::RealRect selectionBounds;  // bounds of the collected art (top above bottom)
  double scaleAccumulator = 0;    // broom and craft scale mode
  double angleAccumulator = 0;    // broom and craft rotate mode, radians
  int32_t incrementalMove = 0;    // 1 when broom or craft move by the difference of successive steps
  double roughSize = 0;
  double roughAmount = 0;
  int32_t roughCounter = 0;
  // 1 when a tool changed a value that its panel shows; mouse up then notifies the panel.
  int32_t notifyAtMouseUp = 0;
  sdk::RGBColor16 rotateOutlineColour{0xFFFF, 0, 0};  // of the live 3D rotate tool's outline
};

// The drag throttle: early drag messages that hardly move the cursor are ignored, so that a click
// does not deform. Answers true when the step at `eventTime` (host ticks) is to be ignored.
constexpr int32_t kDragThrottleTicks = 30;
constexpr double kDragThrottleDistance = 2.0;
bool IsDragStepThrottled(const ToolDragState& state, int32_t eventTime);

}  // namespace kaleidon
