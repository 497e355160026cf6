// The host's "AI Plugin Group Suite", version 7: plug-in groups and their art. A plug-in group art
// holds an edit group (the art the user edits) and a result group (what the plug-in makes of it),
// and a data block with a version. The host regenerates such art through its plug-in: creating it,
// switching its group, writing its data, marking it dirty or editing the art in its edit group
// queues one "AI Plugin Group" / "AI Notify Edits" and then "AI Update" for it, sent when the
// plug-in call that caused it has returned; edits the plug-in makes while it is being updated
// queue nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct PluginGroupData {
  int32_t major = 1;
  int32_t minor = 0;
  const char* description = nullptr;  // in the platform encoding
};

struct PluginGroupSuite {
  static constexpr char kName[] = "AI Plugin Group Suite";
  static constexpr int32_t kVersion = 7;

  // Registers a group under `name`; the host accepts a name registered before and makes another
  // group of it (art of that name belongs to the first).
  ErrorCode (*addPluginGroup)(PluginRef self, const char* name, const PluginGroupData* data, int32_t options,
                              PluginGroupHandle* group);
  // The name the host shows for art of the group (platform encoding).
  ErrorCode (*setDefaultArtName)(PluginGroupHandle group, const char* name);

  // The group of plug-in art; null when no plug-in registered the art's group.
  ErrorCode (*getArtPluginGroup)(ArtHandle art, PluginGroupHandle* group);
  ErrorCode (*setArtPluginGroup)(ArtHandle art, PluginGroupHandle group);
  ErrorCode (*getEditArt)(ArtHandle art, ArtHandle* editGroup);
  ErrorCode (*getResultArt)(ArtHandle art, ArtHandle* resultGroup);

  // The art's data: a version and a byte range.
  ErrorCode (*getDataVersion)(ArtHandle art, int32_t* major, int32_t* minor);
  ErrorCode (*setDataVersion)(ArtHandle art, int32_t major, int32_t minor);
  ErrorCode (*getDataCount)(ArtHandle art, size_t* count);
  // Grows with zero bytes or shrinks.
  ErrorCode (*setDataCount)(ArtHandle art, size_t count);
  // kBadParameter for a range outside the count.
  ErrorCode (*getDataRange)(ArtHandle art, void* bytes, size_t index, size_t count);
  ErrorCode (*setDataRange)(ArtHandle art, const void* bytes, size_t index, size_t count);

  // Asks for a regeneration of the art as if it had been edited.
  ErrorCode (*markDirty)(ArtHandle art);
};

}  // namespace sdk
