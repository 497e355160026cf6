/*
 * Lets the plug-in read and set whether a group clips its contents; both calls reject, with
 * kBadParameter, any art whose document type is not a group.
 */
#include "platform/host/suites/group.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

sdk::ErrorCode getGroupClipped(sdk::ArtHandle group, bool* clipped) {
  if (clipped == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    if (d.type(group) != doc::ArtType::kGroup) return sdk::kBadParameter;
    *clipped = d.isClipGroup(group);
    return sdk::kNoError;
  });
}

// The type check runs before setClipGroup, so art that is not a group is never changed.
sdk::ErrorCode setGroupClipped(sdk::ArtHandle group, bool clipped) {
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    if (d.type(group) != doc::ArtType::kGroup) return sdk::kBadParameter;
    d.setClipGroup(group, clipped);
    return sdk::kNoError;
  });
}

constexpr sdk::GroupSuite kGroupSuite{getGroupClipped, setGroupClipped};

}  // namespace

const sdk::GroupSuite& groupSuiteTable() { return kGroupSuite; }

}  // namespace host
