/*
 * Exposes the document's gradients to the plug-in. A gradient handle carries the document's
 * gradient id, converted by idOf and handleOf, and is never dereferenced. Document access runs
 * inside withDocument. Edits go through editGradient, which copies a gradient out, changes the
 * copy and writes it back only when the change succeeded, so a failed edit leaves the stored
 * gradient as it was. Stop colors cross the boundary through colorFromSdk and colorToSdk.
 */
#include "platform/host/suites/gradient.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/suites/document_access.h"
#include "platform/host/suites/path_style.h"

namespace host {
namespace {

// Gradients are named by their document ids, as paint names them.
uint64_t idOf(sdk::GradientHandle gradient) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(gradient)); }
// The inverse of idOf, so a handle turned into an id and back is the same handle.
sdk::GradientHandle handleOf(uint64_t id) { return reinterpret_cast<sdk::GradientHandle>(static_cast<uintptr_t>(id)); }

// size counts bytes including the terminator, so "Blue" needs 5. A size of zero or less gives
// kBadParameter.
sdk::ErrorCode copyName(const std::string& name, char* out, int32_t size) {
  if (out == nullptr || size <= 0) return sdk::kBadParameter;
  if (name.size() + 1 > static_cast<std::size_t>(size)) return sdk::kBufferTooSmall;
  std::memcpy(out, name.c_str(), name.size() + 1);
  return sdk::kNoError;
}

// Runs `operation` on a copy of the gradient and writes the copy back.
template <class Operation>
sdk::ErrorCode editGradient(sdk::GradientHandle gradient, Operation&& operation) {
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    doc::Gradient g = d.gradient(idOf(gradient));
    // Any error from the operation returns before setGradient, discarding the copy.
    if (sdk::ErrorCode error = operation(g)) return error;
    d.setGradient(idOf(gradient), std::move(g));
    return sdk::kNoError;
  });
}

// Fails only when the color does not convert; the midpoint, ramp point and opacity pass through
// unchanged.
std::optional<doc::GradientStop> stopFromSdk(const sdk::GradientStop& stop) {
  auto color = colorFromSdk(stop.color);
  if (!color) return std::nullopt;
  return doc::GradientStop{stop.midPoint, stop.rampPoint, *color, stop.opacity};
}

sdk::ErrorCode newGradient(sdk::GradientHandle* gradient) {
  if (gradient == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    doc::Gradient g;
    // A new gradient runs from gray 0 at ramp point 0 to gray 1 at ramp point 100, both stops
    // fully opaque with midpoint 50.
    g.stops = {{50, 0, doc::GrayColor{0}, 1}, {50, 100, doc::GrayColor{1}, 1}};
    *gradient = handleOf(d.addGradient(std::move(g)));
  });
}

sdk::ErrorCode deleteGradient(sdk::GradientHandle gradient) {
  return withDocument([&](doc::Document& d) { d.deleteGradient(idOf(gradient)); });
}

sdk::ErrorCode countGradients(int32_t* count) {
  if (count == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *count = static_cast<int32_t>(d.gradientCount()); });
}

sdk::ErrorCode getNthGradient(int32_t n, sdk::GradientHandle* gradient) {
  if (gradient == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    // Index n follows the order of gradientIds; an n outside [0, count) gives kBadParameter.
    const std::vector<uint64_t> ids = d.gradientIds();
    if (n < 0 || static_cast<std::size_t>(n) >= ids.size()) return sdk::kBadParameter;
    *gradient = handleOf(ids[static_cast<std::size_t>(n)]);
    return sdk::kNoError;
  });
}

sdk::ErrorCode getGradientName(sdk::GradientHandle gradient, char* name, int32_t size) {
  return withDocument([&](doc::Document& d) { return copyName(d.gradient(idOf(gradient)).name, name, size); });
}

sdk::ErrorCode setGradientName(sdk::GradientHandle gradient, const char* name) {
  if (name == nullptr) return sdk::kBadParameter;
  return editGradient(gradient, [&](doc::Gradient& g) {
    g.name = name;
    return sdk::kNoError;
  });
}

sdk::ErrorCode newGradientName(const char* base, char* name, int32_t size) {
  if (base == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { return copyName(d.newGradientName(base), name, size); });
}

