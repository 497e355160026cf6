// What plug-ins register with the host through its suites: menus, filters, live effects, tools,
// actions and annotators, kept as given and shown by the host's dump.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/host/app.h"
#include "platform/host/suites/action_manager.h"
#include "platform/host/suites/annotator.h"
#include "platform/host/suites/filter.h"
#include "platform/host/suites/menu.h"
#include "platform/host/suites/plugin_group.h"
#include "platform/host/suites/tool.h"
#include "platform/host/suites/unicode_string.h"
#include "tests/support/json_text.h"

namespace {

using kaleidon::testing::ParseJson;

// Each test gets its own host. self is declared after app, so pluginRef is called on a host that
// is already built.
class Registrations : public ::testing::Test {
 protected:
  // EXPECT rather than ASSERT because gtest's ASSERT cannot sit in a function returning a handle.
  // On failure, nullptr is returned.
  sdk::HostStringHandle string(const char* utf8) {
    sdk::HostStringHandle handle = nullptr;
    EXPECT_EQ(host::unicodeStringSuiteTable().newFromUtf8(utf8, &handle), sdk::kNoError);
    return handle;
  }

  host::HostApp app{host::HostOptions{}};
  const sdk::PluginRef self = app.pluginRef();
};

TEST_F(Registrations, MenusNestInOrderAndOnlyChoosableItemsAreFound) {
  const sdk::MenuSuite& menus = host::menuSuiteTable();
  sdk::MenuGroupHandle group = nullptr;
  // A group placed near an unknown group is refused with kNotFound.
  EXPECT_EQ(menus.addMenuGroup("Mine", 3, "No Such Group", &group), sdk::kNotFound);
  ASSERT_EQ(menus.addMenuGroup("Mine", 3, "Window Utilities", &group), sdk::kNoError);
  sdk::MenuItemHandle parent = nullptr, item = nullptr, separator = nullptr;
  // An item in an unknown group is refused in the same way.
  EXPECT_EQ(menus.addMenuItem(self, "x", "Nowhere", string("x"), 0, &item), sdk::kNotFound);
  ASSERT_EQ(menus.addMenuItem(self, "Sub", "Mine", string("Tools"), 0, &parent), sdk::kNoError);
  sdk::MenuGroupHandle submenu = nullptr;
  ASSERT_EQ(menus.addSubMenuGroup("SubGroup", 0, parent, &submenu), sdk::kNoError);
  // An item takes one submenu, so a second submenu on the same parent is refused.
  EXPECT_EQ(menus.addSubMenuGroup("Other", 0, parent, &submenu), sdk::kBadParameter);
  ASSERT_EQ(menus.addMenuItem(self, "A", "SubGroup", string("Live ボーダー"), 1, &item), sdk::kNoError);
  // The text "-" makes this item a separator.
  ASSERT_EQ(menus.addMenuItem(self, "Sep", "SubGroup", string("-"), 4, &separator), sdk::kNoError);
  // Adding the group again sets its options.
  ASSERT_EQ(menus.addMenuGroup("Mine", 4, "Window Utilities", &group), sdk::kNoError);

  // Lookup goes by item text. The separator and the parent that holds a submenu are not choosable,
  // so only the plain item is found.
  EXPECT_EQ(app.menus().choosableItems("Live ボーダー"), std::vector<sdk::MenuItemHandle>{item});
  EXPECT_TRUE(app.menus().choosableItems("-").empty());
  EXPECT_TRUE(app.menus().choosableItems("Tools").empty());

  const nlohmann::json dump = app.dumpJson()["plugin"]["menus"];
  ASSERT_EQ(dump.size(), 1u);
  // Both option sets of the group are kept, in the order given: first 3, then 4 from the second
  // add.
  EXPECT_EQ(dump[0]["options"], nlohmann::json::array({3, 4}));
  EXPECT_EQ(dump[0]["near"], "Window Utilities");
  const nlohmann::json& items = dump[0]["items"][0]["submenu"]["items"];
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["text"], "Live ボーダー");
  EXPECT_EQ(items[1]["options"], 4);
}

