// The document's gradients, found by id and by name. A trail steps a gradient of its own for each
// copy it makes, so a document may hold tens of thousands of them: the records stand in one array
// and two open-addressed tables of indices find them in a probe or two over memory that stays
// together, where tables of linked nodes miss the cache at every link once they outgrow it. Ids
// grow as gradients are made and a stepped gradient is named after its source with a number that
// grows, so neighbouring ids and names are placed side by side: a run of copies makes and a
// regeneration removes its gradients with a few cache lines of each table.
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
  std::size_t size() const { return records_.size() - free_.size(); }
  const Gradient* find(uint64_t id) const {
    const std::size_t slot = findId(id);
    return slot == kNone ? nullptr : &records_[byId_[slot].index - 1].gradient;
  }
  bool hasName(std::string_view name) const { return findName(name) != kNone; }
  // Every id, in no particular order.
  template <typename Visit>
  void forEachId(Visit&& visit) const {
    for (const Record& record : records_)
      if (record.id != 0) visit(record.id);
  }

  // Adds a gradient whose id and name no other has.
  void add(uint64_t id, Gradient gradient) {
    std::size_t index = 0;  // + 1
    if (free_.empty()) {
      if ((records_.size() + 1) * 4 > byId_.size() * 3) grow();
      records_.push_back({id, std::move(gradient)});
      index = records_.size();
    } else {
      index = free_.back();
      free_.pop_back();
      records_[index - 1] = {id, std::move(gradient)};
    }
    place(byId_, idHash(id), index);
    place(byName_, nameHash(records_[index - 1].gradient.name), index);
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
  // Removes the gradient of `id`, which exists; its record stays free for the next one added.
  void erase(uint64_t id) {
    const std::size_t idSlot = findId(id);
    const uint32_t index = byId_[idSlot].index;
    remove(byId_, idSlot);
    remove(byName_, findName(records_[index - 1].gradient.name));
    records_[index - 1] = Record{};
    free_.push_back(index);
  }

 private:
  struct Record {
    uint64_t id = 0;
    Gradient gradient;
  };
  // A record's index + 1 (0: an empty slot) and the bits of its key's hash that place it, so that
  // a probe reads a record only where the hash matches. A free record has id 0, which no art or
  // gradient has.
  struct Slot {
    uint32_t index = 0;
    uint32_t hash = 0;
  };
  static constexpr std::size_t kNone = SIZE_MAX;

  // Runs of 16 ids stay together; the runs are spread.
  static uint32_t idHash(uint64_t id) {
    const auto run = static_cast<uint32_t>(((id >> 4) * 0x9e3779b97f4a7c15u) >> 32);
    return (run << 4) | static_cast<uint32_t>(id & 15);
  }
  // Names made after a stem ("Ramp 12", "Ramp 13") stay together the same way.
  static uint32_t nameHash(std::string_view name) {
    std::size_t stem = name.size();
    while (stem > 0 && name.size() - stem < 9 && name[stem - 1] >= '0' && name[stem - 1] <= '9') --stem;
    const std::size_t hash = std::hash<std::string_view>{}(name.substr(0, stem));
    if (stem == name.size()) return static_cast<uint32_t>(hash ^ (hash >> 32));
    uint32_t number = 0;
    for (char digit : name.substr(stem)) number = number * 10 + static_cast<uint32_t>(digit - '0');
    const auto run = static_cast<uint32_t>(((hash + (number >> 4)) * 0x9e3779b97f4a7c15u) >> 32);
    return (run << 4) | (number & 15);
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
      if (records_[k].id == 0) continue;
      place(byId_, idHash(records_[k].id), k + 1);
      place(byName_, nameHash(records_[k].gradient.name), k + 1);
    }
  }

  std::vector<Record> records_;
  std::vector<uint32_t> free_;       // indices + 1 of free records
  std::vector<Slot> byId_, byName_;  // sizes a power of two, at least 16
};

}  // namespace host::doc
