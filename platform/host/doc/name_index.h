// The art of each name, so that finding art by name costs what bears the name, not the document.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host/doc/id_map.h"

namespace host::doc {

// The ids of each name in an art table. It is brought up to date at each lookup from what changed
// in the table since the last (`IdMap::forEachDifference`: a renamed, made, copied or erased art,
// and an undo or redo as much as an edit, costs what it changed), and built at the first lookup,
// so a document that is never searched by name pays nothing. A name keeps the ids that bore it
// until a lookup of it or a sweep finds they no longer do, so the table's changes are never
// searched for; the sweep comes once those left behind are as many as those kept.
template <typename Record>
class NameIndex {
 public:
  using Id = uint64_t;

  // The ids whose record in `arts` bears `name` (not empty), in increasing order.
  std::vector<Id> find(const IdMap<Record>& arts, std::string_view name) {
    update(arts);
    std::vector<Id> found;
    const auto bucket = ids_.find(name);
    if (bucket == ids_.end()) return found;
    found = bucket->second;
    keepBearers(arts, bucket->first, found);
    const std::size_t dropped = bucket->second.size() - found.size();
    entries_ -= dropped;
    leftBehind_ -= std::min(leftBehind_, dropped);
    if (found.empty()) ids_.erase(bucket);
    else bucket->second = found;
    return found;
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  void update(const IdMap<Record>& arts) {
    arts.forEachDifference(seen_, [&](Id id, const Record* was, const Record* is) {
      const std::string* before = was && !was->name().empty() ? &was->name() : nullptr;
      const std::string* now = is && !is->name().empty() ? &is->name() : nullptr;
      if (before && now && *before == *now) return;
      if (before) ++leftBehind_;
      if (now) {
        auto bucket = ids_.find(std::string_view(*now));
        if (bucket == ids_.end()) bucket = ids_.emplace(*now, std::vector<Id>{}).first;
        bucket->second.push_back(id);
        ++entries_;
      }
    });
    seen_ = arts;
    if (leftBehind_ > 0 && 2 * leftBehind_ >= entries_) {
      entries_ = 0;
      for (auto bucket = ids_.begin(); bucket != ids_.end();) {
        keepBearers(arts, bucket->first, bucket->second);
        entries_ += bucket->second.size();
        bucket = bucket->second.empty() ? ids_.erase(bucket) : std::next(bucket);
      }
      leftBehind_ = 0;
    }
  }

  // Keeps of `ids` those whose record bears `name`, each once, in increasing order.
  static void keepBearers(const IdMap<Record>& arts, const std::string& name, std::vector<Id>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::erase_if(ids, [&](Id id) {
      const Record* record = arts.find(id);
      return !record || record->name() != name;
    });
  }

  std::unordered_map<std::string, std::vector<Id>, Hash, std::equal_to<>> ids_;
  IdMap<Record> seen_;  // the table as the index last saw it
  std::size_t entries_ = 0;     // ids in `ids_`
  std::size_t leftBehind_ = 0;  // of them, about how many no longer bear their name
};

}  // namespace host::doc