TEST_F(Registrations, AFilterGetsAMenuItemThatCanUpdateItself) {
  sdk::FilterData data{};
  // The category and the title are length-prefixed: the first byte is the count of bytes that
  // follow.
  data.category[0] = 3;
  std::memcpy(data.category + 1, "Cat", 3);
  data.title[0] = 2;
  std::memcpy(data.title + 1, "\x83\x41", 2);  // "ア" in code page 932
  sdk::FilterHandle filter = nullptr;
  ASSERT_EQ(host::filterSuiteTable().addFilter(self, "F", &data, 0, &filter), sdk::kNoError);
  sdk::MenuItemHandle item = nullptr;
  ASSERT_EQ(host::filterSuiteTable().getFilterMenuItem(filter, &item), sdk::kNoError);
  sdk::MenuUpdateCriteria criteria;
  criteria.selected = 2;
  // The criteria and the action number 1 are kept, and they show up under the menu item's
  // autoUpdate in the dump.
  ASSERT_EQ(host::menuSuiteTable().updateItemAutomatically(item, 1, &criteria), sdk::kNoError);

  const nlohmann::json dump = app.dumpJson()["plugin"]["filters"][0];
  EXPECT_EQ(dump["category"], "Cat");
  EXPECT_EQ(dump["title"], "ア");
  EXPECT_EQ(dump["menuItem"]["autoUpdate"]["selected"], 2);
  EXPECT_EQ(dump["menuItem"]["autoUpdate"]["action"], 1);
  // The filter's item is not one of the plug-in's menu items.
  EXPECT_TRUE(app.menus().choosableItems("ア").empty());
}

TEST_F(Registrations, ToolsShareGroupsAndToolsetsByToolNumber) {
  const sdk::ToolSuite& tools = host::toolSuiteTable();
  // sameGroupAs and sameToolsetAs take an existing tool's number or the kNew constants. The tools
  // are numbered in order of adding, so a is 0, b 1, c 2 and d 3.
  const auto add = [&](const char* name, int32_t group, int32_t toolset) {
    sdk::ToolData data;
    data.title = data.tooltip = string(name);
    data.sameGroupAs = group;
    data.sameToolsetAs = toolset;
    sdk::ToolHandle tool = nullptr;
    return tools.addTool(self, name, &data, 1, &tool);
  };
  ASSERT_EQ(add("a", sdk::kNewToolGroup, sdk::kNewToolset), sdk::kNoError);
  // b shares a's group and toolset, and c shares a's group in a toolset of its own.
  ASSERT_EQ(add("b", 0, 0), sdk::kNoError);
  ASSERT_EQ(add("c", 0, sdk::kNewToolset), sdk::kNoError);
  ASSERT_EQ(add("d", sdk::kNewToolGroup, sdk::kNewToolset), sdk::kNoError);
  // 7 names no tool, so e is not added. This is why its number is not found below.
  EXPECT_EQ(add("e", 7, sdk::kNewToolset), sdk::kNotFound);
  // Toolset 3 is d's, which is in the second group, while the group asked for is a's.
  EXPECT_EQ(add("f", 0, 3), sdk::kBadParameter);  // the toolset of another group
  int32_t number = -1;
  EXPECT_EQ(tools.getToolNumberFromName("c", &number), sdk::kNoError);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(tools.getToolNumberFromName("e", &number), sdk::kNotFound);

  const nlohmann::json groups = app.dumpJson()["plugin"]["toolGroups"];
  // The dump lists groups in order of creation, each group's toolsets in order, and each toolset's
  // tools by name.
  EXPECT_EQ(groups, ParseJson(R"([{"toolsets": [["a", "b"], ["c"]]}, {"toolsets": [["d"]]}])"));
}

TEST_F(Registrations, ActionsKeepTheirKeysInOrder) {
  const sdk::ActionManagerSuite& actions = host::actionManagerSuiteTable();
  sdk::ActionParamTypeHandle type = nullptr;
  ASSERT_EQ(actions.newActionParamType(&type), sdk::kNoError);
  ASSERT_EQ(actions.actionParamTypeSetKey(type, sdk::fourCC("styl"), string("スタイル: "), sdk::kActionEnumerated, true),
            sdk::kNoError);
  ASSERT_EQ(actions.actionParamTypeSetKey(type, sdk::fourCC("stSy"), string(""), sdk::kActionEnumerated, false),
            sdk::kNoError);
  int16_t slot = 2;
  ASSERT_EQ(actions.registerActionEvent("Act", "アクト", 1, 0, self, &slot, type), sdk::kNoError);
  // A second registration under the same name is refused, even with another title.
  EXPECT_EQ(actions.registerActionEvent("Act", "again", 1, 0, self, &slot, type), sdk::kBadParameter);
  ASSERT_EQ(actions.disposeActionParamType(type), sdk::kNoError);
  // Disposing the type twice is refused, and no parameter type is left alive.
  EXPECT_EQ(actions.disposeActionParamType(type), sdk::kBadHandle);
  EXPECT_EQ(app.actions().liveParamTypes(), 0u);

  const host::ActionRecord* action = app.actions().find("Act");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->userData, &slot);
  const nlohmann::json dump = app.dumpJson()["plugin"]["actions"][0];
  EXPECT_EQ(dump["title"], "アクト");
  // The key's code is shown as its four characters, and the enumerated type is shown as "enum".
  EXPECT_EQ(dump["keys"][0], ParseJson(R"({"key": "styl", "type": "enum", "label": "スタイル: ", "shown": true})"));
  EXPECT_EQ(dump["keys"][1]["shown"], false);
}

