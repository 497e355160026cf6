/*
 * Answers the process colour of one of the current document's custom colours at a tint, finding
 * the colour by comparing the handle, read as a number, with each id the document lists.
 */
#include "platform/host/suites/custom_color.h"

#include <cstdint>
#include <variant>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// A tint moves every channel towards white: ink towards 0, light towards 1.
sdk::Color processAtTint(const doc::CustomColor& color, double tint) {
  sdk::Color out;
  if (const auto* four = std::get_if<doc::FourColor>(&color.process)) {
    out.kind = sdk::kColorFour;
    // For example, cyan 0.8 at tint 0.25 gives 0.8 × 0.75 = 0.6; tint 1 leaves no ink.
    const double ink = 1 - tint;
    out.c[0] = four->cyan * ink, out.c[1] = four->magenta * ink, out.c[2] = four->yellow * ink;
    out.c[3] = four->black * ink;
  } else {
    const auto& three = std::get<doc::ThreeColor>(color.process);
    out.kind = sdk::kColorThree;
    // For example, red 0.2 at tint 0.5 gives 0.2 + 0.8 × 0.5 = 0.6; tint 1 gives white.
    out.c[0] = three.red + (1 - three.red) * tint;
    out.c[1] = three.green + (1 - three.green) * tint;
    out.c[2] = three.blue + (1 - three.blue) * tint;
  }
  return out;
}

sdk::ErrorCode customColorToProcess(void* color, sdk::Real tint, sdk::Color* process) {
  // Written as a negated test so that a NaN tint is also turned away, since every comparison with
  // NaN is false.
  if (process == nullptr || !(tint >= 0 && tint <= 1)) return sdk::kBadParameter;
  const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(color));
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    // A linear search; a handle whose number the document does not list answers kBadHandle.
    for (const uint64_t known : d.customColorIds())
      if (known == id) {
        *process = processAtTint(d.customColor(id), tint);
        return sdk::kNoError;
      }
    return sdk::kBadHandle;
  });
}

constexpr sdk::CustomColorSuite kCustomColorSuite{customColorToProcess};

}  // namespace

const sdk::CustomColorSuite& customColorSuiteTable() { return kCustomColorSuite; }

}  // namespace host
