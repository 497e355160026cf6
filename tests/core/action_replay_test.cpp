// The replay of recorded actions through the loaded plug-in: the keys each feature reads, their
// conversions, and replays that must apply nothing.
#include <map>
#include <sstream>

#include "platform/host/actions.h"
#include "platform/sdk/suites/action_manager.h"
#include "tests/core/plugin_session.h"

namespace kaleidon::testing {
namespace {

// The keys of a live object's data and their values.
using DataKeys = std::map<std::string, double>;

class ActionReplay : public PluginSession {
 protected:
  void SetUp() override {
    Start();
    app->notify("AI Document Opened Notifier");
    ASSERT_TRUE(FractalizeActionRegistered());
    source = Square("source", 0);
    Select(source);
  }

  // KEY=VALUE arguments written as a scenario writes them: typed as the action registered them,
  // readable as the type the recording writes.
  host::ActionParams Params(const std::string& action, std::initializer_list<std::string> arguments) {
    host::ActionParams params;
    const host::ActionRecord* record = app->actions().find(action);
    for (const std::string& argument : arguments) {
      const std::size_t equals = argument.find('=');
      const uint32_t key = *host::fourCharCode(argument.substr(0, equals));
      for (const host::ActionParamKey& registered : record->keys) {
        if (registered.key == key) {
          params[key] = *host::parseWrittenActionValue(registered.type, argument.substr(equals + 1));
        }
      }
    }
    return params;
  }
  sdk::ErrorCode Play(const std::string& action, std::initializer_list<std::string> arguments) {
    sdk::ErrorCode result = 0;
    app->userAction([&] { result = app->playAction(action, Params(action, arguments)); });
    return result;
  }

  std::vector<sdk::ArtHandle> LiveObjects() {
    std::vector<sdk::ArtHandle> found;
    for (sdk::ArtHandle art : document().children(document().currentLayer()))
      if (document().type(art) == doc::ArtType::kPluginArt) found.push_back(art);
    return found;
  }
  // The data of the one live object made by the replay.
  DataKeys LiveData() {
    const std::vector<sdk::ArtHandle> live = LiveObjects();
    EXPECT_EQ(live.size(), 1u);
    if (live.empty()) return {};
    const doc::Binary bytes = document().pluginData(live.front()).bytes;
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    DataKeys keys;
    std::string line;
    while (std::getline(lines, line)) {
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos || line[0] == '$') continue;
      keys[line.substr(0, tab)] = std::stod(line.substr(tab + 1));
    }
    return keys;
  }
  void ExpectData(const DataKeys& expected) {
    const DataKeys data = LiveData();
    for (const auto& [key, value] : expected) {
      ASSERT_TRUE(data.count(key)) << key;
      EXPECT_NEAR(data.at(key), value, 1e-6) << key;
    }
  }

