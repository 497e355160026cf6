// The fourteen generator shapes of fractalize, kept as path text in the host's clipboard text
// form, and the parser that turns the chosen one into path segments.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/sdk/types.h"
#include "presets/records/fractalize.h"

namespace kaleidon {

constexpr int32_t kGeneratorShapeCount = 14;

// The shape a generator number selects: 1..14 as given, anything else 1.
int32_t GeneratorRow(int32_t generator);
// The shape's name (UTF-8), shown in the dialog's combo and recorded with the action.
const char* GeneratorShapeName(int32_t generator);
// The shape is not symmetric about its vertical mid-line, so it can be flipped (reverseV).
bool GeneratorHasFlipMark(int32_t generator);

// Runs the path text through the tokenizer: without `segments` it only counts; with them it fills
// at most `count` of them. `count` is the number of segments the text's painting operator closed.
void ParseGeneratorText(std::string_view text, sdk::PathSegment* segments, int16_t& count);

// The shape of `params.generator` with reverseV (shapes with the flip mark only), reverseH and
// genHeight applied to the filled segments; always 0.
sdk::ErrorCode ParseGeneratorShape(const FractalizeParams& params, sdk::PathSegment* segments, int16_t& count);

}  // namespace kaleidon
