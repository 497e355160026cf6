// The host strings handed out by the Unicode string suite. Each stays valid until it is disposed
// of; the host counts the live ones so that a test can see a leak.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/sdk/types.h"

namespace host {

class HostStrings {
 public:
  // A new string holding UTF-8 `text` (already validated by the caller).
  sdk::HostStringHandle make(std::string text);
  // The text of a live string, or null for an unknown handle.
  const std::string* find(sdk::HostStringHandle string) const;
  bool dispose(sdk::HostStringHandle string);
  std::size_t liveCount() const { return strings_.size(); }

 private:
  std::map<sdk::HostStringHandle, std::unique_ptr<std::string>> strings_;
};

}  // namespace host
