// The art of each name, so that finding art by name costs what bears the name, not the document.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/host/doc/id_map.h"

namespace host::doc {

// The ids of each name in an art table, as pairs of the name's hash and an id in one open-addressed
// table (a lookup reads a line or two, where a table of strings would chase three pointers). It is
// brought up to date at each lookup from what changed in the table since the last
// (`IdMap::forEachDifference`: a renamed, made, copied or erased art, and an undo or redo as much as
// an edit, costs what it changed), and built at the first lookup, so a document that is never
// searched by name pays nothing. A lookup keeps of the ids under the name's hash those whose record
// bears the name; the pairs of art renamed or erased stay until the table is swept, once they are
// as many as the others, so that nothing is searched for at a change.
template <typename Record>
class NameIndex {
 public:
  using Id = uint64_t;

  // The ids whose record in `arts` bears `name` (not empty), in increasing order.
  std::vector<Id> find(const IdMap<Record>& arts, std::string_view name) {
    update(arts);
    std::vector<Id> found;
    if (slots_.empty()) return found;
    const uint64_t hash = hashOf(name);
    for (std::size_t at = hash & mask(); slots_[at].id; at = (at + 1) & mask())
      if (slots_[at].hash == hash) found.push_back(slots_[at].id);
    std::sort(found.begin(), found.end());
    std::erase_if(found, [&](Id id) { return !bears(arts, id, name); });
    return found;
  }

 private:
  struct Slot {
    uint64_t hash;
    Id id;  // 0: empty (no art has the id 0)
  };

  static uint64_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
  static bool bears(const IdMap<Record>& arts, Id id, std::string_view name) {
    const Record* record = arts.find(id);
    return record && record->name() == name;
  }
  std::size_t mask() const { return slots_.size() - 1; }

  void update(const IdMap<Record>& arts) {
    arts.forEachDifference(seen_, [&](Id id, const Record* was, const Record* is) {
      const bool before = was && !was->name().empty(), now = is && !is->name().empty();
      if (before && now && was->name() == is->name()) return;
      if (before) ++leftBehind_;
      if (now) add(arts, hashOf(is->name()), id);
    });
    seen_ = arts;
    if (leftBehind_ > 0 && 2 * leftBehind_ >= count_) rebuild(arts, slots_.size());
  }

  // Adds the pair unless the table holds it, the table kept at most half full (those left behind in
  // `arts` dropped as it grows).
  void add(const IdMap<Record>& arts, uint64_t hash, Id id) {
    if (2 * (count_ + 1) > slots_.size()) rebuild(arts, std::max<std::size_t>(64, 2 * slots_.size()));
    std::size_t at = hash & mask();
    for (; slots_[at].id; at = (at + 1) & mask())
      if (slots_[at].hash == hash && slots_[at].id == id) return;
    slots_[at] = {hash, id};
    ++count_;
  }

  // Lays the pairs out again in `size` slots, without those whose art no longer bears the name in
  // `arts`.
  void rebuild(const IdMap<Record>& arts, std::size_t size) {
    std::vector<Slot> pairs;
    pairs.reserve(count_);
    for (const Slot& slot : slots_) {
      if (!slot.id) continue;
      const Record* record = arts.find(slot.id);
      if (record && !record->name().empty() && hashOf(record->name()) == slot.hash) pairs.push_back(slot);
    }
    slots_.assign(size, Slot{0, 0});
    for (const Slot& pair : pairs) {
      std::size_t at = pair.hash & mask();
      while (slots_[at].id) at = (at + 1) & mask();
      slots_[at] = pair;
    }
    count_ = pairs.size();
    leftBehind_ = 0;
  }

  std::vector<Slot> slots_;  // a power of two, at least twice the pairs
  IdMap<Record> seen_;       // the table as the index last saw it
  std::size_t count_ = 0;       // the pairs in `slots_`
  std::size_t leftBehind_ = 0;  // of them, about how many no longer bear their name
};

}  // namespace host::doc
