/*
 * Registers named plug-in groups with the host, tags art with a group, and reads or changes the
 * version pair and byte payload that each piece of plug-in art carries in the document. Group
 * handles resolve through the current host's group registry. Art calls run inside withDocument,
 * whose returned code becomes the call's result. Payload writes go through changeData, which
 * copies the art's data, lets a lambda edit or refuse the copy, and stores it back only when the
 * lambda accepts.
 */
#include "platform/host/suites/plugin_group.h"

#include <cstring>

#include "platform/host/suites/document_access.h"
#include "platform/host/suites/plugin_host.h"

namespace host {
namespace {

// Returns null when no host is running or the handle is not in the registry; callers turn that
// into kBadHandle.
PluginGroupRecord* groupRecord(sdk::PluginGroupHandle group) {
  HostApp* app = HostApp::current();
  return app == nullptr ? nullptr : app->pluginGroups().find(group);
}

sdk::ErrorCode addPluginGroup(sdk::PluginRef self, const char* name, const sdk::PluginGroupData* data, int32_t options,
                              sdk::PluginGroupHandle* group) {
  HostApp* app = hostOfPlugin(self);
  // An empty name is refused as well as a null one, because the document links art to a group only
  // by the group's name.
  if (app == nullptr || name == nullptr || *name == '\0' || data == nullptr || group == nullptr) {
    return sdk::kBadParameter;
  }
  PluginGroupRecord record;
  record.name = name;
  // A null description is stored as an empty string, so the record always holds text.
  record.description = data->description ? data->description : "";
  record.major = data->major;
  record.minor = data->minor;
  record.options = options;
  *group = app->pluginGroups().add(std::move(record));
  return sdk::kNoError;
}

sdk::ErrorCode setDefaultArtName(sdk::PluginGroupHandle group, const char* name) {
  PluginGroupRecord* record = groupRecord(group);
  if (record == nullptr) return sdk::kBadHandle;
  if (name == nullptr) return sdk::kBadParameter;
  record->defaultArtName = name;
  return sdk::kNoError;
}

sdk::ErrorCode getArtPluginGroup(sdk::ArtHandle art, sdk::PluginGroupHandle* group) {
  if (group == nullptr) return sdk::kBadParameter;
  // The document holds the group's name, not a handle, so the handle is found again by name in the
  // current host's registry.
  return withDocument([&](doc::Document& d) { *group = HostApp::current()->pluginGroups().byName(d.pluginGroup(art)); });
}

sdk::ErrorCode setArtPluginGroup(sdk::ArtHandle art, sdk::PluginGroupHandle group) {
  const PluginGroupRecord* record = groupRecord(group);
  if (record == nullptr) return sdk::kBadHandle;
  // The record's name is what goes into the document, which is the key getArtPluginGroup looks up.
  return withDocument([&](doc::Document& d) { d.setPluginGroup(art, record->name); });
}

sdk::ErrorCode getEditArt(sdk::ArtHandle art, sdk::ArtHandle* editGroup) {
  if (editGroup == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *editGroup = d.editGroup(art); });
}

sdk::ErrorCode getResultArt(sdk::ArtHandle art, sdk::ArtHandle* resultGroup) {
  if (resultGroup == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *resultGroup = d.resultGroup(art); });
}

sdk::ErrorCode getDataVersion(sdk::ArtHandle art, int32_t* major, int32_t* minor) {
  if (major == nullptr || minor == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    const doc::PluginData data = d.pluginData(art);
    *major = data.major;
    *minor = data.minor;
  });
}

// Changes the art's data with `change`, which may refuse with an error code.
template <class Change>
sdk::ErrorCode changeData(sdk::ArtHandle art, Change&& change) {
  return withDocument([&](doc::Document& d) {
    // Works on a copy, so if change refuses, the document keeps its old data untouched.
    doc::PluginData data = d.pluginData(art);
    if (const sdk::ErrorCode error = change(data)) return error;
    d.setPluginData(art, std::move(data));
    return sdk::kNoError;
  });
}

sdk::ErrorCode setDataVersion(sdk::ArtHandle art, int32_t major, int32_t minor) {
  return changeData(art, [&](doc::PluginData& data) {
    data.major = major;
    data.minor = minor;
    return sdk::kNoError;
  });
}

sdk::ErrorCode getDataCount(sdk::ArtHandle art, size_t* count) {
  if (count == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *count = d.pluginData(art).bytes.size(); });
}

sdk::ErrorCode setDataCount(sdk::ArtHandle art, size_t count) {
  return changeData(art, [&](doc::PluginData& data) {
    // Growing value-initialises the new bytes to zero; shrinking drops the tail.
    data.bytes.resize(count);
    return sdk::kNoError;
  });
}

bool rangeInside(const doc::PluginData& data, size_t index, size_t count) {
  // Checks index first and then compares count with size - index, so index + count is never formed
  // and cannot wrap. For example, size 10, index 8, count 3 fails because 3 > 2, while index 10,
  // count 0 passes as an empty range at the end.
  return index <= data.bytes.size() && count <= data.bytes.size() - index;
}

sdk::ErrorCode getDataRange(sdk::ArtHandle art, void* bytes, size_t index, size_t count) {
  // A null buffer is accepted only with a zero count, which copies nothing.
  if (bytes == nullptr && count > 0) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    const doc::PluginData data = d.pluginData(art);
    if (!rangeInside(data, index, count)) return sdk::kBadParameter;
    // memcpy runs only for a nonzero count, so a null buffer or an empty vector's data pointer is
    // never passed to it.
    if (count > 0) std::memcpy(bytes, data.bytes.data() + index, count);
    return sdk::kNoError;
  });
}

sdk::ErrorCode setDataRange(sdk::ArtHandle art, const void* bytes, size_t index, size_t count) {
  if (bytes == nullptr && count > 0) return sdk::kBadParameter;
  return changeData(art, [&](doc::PluginData& data) {
    if (!rangeInside(data, index, count)) return sdk::kBadParameter;
    if (count > 0) std::memcpy(data.bytes.data() + index, bytes, count);
    return sdk::kNoError;
  });
}

sdk::ErrorCode markDirty(sdk::ArtHandle art) {
  return withDocument([&](doc::Document& d) {
    d.editGroup(art);  // fails for art that is not plug-in art
    HostApp::current()->requestArtUpdate(art);
  });
}

// The entries are matched to sdk::PluginGroupSuite's fields by position, so this order must follow
// the struct's field order.
constexpr sdk::PluginGroupSuite kPluginGroupSuite{
    addPluginGroup, setDefaultArtName, getArtPluginGroup, setArtPluginGroup, getEditArt,   getResultArt, getDataVersion,
    setDataVersion, getDataCount,      setDataCount,      getDataRange,      setDataRange, markDirty,
};

}  // namespace

const sdk::PluginGroupSuite& pluginGroupSuiteTable() { return kPluginGroupSuite; }

}  // namespace host