TEST(ActionValues, AreParsedByTheirType) {
  struct Case {
    uint32_t type;
    const char* text;
    bool valid;
  };
  // Real values may carry a unit suffix: "#Ang" is accepted, "#Deg" is not, and a suffix with no
  // number is refused. Enumerated values need an index, a colon and a name.
  const Case cases[] = {
      {sdk::kActionInteger, "12", true},     {sdk::kActionInteger, "1.5", false},
      {sdk::kActionReal, "-2.5", true},      {sdk::kActionReal, "45#Ang", true},
      {sdk::kActionReal, "45#Deg", false},   {sdk::kActionReal, "#Prc", false},
      {sdk::kActionBoolean, "true", true},   {sdk::kActionBoolean, "yes", false},
      {sdk::kActionEnumerated, "1:内側", true}, {sdk::kActionEnumerated, "内側", false},
      {sdk::kActionString, "自動（中密度）", true},
  };
  for (const Case& c : cases) EXPECT_EQ(host::parseActionValue(c.type, c.text).has_value(), c.valid) << c.text;
  const auto angle = host::parseActionValue(sdk::kActionReal, "45#Ang");
  // The suffix is split off, leaving 45.0 in the value and kUnitAngle in the unit.
  EXPECT_EQ(std::get<double>(angle->value), 45.0);
  EXPECT_EQ(angle->unit, sdk::kUnitAngle);
  const auto choice = host::parseActionValue(sdk::kActionEnumerated, "1:内側");
  // "1:内側" gives index 1 in the value and the name in enumName.
  EXPECT_EQ(std::get<int32_t>(choice->value), 1);
  EXPECT_EQ(choice->enumName, "内側");
}

TEST_F(Registrations, PluginGroupsAndAnnotatorsAreDumpedAsRegistered) {
  // The description's bytes are converted for the dump, where the test expects "ア ver5 " with the
  // spaces kept.
  const sdk::PluginGroupData data{1, 0, "\x83\x41 ver5 "};
  sdk::PluginGroupHandle first = nullptr, second = nullptr;
  ASSERT_EQ(host::pluginGroupSuiteTable().addPluginGroup(self, "G ", &data, 4, &first), sdk::kNoError);
  // A name registered before makes another group; art of the name belongs to the first.
  ASSERT_EQ(host::pluginGroupSuiteTable().addPluginGroup(self, "G ", &data, 4, &second), sdk::kNoError);
  EXPECT_NE(first, second);
  // Lookup by name answers the first group of that name.
  EXPECT_EQ(app.pluginGroups().byName("G "), first);
  ASSERT_EQ(host::pluginGroupSuiteTable().setDefaultArtName(first, "\x83\x41"), sdk::kNoError);

  sdk::AnnotatorHandle annotator = nullptr;
  ASSERT_EQ(host::annotatorSuiteTable().addAnnotator(self, "Notes", &annotator), sdk::kNoError);
  // The annotator is switched off after being added, and the dump shows active as false.
  ASSERT_EQ(host::annotatorSuiteTable().setAnnotatorActive(annotator, false), sdk::kNoError);

  const nlohmann::json dump = app.dumpJson()["plugin"];
  EXPECT_EQ(dump["pluginGroups"][0]["description"], "ア ver5 ");
  EXPECT_EQ(dump["pluginGroups"][0]["defaultArtName"], "ア");
  // The default art name was set only on the first group, so the second keeps an empty one.
  EXPECT_EQ(dump["pluginGroups"][1]["defaultArtName"], "");
  EXPECT_EQ(dump["annotators"], ParseJson(R"([{"name": "Notes", "active": false}])"));
}

}  // namespace
