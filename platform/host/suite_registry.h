// The host's table of suites: every suite a plug-in can acquire, by exact name and version.
// Tests withhold suites (acquisition fails until they appear) and read the acquire/release counts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/types.h"

namespace host {

class SuiteRegistry {
 public:
  // Makes a suite acquirable; providing the same name and version again replaces its table.
  void provide(std::string_view name, int32_t version, const void* table);
  template <class Suite>
  void provide(const Suite& table) {
    provide(Suite::kName, Suite::kVersion, &table);
  }
  // A suite that no plug-in code calls: acquirable, its table empty.
  void provideEmpty(std::string_view name, int32_t version);

  // A withheld suite cannot be acquired until it is made available again (a late suite).
  void withhold(std::string_view name, int32_t version);
  void makeAvailable(std::string_view name, int32_t version);
  template <class Suite>
  void withhold() {
    withhold(Suite::kName, Suite::kVersion);
  }
  template <class Suite>
  void makeAvailable() {
    makeAvailable(Suite::kName, Suite::kVersion);
  }

  // kSuiteNotFound for an unknown or withheld suite.
  sdk::ErrorCode acquire(std::string_view name, int32_t version, const void** table);
  // kBadParameter for a suite that is not acquired.
  sdk::ErrorCode release(std::string_view name, int32_t version);

  // How often a suite was acquired in all, and how many of those are not released yet.
  int acquisitions(std::string_view name, int32_t version) const;
  int outstanding(std::string_view name, int32_t version) const;
  // "NAME (VERSION)" of every suite acquired more often than released, in name order.
  std::vector<std::string> stillAcquired() const;
  // Releases of suites that were not acquired.
  int unbalancedReleases() const { return unbalancedReleases_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    const void* table = nullptr;
    bool withheld = false;
    int acquisitions = 0;
    int outstanding = 0;
  };
  using Key = std::pair<std::string, int32_t>;
  const Entry* find(std::string_view name, int32_t version) const;

  std::map<Key, Entry, std::less<>> entries_;
  int unbalancedReleases_ = 0;
};

// Puts every suite of the host into the registry: the implemented ones with their tables, the
// others as empty tables.
void installStandardSuites(SuiteRegistry& registry);

}  // namespace host
