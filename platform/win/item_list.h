// The rows of a list box or a combo box and the messages both answer the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace win::detail {

struct ListItem {
  std::u16string text;
  uintptr_t data = 0;
  bool selected = false;
  int32_t image = -1;  // a combo box's pictures
  int32_t selectedImage = -1;
};

// The row operations, whatever message number each class gives them.
enum class ItemOp { Add, Insert, Delete, Reset, Count, GetText, GetTextLength, SetData, GetData, FindExact };

struct ItemMessage {
  uint32_t message;
  ItemOp op;
};

class ItemList {
 public:
  std::vector<ListItem> items;
  bool valid(LResult index) const { return index >= 0 && static_cast<size_t>(index) < items.size(); }
  LResult count() const { return static_cast<LResult>(items.size()); }
  // Answers the row message, or nothing when the message is not one of them. `removed` is the
  // index of a deleted row, for the caller to move its selection.
  std::optional<LResult> answer(ItemOp op, WParam wp, LParam lp, bool sorted, LResult* removed);
};

std::optional<ItemOp> itemOpFor(uint32_t message, const ItemMessage* table, size_t size);

}  // namespace win::detail
