// The document's gradients, found by id and by name. A trail steps a gradient of its own for each
// copy it makes, so a document may hold tens of thousands of them: the records stand in one array
// and two open-addressed tables of indices find them in a probe or two over memory that stays
// together, where tables of linked nodes miss the cache at every link once they outgrow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/doc/style.h"

namespace host::doc {

class GradientTable {
 public:
  std::size_t size() const { return records_.size(); }
  const Gradient* find(uint64_t id) const {
    const std::size_t slot = findId(id);
    return slot == kNone ? nullptr : &records_[byId_[slot].index - 1].gradient;
  }
  bool hasName(std::string_view name) const { return findName(name) != kNone; }
  // Every id, in no particular order.
  template <typename Visit>
  void forEachId(Visit&& visit) const {
    for (const Record& record : records_) visit(record.id);
  }

  // Adds a gradient whose id and name no other has.
  void add(uint64_t id, Gradient gradient) {
    if ((records_.size() + 1) * 4 > byId_.size() * 3) grow();
    records_.push_back({id, std::move(gradient)});
    place(byId_, idHash(id), records_.size());
    place(byName_, nameHash(records_.back().gradient.name), records_.size());
  }
  // Replaces the gradient of `id`, which exists; the new name is free or its own already.
  void replace(uint64_t id, Gradient gradient) {
    const uint32_t index = byId_[findId(id)].index;
    Gradient& held = records_[index - 1].gradient;
    if (gradient.name != held.name) {
      remove(byName_, findName(held.name));
      place(byName_, nameHash(gradient.name), index);
    }
    held = std::move(gradient);
  }
  // Removes the gradient of `id`, which exists; the last record takes its place in the array.
  void erase(uint64_t id) {
    const std::size_t idSlot = findId(id);
    const uint32_t index = byId_[idSlot].index;
    const std::size_t nameSlot = findName(records_[index - 1].gradient.name);
    remove(byId_, idSlot);
    remove(byName_, nameSlot);
    if (index != records_.size()) {
      Record& last = records_.back();
      byId_[findId(last.id)].index = index;
      byName_[findName(last.gradient.name)].index = index;
      records_[index - 1] = std::move(last);
    }
    records_.pop_back();
  }

 private:
  struct Record {
    uint64_t id = 0;
    Gradient gradient;
  };
  // A record's index + 1 (0: an empty slot) and the bits of its key's hash that place it, so that
  // a probe reads a record only where the hash matches.
  struct Slot {
    uint32_t index = 0;
    uint32_t hash = 0;
  };
  static constexpr std::size_t kNone = SIZE_MAX;

  static uint32_t idHash(uint64_t id) { return static_cast<uint32_t>((id * 0x9e3779b97f4a7c15u) >> 32); }
  static uint32_t nameHash(std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>{}(name);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
  }

  // The slot of the record whose key `matches`, or kNone. Tables are never full.
  template <typename Matches>
  std::size_t probe(const std::vector<Slot>& table, uint32_t hash, Matches&& matches) const {
    if (table.empty()) return kNone;
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      if (table[i].index == 0) return kNone;
      if (table[i].hash == hash && matches(records_[table[i].index - 1])) return i;
    }
  }
  std::size_t findId(uint64_t id) const {
    return probe(byId_, idHash(id), [&](const Record& record) { return record.id == id; });
  }
  std::size_t findName(std::string_view name) const {
    return probe(byName_, nameHash(name), [&](const Record& record) { return record.gradient.name == name; });
  }

  static void place(std::vector<Slot>& table, uint32_t hash, std::size_t index) {
    const std::size_t mask = table.size() - 1;
    std::size_t i = hash & mask;
    while (table[i].index != 0) i = (i + 1) & mask;
    table[i] = {static_cast<uint32_t>(index), hash};
  }
  // Empties slot `i`, moving back the slots after it that would no longer be found past the gap.
  static void remove(std::vector<Slot>& table, std::size_t i) {
    const std::size_t mask = table.size() - 1;
    for (std::size_t j = (i + 1) & mask; table[j].index != 0; j = (j + 1) & mask) {
      // A slot may fill the gap when its home does not lie between the gap and itself.
      if (((j - (table[j].hash & mask)) & mask) >= ((j - i) & mask)) {
        table[i] = table[j];
        i = j;
      }
    }
    table[i] = Slot{};
  }
  // Doubles the tables, kept at most three quarters full.
  void grow() {
    const std::size_t size = byId_.empty() ? 16 : byId_.size() * 2;
    byId_.assign(size, Slot{});
    byName_.assign(size, Slot{});
    for (std::size_t k = 0; k < records_.size(); ++k) {
      place(byId_, idHash(records_[k].id), k + 1);
      place(byName_, nameHash(records_[k].gradient.name), k + 1);
    }
  }

  std::vector<Record> records_;
  std::vector<Slot> byId_, byName_;  // sizes a power of two
};

}  // namespace host::doc
