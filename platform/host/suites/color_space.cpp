/*
 * Hands out colour space handles as counting numbers cast to pointers, each kept with its family
 * in one process-wide map until released; colorSpaceFamily reads that map and liveColorSpaceCount
 * reports its size.
 */
#include "platform/host/suites/color_space.h"

#include <cstdint>
#include <map>

namespace host {
namespace {

// Handles are numbers that are never used again, so a released handle stays unknown.
struct Spaces {
  std::map<sdk::ColorSpaceHandle, sdk::ColorSpaceFamily> held;
  // Starts at 1 so no handle is null and only grows: the first space gets 1, the second 2.
  std::uintptr_t next = 1;
};

Spaces& spaces() {
  // Built on first use and shared by every call.
  static Spaces all;
  return all;
}

sdk::ErrorCode newColorSpace(int32_t family, sdk::ColorSpaceHandle* space) {
  if (space == nullptr || (family != sdk::kColorSpaceRGB && family != sdk::kColorSpaceCMYK)) return sdk::kBadParameter;
  Spaces& all = spaces();
  *space = reinterpret_cast<sdk::ColorSpaceHandle>(all.next++);
  all.held.emplace(*space, static_cast<sdk::ColorSpaceFamily>(family));
  return sdk::kNoError;
}

sdk::ErrorCode releaseColorSpace(sdk::ColorSpaceHandle space) {
  // erase answers 1 for a held handle and 0 for an unknown or already released one, which becomes
  // kBadHandle.
  return spaces().held.erase(space) == 1 ? sdk::kNoError : sdk::kBadHandle;
}

constexpr sdk::ColorSpaceSuite kColorSpaceSuite{newColorSpace, releaseColorSpace};

}  // namespace

const sdk::ColorSpaceSuite& colorSpaceSuiteTable() { return kColorSpaceSuite; }

std::optional<sdk::ColorSpaceFamily> colorSpaceFamily(sdk::ColorSpaceHandle space) {
  const auto found = spaces().held.find(space);
  if (found == spaces().held.end()) return std::nullopt;
  return found->second;
}

std::size_t liveColorSpaceCount() { return spaces().held.size(); }

}  // namespace host
