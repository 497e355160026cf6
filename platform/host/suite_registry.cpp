/*
 * Keeps one entry per exact name and version, holding the suite's table, a withheld flag and two
 * counters. An entry is created the first time provide, withhold or makeAvailable names it.
 * acquire hands out the table only when the entry has a table and is not withheld, and counts the
 * acquisition both in the total and as outstanding. release lowers the outstanding count; a
 * release with nothing outstanding is refused and counted as unbalanced. stillAcquired and the
 * counters let a caller check that every acquire was matched by a release.
 */
#include "platform/host/suite_registry.h"

namespace host {
namespace {

// The table of a suite that has no functions.
constexpr struct {
} kEmptyTable{};

}  // namespace

void SuiteRegistry::provide(std::string_view name, int32_t version, const void* table) {
  // operator[] creates the entry when it is absent; replacing the table keeps the withheld flag
  // and both counters as they were.
  entries_[Key(name, version)].table = table;
}

// Every empty suite shares the one address of kEmptyTable, so acquiring it yields a non-null table
// with nothing in it.
void SuiteRegistry::provideEmpty(std::string_view name, int32_t version) { provide(name, version, &kEmptyTable); }

// Withholding a suite not yet provided creates an entry without a table, which acquire keeps
// reporting as not found, even after makeAvailable, until provide gives it a table.
void SuiteRegistry::withhold(std::string_view name, int32_t version) { entries_[Key(name, version)].withheld = true; }

void SuiteRegistry::makeAvailable(std::string_view name, int32_t version) {
  entries_[Key(name, version)].withheld = false;
}

const SuiteRegistry::Entry* SuiteRegistry::find(std::string_view name, int32_t version) const {
  auto it = entries_.find(Key(name, version));
  return it == entries_.end() ? nullptr : &it->second;
}

sdk::ErrorCode SuiteRegistry::acquire(std::string_view name, int32_t version, const void** table) {
  if (table == nullptr) return sdk::kBadParameter;
  *table = nullptr;
  // The out table is already null here, so every failure below returns with it null.
  auto it = entries_.find(Key(name, version));
  if (it == entries_.end() || it->second.withheld || it->second.table == nullptr) return sdk::kSuiteNotFound;
  ++it->second.acquisitions;
  ++it->second.outstanding;
  *table = it->second.table;
  return sdk::kNoError;
}

sdk::ErrorCode SuiteRegistry::release(std::string_view name, int32_t version) {
  auto it = entries_.find(Key(name, version));
  // An unknown suite or one with nothing outstanding is refused, so outstanding never drops below
  // zero.
  if (it == entries_.end() || it->second.outstanding == 0) {
    ++unbalancedReleases_;
    return sdk::kBadParameter;
  }
  --it->second.outstanding;
  return sdk::kNoError;
}

int SuiteRegistry::acquisitions(std::string_view name, int32_t version) const {
  const Entry* entry = find(name, version);
  return entry ? entry->acquisitions : 0;
}

int SuiteRegistry::outstanding(std::string_view name, int32_t version) const {
  const Entry* entry = find(name, version);
  return entry ? entry->outstanding : 0;
}

std::vector<std::string> SuiteRegistry::stillAcquired() const {
  std::vector<std::string> names;
  for (const auto& [key, entry] : entries_) {
    // Map order gives names in order and, within a name, ascending versions. Example: Key("Art",
    // 3) acquired twice and released once yields "Art (3)".
    if (entry.outstanding > 0) names.push_back(key.first + " (" + std::to_string(key.second) + ")");
  }
  return names;
}

}  // namespace host
