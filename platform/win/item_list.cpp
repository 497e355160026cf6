/*
 * Answers the row messages that list boxes and combo boxes share, on a vector of ListItem kept in
 * an ItemList. A control class maps its own message numbers to an ItemOp with itemOpFor and a
 * table, then hands the op to answer. answer adds, inserts, deletes, reads or searches rows, and
 * reports a removed row through `removed` so the caller can move its own indexes. Text comparisons
 * fold only ASCII A–Z to lower case.
 */
#include "platform/win/item_list.h"

#include <algorithm>

#include "platform/win/controls.h"

namespace win::detail {

namespace {

// Only ASCII capitals are folded; every other character compares by its code unit.
char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool lessFolded(const std::u16string& a, const std::u16string& b) {
  // Case-insensitive ordering that keeps a sorted list in order.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return folded(x) < folded(y); });
}

bool equalFolded(std::u16string_view a, std::u16string_view b) {
  // The size check comes first, so std::equal never reads past the end of `b`.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return folded(x) == folded(y);
         });
}

std::u16string textParam(LParam lp) {
  // A null pointer reads as the empty text; any other pointer must point at a zero-terminated
  // text.
  auto text = reinterpret_cast<const char16_t*>(lp);
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

std::optional<LResult> ItemList::answer(ItemOp op, WParam wp, LParam lp, bool sorted, LResult* removed) {
  // wParam is read as signed, so an all-bits-set wParam reads as -1.
  auto index = static_cast<LResult>(static_cast<intptr_t>(wp));
  switch (op) {
    case ItemOp::Add: {
      ListItem item{textParam(lp)};
      // upper_bound places a new row after every row whose folded text is equal. For example,
      // adding "b" to {"A", "B", "c"} inserts at index 2, and that index is returned.
      auto at = sorted ? std::upper_bound(items.begin(), items.end(), item,
                                          [](const ListItem& a, const ListItem& b) { return lessFolded(a.text, b.text); })
                       : items.end();
      return static_cast<LResult>(items.insert(at, std::move(item)) - items.begin());
    }
    case ItemOp::Insert:
      // An index of -1 means the end.
      if (index == -1) index = count();
      // An index equal to the count is allowed and appends the row.
      if (index < 0 || index > count()) return kListError;
      items.insert(items.begin() + index, ListItem{textParam(lp)});
      return index;
    case ItemOp::Delete:
      if (!valid(index)) return kListError;
      items.erase(items.begin() + index);
      if (removed) *removed = index;
      // Delete answers with the number of rows left.
      return count();
    case ItemOp::Reset:
      items.clear();
      // -2 tells the caller that every row is gone.
      if (removed) *removed = -2;
      return 0;
    case ItemOp::Count:
      return count();
    case ItemOp::GetText: {
      if (!valid(index)) return kListError;
      const std::u16string& text = items[static_cast<size_t>(index)].text;
      // With a null buffer only the length is returned; otherwise the buffer must hold the text
      // plus its terminating zero.
      if (auto out = reinterpret_cast<char16_t*>(lp)) {
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
      }
      return static_cast<LResult>(text.size());
    }
    case ItemOp::GetTextLength:
      return valid(index) ? static_cast<LResult>(items[static_cast<size_t>(index)].text.size()) : kListError;
    case ItemOp::SetData:
      if (!valid(index)) return kListError;
      items[static_cast<size_t>(index)].data = static_cast<uintptr_t>(lp);
      return 0;
    case ItemOp::GetData:
      return valid(index) ? static_cast<LResult>(items[static_cast<size_t>(index)].data) : kListError;
    case ItemOp::FindExact: {
      std::u16string wanted = textParam(lp);
      for (LResult k = 1; k <= count(); ++k) {
        // The search starts after `index` and wraps around, and any negative index starts at row
        // 0. With 3 rows and index 1, it checks rows 2, 0 and 1. On an empty list the loop never
        // runs, so there is no modulo by zero.
        LResult i = ((index < 0 ? -1 : index) + k) % count();
        if (equalFolded(items[static_cast<size_t>(i)].text, wanted)) return i;
      }
      return kListError;
    }
  }
  // Reached only for an op value outside the enumerators.
  return std::nullopt;
}

std::optional<ItemOp> itemOpFor(uint32_t message, const ItemMessage* table, size_t size) {
  // Linear search, in which the first matching entry wins.
  for (size_t i = 0; i < size; ++i)
    if (table[i].message == message) return table[i].op;
  return std::nullopt;
}

}  // namespace win::detail
