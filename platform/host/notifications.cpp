/*
 * Stores the notifiers plug-ins register, each a name and a notification type, in a deque whose
 * element addresses serve as handles; subscribers filters by type, and find maps a handle back to
 * its record.
 */
#include "platform/host/notifications.h"

namespace host {

sdk::NotifierHandle Notifications::add(std::string name, std::string type) {
  records_.push_back({std::move(name), std::move(type)});
  // push_back on a deque never moves existing elements, so earlier handles stay valid.
  return reinterpret_cast<sdk::NotifierHandle>(&records_.back());
}

std::vector<sdk::NotifierHandle> Notifications::subscribers(const std::string& type) const {
  std::vector<sdk::NotifierHandle> handles;
  for (const NotifierRecord& record : records_) {
    if (record.type == type) handles.push_back(reinterpret_cast<sdk::NotifierHandle>(const_cast<NotifierRecord*>(&record)));
  }
  return handles;
}

const NotifierRecord* Notifications::find(sdk::NotifierHandle notifier) const {
  for (const NotifierRecord& record : records_) {
    // Handles are compared only as addresses, so a foreign or stale pointer yields null rather
    // than being dereferenced.
    if (reinterpret_cast<const void*>(&record) == notifier) return &record;
  }
  return nullptr;
}

}  // namespace host
