// Records the host hands out by handle: the handle is the record's address, which a deque keeps
// stable; a handle the host did not hand out is not found.
#pragma once

#include <deque>

namespace host {

template <class Record, class Handle>
class HandleRecords {
 public:
  Handle add(Record record) {
    records_.push_back(std::move(record));
    return handleOf(records_.back());
  }
  // Newest first: the record in use is nearly always the last one handed out (a drawer during its
  // draw), and a drag adds one per step.
  Record* find(Handle handle) {
    for (auto record = records_.rbegin(); record != records_.rend(); ++record)
      if (handleOf(*record) == handle) return &*record;
    return nullptr;
  }
  const Record* find(Handle handle) const { return const_cast<HandleRecords*>(this)->find(handle); }
  static Handle handleOf(const Record& record) { return reinterpret_cast<Handle>(const_cast<Record*>(&record)); }

  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }
  std::size_t size() const { return records_.size(); }

 private:
  std::deque<Record> records_;
};

}  // namespace host