  sdk::ArtHandle source = nullptr;
};

struct ReplayCase {
  const char* action;
  std::initializer_list<std::string> arguments;
  DataKeys expected;
};

// Percentages arrive as the record's fraction times 100, angles in degrees.
const ReplayCase kReplayCases[] = {
    {"KdN4_Cutout_Action", {"shad=50#Prc", "ofst=3#Pxl", "angl=90#Ang", "step=4"},
     {{"A", 0.5}, {"B", 3}, {"C", 1.5707963}, {"D", 4}}},
    {"KdN4_Emboss_Action", {"emSt=2:影のみ", "cntr=25#Prc", "ofst=2", "angl=180#Ang", "rvrs=1", "step=6"},
     {{"A", 2}, {"B", 0.25}, {"C", 2}, {"D", 3.1415927}, {"E", 1}, {"F", 6}}},
    {"KdN4_DropShadow_Action", {"dnst=40#Prc", "ofst=5", "angl=45#Ang", "tpcy=30#Prc"},
     {{"A", 0.4}, {"B", 5}, {"C", 0.7853982}, {"D", 0.3}}},
    // The feed is a percentage only in its first unit.
    {"KdN4_Generation_Action", {"cpyN=3", "mvSt=0", "move=150#Prc", "sizR=80#Prc", "angl=30#Ang", "rotR=10#Ang", "styl=1"},
     {{"A", 3}, {"B", 0}, {"C", 1.5}, {"D", 0.8}, {"E", 0.5235988}, {"F", 0.1745329}, {"G", 1}}},
    {"KdN4_Generation_Action", {"cpyN=3", "mvSt=1", "move=150#Pxl", "sizR=80#Prc", "angl=30#Ang", "rotR=10#Ang", "styl=0"},
     {{"B", 1}, {"C", 150}, {"G", 0}}},
};

TEST_F(ActionReplay, ReadsTheFeaturesKeysAndAppliesTheFilter) {
  for (const ReplayCase& replay : kReplayCases) {
    SCOPED_TRACE(replay.action);
    Select(source);
    ASSERT_EQ(Play(replay.action, replay.arguments), sdk::kNoError);
    ExpectData(replay.expected);
    // The source is wrapped in the live object; undo brings it back for the next case.
    document().undo();
  }
}

// Only the offsets and the axis count the symmetry uses are read; the others keep the record's.
TEST_F(ActionReplay, ReflectionsReadTheKeysOfItsSymmetry) {
  ASSERT_EQ(Play("KdN4_Reflections_Action", {"axSt=3", "hOfs=11", "vOfs=22", "axNm=5"}), sdk::kNoError);
  ExpectData({{"A", 3}, {"B", 11}, {"C", 22}, {"D", 5}});
  struct Case {
    std::initializer_list<std::string> arguments;
    DataKeys expected;
  };
  const Case cases[] = {
      {{"axSt=0", "vOfs=33"}, {{"A", 0}, {"B", 11}, {"C", 33}, {"D", 5}}},
      {{"axSt=1", "hOfs=44"}, {{"A", 1}, {"B", 44}, {"C", 33}, {"D", 5}}},
      {{"axSt=2", "hOfs=55", "vOfs=66"}, {{"A", 2}, {"B", 55}, {"C", 66}, {"D", 5}}},
  };
  for (const Case& c : cases) {
    document().undo();
    Select(source);
    ASSERT_EQ(Play("KdN4_Reflections_Action", c.arguments), sdk::kNoError);
    ExpectData(c.expected);
  }
}

TEST_F(ActionReplay, AKeyThatCannotBeReadAppliesNothing) {
  EXPECT_EQ(Play("KdN4_Cutout_Action", {"shad=50#Prc", "ofst=3", "angl=90#Ang"}), sdk::fourCC("!FND"));
  EXPECT_EQ(LiveObjects().size(), 0u);
  host::ActionParams mistyped = Params("KdN4_Cutout_Action", {"shad=50#Prc", "ofst=3", "angl=90#Ang"});
  mistyped[*host::fourCharCode("step")] = *host::parseActionValue(sdk::kActionReal, "4");
  sdk::ErrorCode result = 0;
  app->userAction([&] { result = app->playAction("KdN4_Cutout_Action", mistyped); });
  EXPECT_EQ(result, sdk::kBadParameter);
  EXPECT_EQ(LiveObjects().size(), 0u);
  // Nothing of the failed replays reached the record.
  ASSERT_EQ(Play("KdN4_Reflections_Action", {"axSt=0", "vOfs=7"}), sdk::kNoError);
  ExpectData({{"C", 7}});
}

// Every number passes the row of its field: one the row refuses (not finite, a choice whose
// filter names no other) ends the replay and applies nothing; one the panel would not offer is
// kept as the filter defines it, unless the row guards it.
TEST_F(ActionReplay, NumbersPassTheRowsOfTheirFields) {
  struct Refused {
    const char* action;
    std::initializer_list<std::string> arguments;
  };
  const Refused refused[] = {
      {"KdN4_Cutout_Action", {"shad=nan#Prc", "ofst=3", "angl=90#Ang", "step=4"}},
      {"KdN4_Emboss_Action", {"emSt=0", "cntr=25#Prc", "ofst=2", "angl=inf#Ang", "rvrs=1", "step=6"}},
      {"KdN4_DropShadow_Action", {"dnst=40#Prc", "ofst=-inf", "angl=45#Ang", "tpcy=30#Prc"}},
      {"KdN4_Generation_Action",
       {"cpyN=3", "mvSt=1", "move=nan#Pxl", "sizR=80#Prc", "angl=0#Ang", "rotR=0#Ang", "styl=0"}},
      {"KdN4_Reflections_Action", {"axSt=1", "hOfs=nan"}},
  };
  for (const Refused& replay : refused) {
    SCOPED_TRACE(*(replay.arguments.begin() + 1));
    EXPECT_EQ(Play(replay.action, replay.arguments), sdk::kBadParameter);
    EXPECT_EQ(LiveObjects().size(), 0u);
  }

  const ReplayCase kept[] = {
      // The shade is held to the inks' range and the offset to widths that are none below 0.
      {"KdN4_Cutout_Action", {"shad=150#Prc", "ofst=-4#Pxl", "angl=720#Ang", "step=0"},
       {{"A", 1}, {"B", 0}, {"C", 12.5663706}, {"D", 0}}},
      {"KdN4_Emboss_Action", {"emSt=3", "cntr=-500#Prc", "ofst=-2", "angl=-720#Ang", "rvrs=0", "step=99999"},
       {{"A", 3}, {"B", -1}, {"C", -2}, {"D", -12.5663706}, {"F", 99999}}},
      {"KdN4_Generation_Action",
       {"cpyN=1", "mvSt=2", "move=50000#Pxl", "sizR=1e9#Prc", "angl=0#Ang", "rotR=1e9#Ang", "styl=3"},
       {{"A", 1}, {"B", 2}, {"C", 50000}, {"D", 1e7}, {"F", 17453292.5199433}, {"G", 3}}},
      {"KdN4_Reflections_Action", {"axSt=3", "hOfs=-1e6", "vOfs=1e6", "axNm=-2"},
       {{"B", -1e6}, {"C", 1e6}, {"D", -2}}},
  };
  for (const ReplayCase& replay : kept) {
    SCOPED_TRACE(replay.action);
    Select(source);
    ASSERT_EQ(Play(replay.action, replay.arguments), sdk::kNoError);
    ExpectData(replay.expected);
    document().undo();
  }
}

TEST_F(ActionReplay, UserDataThatIsNotTheActionsSlotAppliesNothing) {
  const int16_t cutoutId = 4, unusedId = 1;
  const host::ActionParams params = Params("KdN4_Cutout_Action", {"shad=50#Prc", "ofst=3", "angl=90#Ang", "step=4"});
  for (const void* userData : {static_cast<const void*>(&cutoutId), static_cast<const void*>(&unusedId),
                               static_cast<const void*>(nullptr)}) {
    host::ActionParams values = params;
    sdk::DoActionMessage message;
    message.userData = const_cast<void*>(userData);
    message.parameters = reinterpret_cast<sdk::ActionParamsHandle>(&values);
    app->actions().beginReplay(values);
    EXPECT_EQ(app->send("Action Manager", "Do Action", message), sdk::kNoError);
    app->actions().endReplay();
  }
  EXPECT_EQ(LiveObjects().size(), 0u);
}

// The fractalize action is recorded with other types than it registers: its generator enumerated,
// its flags boolean.
TEST_F(ActionReplay, FractalizeReadsItsKeysIntoACopyOfItsRecord) {
  const auto typed = [](uint32_t type, const char* text) { return *host::parseActionValue(type, text); };
  host::ActionParams params{
      {*host::fourCharCode("gene"), typed(sdk::kActionEnumerated, "3:直角三角形２")},
      {*host::fourCharCode("levl"), typed(sdk::kActionInteger, "2")},
      {*host::fourCharCode("dens"), typed(sdk::kActionReal, "5")},
      {*host::fourCharCode("genH"), typed(sdk::kActionReal, "100#Prc")},
      {*host::fourCharCode("unev"), typed(sdk::kActionReal, "0#Prc")},
      {*host::fourCharCode("uneU"), typed(sdk::kActionInteger, "0")},
      {*host::fourCharCode("rvsH"), typed(sdk::kActionBoolean, "1")},
  };
  EXPECT_EQ(app->playAction("KdN4_Fractalize_Action", params), sdk::kNoError);
  // The optional keys may be missing; a required one may not.
  params.erase(*host::fourCharCode("rvsH"));
  EXPECT_EQ(app->playAction("KdN4_Fractalize_Action", params), sdk::kNoError);
  params.erase(*host::fourCharCode("unev"));
  EXPECT_EQ(app->playAction("KdN4_Fractalize_Action", params), sdk::fourCC("!FND"));
  // The copy is host memory given back on every path.
  for (const std::string& name : app->blocks().allocatedNames()) EXPECT_NE(name, "FractalizeParams");
  EXPECT_EQ(app->strings().liveCount(), 0u);
}

}  // namespace
}  // namespace kaleidon::testing
