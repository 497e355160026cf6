// The recorded actions' registrations against the record rows that record and replay them: every
// key the host is told of is a row's action key, registered with the row's label and the type the
// row records, and every row's action key is told of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/globals.h"
#include "effects/fractalize_ctrlr.h"
#include "filters/pg_actions.h"
#include "presets/record_table.h"
#include "presets/records/border.h"
#include "presets/records/circle.h"
#include "presets/records/cutout.h"
#include "presets/records/emboss.h"
#include "presets/records/explosion.h"
#include "presets/records/fractalize.h"
#include "presets/records/frame.h"
#include "presets/records/galaxy.h"
#include "presets/records/generation.h"
#include "presets/records/neon.h"
#include "presets/records/reflections.h"
#include "presets/records/shadow.h"

namespace kaleidon::testing {
namespace {

// The four characters of a key or a type, first character first.
std::string FourChars(uint32_t code) {
  std::string text(4, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xff);
  return text;
}

std::string KeyAndType(uint32_t key, uint32_t type) { return FourChars(key) + " " + FourChars(type); }

std::set<std::string> Registered(const ActionDescription& action, bool withTypes = true) {
  std::set<std::string> keys;
  for (const ActionKey& key : action.keys) keys.insert(withTypes ? KeyAndType(key.key, key.type) : FourChars(key.key));
  return keys;
}

std::set<std::string> Carried(std::span<const RecordKey> rows, bool withTypes = true) {
  std::set<std::string> keys;
  for (const RecordKey& row : rows) {
    if (row.action != 0) keys.insert(withTypes ? KeyAndType(row.action, row.actionType) : FourChars(row.action));
  }
  return keys;
}

// What one set holds and the other does not, each entry marked with its side.
std::vector<std::string> Differences(const std::set<std::string>& registered, const std::set<std::string>& carried) {
  std::vector<std::string> differences;
  for (const std::string& key : registered)
    if (!carried.contains(key)) differences.push_back("registered only: " + key);
  for (const std::string& key : carried)
    if (!registered.contains(key)) differences.push_back("in the rows only: " + key);
  return differences;
}

struct FilterRows {
  ActionId id;
  std::span<const RecordKey> (*rows)();
};

constexpr FilterRows kFilterRows[] = {
    {kActionBorder, BorderParamKeys},         {kActionCircle, CircleParamKeys},
    {kActionCutout, CutoutParamKeys},         {kActionEmboss, EmbossParamKeys},
    {kActionExplosion, ExplosionParamKeys},   {kActionFrame, FrameParamKeys},
    {kActionGalaxy, GalaxyParamKeys},         {kActionGeneration, GenerationParamKeys},
    {kActionNeon, NeonParamKeys},             {kActionReflections, ReflectionsParamKeys},
    {kActionShadow, ShadowParamKeys},
};

// Every key the host is told of is once in the action: a row's action key, with its label and the
// type its row records (or declares), or "reproduce random", which no row carries.
TEST(RecordedActionsTest, EveryFilterRegistersTheKeysItsRowsCarry) {
  for (const ActionDescription* action : PGActions()) {
    SCOPED_TRACE(action->name);
    const auto filter = std::find_if(std::begin(kFilterRows), std::end(kFilterRows),
                                     [&](const FilterRows& f) { return f.id == action->id; });
    ASSERT_NE(filter, std::end(kFilterRows)) << "no rows for the action";
    std::set<std::string> registered;
    for (const ActionKey& key : action->keys) {
      EXPECT_TRUE(registered.insert(FourChars(key.key)).second) << FourChars(key.key) << " registered twice";
      const RecordKey* row = RowOfAction(filter->rows(), key.key);
      if (row == nullptr) {
        EXPECT_EQ(KeyAndType(key.key, key.type), "rRnd bool");
        continue;
      }
      EXPECT_EQ(key.type, row->actionDeclared != 0 ? row->actionDeclared : row->actionType) << FourChars(key.key);
      EXPECT_STREQ(key.label, row->actionLabel);
      EXPECT_EQ(key.shown, *row->actionLabel != '\0');
    }
    std::set<std::string> registeredRows = registered;
    registeredRows.erase("rRnd");
    EXPECT_EQ(Differences(registeredRows, Carried(filter->rows(), false)), std::vector<std::string>{});
  }
}

// The fractalize action registers most keys as reals but records flags, a count and a choice, as
// its rows say: only the keys are compared.
TEST(RecordedActionsTest, TheFractalizeActionRegistersTheKeysItsRowsCarry) {
  EXPECT_EQ(Differences(Registered(FractalizeAction(), false), Carried(FractalizeParamKeys(), false)),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace kaleidon::testing
