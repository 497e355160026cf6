// The recorded actions and the record rows that carry their keys agree: every key of an action is
// the action key of one row, of the type that row records and replays, but for the few keys a
// feature records by its own rules; and every row with an action key is a key of its action.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "filters/pg_actions.h"
#include "presets/record_table.h"

namespace kaleidon {
namespace {

std::string Name(uint32_t key) {
  return {static_cast<char>(key >> 24), static_cast<char>(key >> 16), static_cast<char>(key >> 8),
          static_cast<char>(key)};
}

// Keys that a feature records by rules of its own, with no row: the step mode written with the
// count, the random seed, the frame's and generation's spacing unit.
const std::set<std::pair<std::string, std::string>> kOwnRules = {
    {"KdN4_Explosion_Action", "seed"}, {"KdN4_Galaxy_Action", "seed"},
};

TEST(ActionRows, EveryActionKeyIsARowsKeyOfTheSameTypeAndEveryRowsKeyIsRegistered) {
  for (const ActionDescription* action : kPGActions) {
    SCOPED_TRACE(action->name);
    ASSERT_NE(action->rows, nullptr);
    const auto rows = action->rows();
    for (const ActionKey& key : action->keys) {
      SCOPED_TRACE(Name(key.key));
      const RecordKey* row = RowOfAction(rows, key.key);
      if (kOwnRules.count({action->name, Name(key.key)}) != 0) {
        EXPECT_EQ(row, nullptr) << "now has a row: take it off the list";
        continue;
      }
      ASSERT_NE(row, nullptr) << "registered, but no row records it";
      EXPECT_EQ(key.type, row->actionType);
    }
    for (const RecordKey& row : rows) {
      if (row.action == 0) continue;
      SCOPED_TRACE(row.key);
      EXPECT_TRUE(std::any_of(action->keys.begin(), action->keys.end(),
                              [&](const ActionKey& key) { return key.key == row.action; }))
          << Name(row.action) << " is recorded, but not registered";
    }
  }
}

}  // namespace
}  // namespace kaleidon
