// The notifiers plug-ins added: each a name and the notification type it receives.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/sdk/types.h"

namespace host {

// The notification of a change to the document's selection.
inline constexpr char kArtSelectionChangedNotifier[] = "AI Art Selection Changed Notifier";

struct NotifierRecord {
  std::string name;
  std::string type;
};

class Notifications {
 public:
  sdk::NotifierHandle add(std::string name, std::string type);
  // The notifiers of a type, in the order they were added.
  std::vector<sdk::NotifierHandle> subscribers(const std::string& type) const;
  // The record of a handle, or null.
  const NotifierRecord* find(sdk::NotifierHandle notifier) const;
  // Every notifier, in the order they were added.
  const std::deque<NotifierRecord>& records() const { return records_; }

 private:
  std::deque<NotifierRecord> records_;  // a deque keeps the records' addresses, which are the handles
};

}  // namespace host