sdk::ErrorCode getGradientType(sdk::GradientHandle gradient, int16_t* type) {
  if (type == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *type = static_cast<int16_t>(d.gradient(idOf(gradient)).type); });
}

sdk::ErrorCode setGradientType(sdk::GradientHandle gradient, int16_t type) {
  // Only linear and radial are accepted, and this is checked before the document is touched.
  if (type != sdk::kGradientLinear && type != sdk::kGradientRadial) return sdk::kBadParameter;
  return editGradient(gradient, [&](doc::Gradient& g) {
    g.type = static_cast<doc::GradientType>(type);
    return sdk::kNoError;
  });
}

sdk::ErrorCode countGradientStops(sdk::GradientHandle gradient, int16_t* count) {
  if (count == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *count = static_cast<int16_t>(d.gradient(idOf(gradient)).stops.size()); });
}

sdk::ErrorCode getNthGradientStop(sdk::GradientHandle gradient, int16_t n, sdk::GradientStop* stop) {
  if (stop == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    const doc::Gradient g = d.gradient(idOf(gradient));
    if (n < 0 || static_cast<std::size_t>(n) >= g.stops.size()) return sdk::kBadParameter;
    const doc::GradientStop& s = g.stops[static_cast<std::size_t>(n)];
    *stop = {s.midPoint, s.rampPoint, colorToSdk(s.color), s.opacity};
    return sdk::kNoError;
  });
}

sdk::ErrorCode setNthGradientStop(sdk::GradientHandle gradient, int16_t n, const sdk::GradientStop* stop) {
  if (stop == nullptr) return sdk::kBadParameter;
  // The stop is converted before the document is opened, so a color that fails to convert costs no
  // copy or write-back.
  const auto converted = stopFromSdk(*stop);
  if (!converted) return sdk::kBadParameter;
  return editGradient(gradient, [&](doc::Gradient& g) {
    if (n < 0 || static_cast<std::size_t>(n) >= g.stops.size()) return sdk::kBadParameter;
    g.stops[static_cast<std::size_t>(n)] = *converted;
    return sdk::kNoError;
  });
}

sdk::ErrorCode insertGradientStop(sdk::GradientHandle gradient, int16_t n, const sdk::GradientStop* stop) {
  if (stop == nullptr) return sdk::kBadParameter;
  const auto converted = stopFromSdk(*stop);
  if (!converted) return sdk::kBadParameter;
  return editGradient(gradient, [&](doc::Gradient& g) {
    // n may equal the count, which appends; with 2 stops, n may be 0, 1 or 2. A gradient already
    // holding INT16_MAX stops takes no more, which keeps the int16_t count in range.
    if (n < 0 || static_cast<std::size_t>(n) > g.stops.size() || g.stops.size() >= INT16_MAX) return sdk::kBadParameter;
    g.stops.insert(g.stops.begin() + n, *converted);
    return sdk::kNoError;
  });
}

sdk::ErrorCode deleteUnusedGradients(const sdk::GradientHandle* gradients, int32_t count, int32_t* deleted) {
  // A null list is accepted only together with a count of 0.
  if ((gradients == nullptr && count > 0) || count < 0) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    std::vector<uint64_t> candidates;
    for (int32_t i = 0; i < count; ++i)
      if (d.isValidGradient(idOf(gradients[i]))) candidates.push_back(idOf(gradients[i]));
    const std::vector<uint64_t> unused = d.unusedGradients(candidates);
    for (uint64_t id : unused) d.deleteGradient(id);
    if (deleted != nullptr) *deleted = static_cast<int32_t>(unused.size());
  });
}

// Positional initialisation, so this order must match the fields of sdk::GradientSuite.
constexpr sdk::GradientSuite kGradientSuite{newGradient,        deleteGradient,     countGradients,     getNthGradient,
                                    getGradientName,    setGradientName,    newGradientName,    getGradientType,
                                    setGradientType,    countGradientStops, getNthGradientStop, setNthGradientStop,
                                    insertGradientStop, deleteUnusedGradients};

}  // namespace

const sdk::GradientSuite& gradientSuiteTable() { return kGradientSuite; }

}  // namespace host
