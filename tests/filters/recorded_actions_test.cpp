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

// Each key the host is told of is once in the action: a row's action key, with its label and the
// type its row records (or declares), or "reproduce random", which no row carries; and every row's
// action key is told of.
void ExpectRegisteredAsTheRowsSay(const ActionDescription& action, std::span<const RecordKey> rows) {
  SCOPED_TRACE(action.name);
  std::set<std::string> registered;
  for (const ActionKey& key : action.keys) {
    EXPECT_TRUE(registered.insert(FourChars(key.key)).second) << FourChars(key.key) << " registered twice";
    const RecordKey* row = RowOfAction(rows, key.key);
    if (row == nullptr) {
      EXPECT_EQ(KeyAndType(key.key, key.type), "rRnd bool");
      continue;
    }
    EXPECT_EQ(key.type, row->actionDeclared != 0 ? row->actionDeclared : row->actionType) << FourChars(key.key);
    EXPECT_STREQ(key.label, row->actionLabel);
    EXPECT_EQ(key.shown, *row->actionLabel != '\0');
  }
  registered.erase("rRnd");
  EXPECT_EQ(Differences(registered, Carried(rows, false)), std::vector<std::string>{});
}

TEST(RecordedActionsTest, EveryFilterRegistersTheKeysItsRowsCarry) {
  for (const ActionDescription* action : PGActions()) {
    const auto filter = std::find_if(std::begin(kFilterRows), std::end(kFilterRows),
                                     [&](const FilterRows& f) { return f.id == action->id; });
    ASSERT_NE(filter, std::end(kFilterRows)) << action->name << ": no rows for the action";
    ExpectRegisteredAsTheRowsSay(*action, filter->rows());
  }
}

// The fractalize action registers its flags and its level as reals but records them as their rows'
// types, and "reproduce random" is none of its keys.
TEST(RecordedActionsTest, TheFractalizeActionRegistersTheKeysItsRowsCarry) {
  ExpectRegisteredAsTheRowsSay(FractalizeAction(), FractalizeParamKeys());
  for (const ActionKey& key : FractalizeAction().keys) EXPECT_NE(FourChars(key.key), "rRnd");
}

}  // namespace
}  // namespace kaleidon::testing
