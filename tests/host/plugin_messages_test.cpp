// The messages the host sends a plug-in of its own accord: the regeneration of plug-in group art
// (once per art, after the plug-in call, application context or user action that changed it, never
// for edits made while updating), menu commands, played actions and the tool switch a plug-in asks
// for, and the announcement of a document that opens.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/context.h"
#include "platform/host/suites/plugin_group.h"
#include "platform/host/suites/tool.h"
#include "platform/host/user_events.h"
#include "platform/sdk/suites/action_manager.h"

namespace {

namespace doc = host::doc;

// A plug-in linked into the test: it keeps itself running and does what the test asks per message.
std::function<void(const std::string& caller, const std::string& selector, void* message)> gReaction;

// On Startup, globals is set to the address of a static, which keeps the plug-in running between
// messages. Shutdown clears it. Every message then goes to gReaction, and every call answers
// kNoError.
sdk::ErrorCode fakePluginMain(const char* caller, const char* selector, void* message) {
  // The object is static, so its address stays valid across calls.
  static int object = 0;
  auto* header = static_cast<sdk::MessageHeader*>(message);
  if (std::string(selector) == "Startup") header->globals = &object;
  if (std::string(selector) == "Shutdown") header->globals = nullptr;
  if (gReaction) gReaction(caller, selector, message);
  return sdk::kNoError;
}

// The defaulted == lets whole vectors of updates be compared in order.
struct Update {
  std::string selector;
  sdk::PluginGroupHandle group;
  sdk::ArtHandle art;
  bool operator==(const Update&) const = default;
};

class PluginMessages : public ::testing::Test {
 protected:
  // The plug-in is attached and started before the document exists. The test group is then
  // registered, and its handle is kept for the expected updates.
  PluginMessages() {
    app.attachPlugin(fakePluginMain);
    EXPECT_EQ(app.startup(), sdk::kNoError);
    app.setDocument(std::make_unique<doc::Document>());
    group = app.pluginGroups().add({"Test Group", "", 1, 0, 4, ""});
    // The reaction sorts messages by caller. The "Edit" branch is reached only by pluginCall,
    // whose caller is "Test".
    gReaction = [this](const std::string& caller, const std::string& selector, void* message) {
      if (caller == "AI Plugin Group") {
        const auto* update = static_cast<const sdk::PluginGroupMessage*>(message);
        updates.push_back({selector, update->group, update->art});
        // onUpdate runs only for the regeneration message, not for the edit notice before it.
        if (selector == "AI Update" && onUpdate) onUpdate(update->art);
      } else if (caller == "AI Menu") {
        chosen = static_cast<const sdk::MenuMessage*>(message)->item;
      } else if (caller == "Action Manager") {
        const auto* played = static_cast<const sdk::DoActionMessage*>(message);
        playedUserData = played->userData;
        // The parameters are copied, so they can be checked after the call has returned.
        playedParameters = *reinterpret_cast<const host::ActionParams*>(played->parameters);
      } else if (selector == "Edit" && edit) {
        edit();
        // The count is taken inside the plug-in call, after the edits, so it shows what was sent
        // before the call returned.
        updatesDuringCall = updates.size();
      }
    };
  }
  // The lambda captures this, so it is cleared before the fixture is gone and later tests cannot
  // call into it.
  ~PluginMessages() override { gReaction = nullptr; }

  doc::Document& document() { return *app.document(); }
  // A live object of the test group holding one path in its edit group.
  sdk::ArtHandle makeLiveObject() {
    const sdk::ArtHandle live = document().newArt(doc::ArtType::kPluginArt, doc::PaintOrder::kInsideOnTop, nullptr);
    document().setPluginGroup(live, "Test Group");
    document().setPluginData(live, {1, 0, {'x'}});
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
    // The path is made at the top of the document and then moved into the live object's edit
    // group.
    document().reorder(path, doc::PaintOrder::kInsideOnBottom, document().editGroup(live));
    return live;
  }
  // Sends a message during which the plug-in runs `edit`.
  void pluginCall(std::function<void()> work) {
    // The work is stored before the message is sent, because the reaction reads edit while the
    // call runs.
    edit = std::move(work);
    sdk::MessageHeader header;
    app.sendMessage("Test", "Edit", header);
  }
  std::vector<Update> updatesOf(sdk::ArtHandle art) const {
    // Each regenerated art is expected to get exactly these two messages, in this order.
    return {{"AI Notify Edits", group, art}, {"AI Update", group, art}};
  }

  host::HostApp app{host::HostOptions{}};
  sdk::PluginGroupHandle group = nullptr;
  std::vector<Update> updates;
  std::size_t updatesDuringCall = 0;
  std::function<void()> edit;
  std::function<void(sdk::ArtHandle)> onUpdate;
  sdk::MenuItemHandle chosen = nullptr;
  void* playedUserData = nullptr;
  host::ActionParams playedParameters;
};

TEST_F(PluginMessages, EditsInAPluginCallRegenerateOnceAfterItReturns) {
  sdk::ArtHandle live = nullptr;
  pluginCall([&] { live = makeLiveObject(); });
  // Nothing was sent during the call, and one pair came after it.
  EXPECT_EQ(updatesDuringCall, 0u);
  EXPECT_EQ(updates, updatesOf(live));
}

TEST_F(PluginMessages, EachArtIsRegeneratedOnceInTheOrderItWasFirstEdited) {
  sdk::ArtHandle first = nullptr, second = nullptr;
  pluginCall([&] {
    first = makeLiveObject();
    second = makeLiveObject();
    // Editing first again neither repeats its pair nor moves it behind second.
    document().setPluginData(first, {1, 0, {'y'}});
  });
  std::vector<Update> expected = updatesOf(first);
  for (const Update& update : updatesOf(second)) expected.push_back(update);
  EXPECT_EQ(updates, expected);
}

TEST_F(PluginMessages, EditsMadeWhileUpdatingQueueNothing) {
  // During the update, the handler adds art to the result group, duplicates and disposes a path in
  // the edit group, and changes the plug-in data. None of this may queue a second update.
  onUpdate = [&](sdk::ArtHandle live) {
    document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, document().resultGroup(live));
    const sdk::ArtHandle copy = document().duplicate(document().firstChild(document().editGroup(live)),
                                                     doc::PaintOrder::kBelow,
                                                     document().firstChild(document().editGroup(live)));
    document().dispose(copy);
    document().setPluginData(live, {1, 0, {'z'}});
  };
  sdk::ArtHandle live = nullptr;
  pluginCall([&] { live = makeLiveObject(); });
  EXPECT_EQ(updates, updatesOf(live));
}

TEST_F(PluginMessages, WorkFromAWindowWaitsForTheContextAndAUserActionForItsEnd) {
  const sdk::ContextSuite& contexts = host::contextSuiteTable();
  sdk::ArtHandle live = nullptr;
  sdk::ContextHandle context = nullptr;
  // While the pushed context is open, edits are held. Popping it sends the updates.
  ASSERT_EQ(contexts.pushAppContext(app.pluginRef(), &context), sdk::kNoError);
  live = makeLiveObject();
  EXPECT_TRUE(updates.empty());
  ASSERT_EQ(contexts.popAppContext(context), sdk::kNoError);
  EXPECT_EQ(updates, updatesOf(live));

  updates.clear();
  // Inside a user action nothing is sent yet. The update follows once the action ends.
  app.userAction([&] {
    document().setPluginData(live, {1, 0, {'w'}});
    EXPECT_TRUE(updates.empty());
  });
  EXPECT_EQ(updates, updatesOf(live));
}

TEST_F(PluginMessages, MarkingArtDirtyRegeneratesIt) {
  sdk::ArtHandle live = nullptr;
  pluginCall([&] { live = makeLiveObject(); });
  updates.clear();
  // Marking the art dirty, with no other change, queues the same pair of messages.
  pluginCall([&] { EXPECT_EQ(host::pluginGroupSuiteTable().markDirty(live), sdk::kNoError); });
  EXPECT_EQ(updates, updatesOf(live));
}

TEST_F(PluginMessages, ArtOfNoRegisteredGroupOrArtGoneMeanwhileIsNotSent) {
  pluginCall([&] {
    const sdk::ArtHandle foreign = makeLiveObject();
    // One object names a group that is not registered. The other is disposed before the call ends.
    // Neither is sent.
    document().setPluginGroup(foreign, "Unknown Group");
    const sdk::ArtHandle gone = makeLiveObject();
    document().dispose(gone);
  });
  EXPECT_TRUE(updates.empty());
}

TEST_F(PluginMessages, ANewDocumentForgetsWhatWasQueuedForTheOldOne) {
  app.userAction([&] {
    makeLiveObject();
    // The queued live object belonged to the replaced document, so it is dropped at the document
    // switch.
    app.setDocument(std::make_unique<doc::Document>());
  });
  EXPECT_TRUE(updates.empty());
}

}  // namespace

namespace {

// The reopened unnamed namespace is the same one, so the PluginMessages fixture is still in scope
// here.
TEST_F(PluginMessages, AChosenMenuItemAndAPlayedActionReachThePlugin) {
  sdk::MenuGroupHandle group = nullptr;
  ASSERT_EQ(app.menus().addGroup("G", 0, "Window Utilities", &group), sdk::kNoError);
  sdk::MenuItemHandle item = nullptr;
  ASSERT_EQ(app.menus().addItem("I", "G", "Item", 0, &item), sdk::kNoError);
  // Choosing the item reaches the fixture's menu branch, which keeps the item handle it was sent.
  EXPECT_EQ(app.chooseMenuItem(item), sdk::kNoError);
  EXPECT_EQ(chosen, item);

  // The address of slot is the action's user data and must come back unchanged when the action is
  // played.
  int16_t slot = 4;
  const sdk::ActionParamTypeHandle type = app.actions().newParamType();
  ASSERT_EQ(app.actions().setParamTypeKey(type, {static_cast<uint32_t>(sdk::fourCC("step")), "", sdk::kActionInteger, true}),
            sdk::kNoError);
  ASSERT_EQ(app.actions().registerAction({"Act", "", 1, 0, &slot, {}}, type), sdk::kNoError);
  // The parameter type is disposed right after registering, and the action still plays with its
  // key afterwards.
  app.actions().disposeParamType(type);
  host::ActionParams parameters;
  // parseActionValue returns an optional. It is dereferenced on the assumption that "5" parses as
  // an integer.
  parameters[static_cast<uint32_t>(sdk::fourCC("step"))] = *host::parseActionValue(sdk::kActionInteger, "5");
  EXPECT_EQ(app.playAction("Act", parameters), sdk::kNoError);
  EXPECT_EQ(playedUserData, &slot);
  ASSERT_EQ(playedParameters.size(), 1u);
  EXPECT_EQ(std::get<int32_t>(playedParameters.begin()->second.value), 5);
  // An unknown action name throws rather than answering an error code.
  EXPECT_THROW(app.playAction("Nothing", parameters), std::invalid_argument);
}


// A tool selected through the tool suite is switched to as a click in the palette switches: the old
// tool hears "AI Deselect" and the new one "AI Select" before the call returns.
TEST_F(PluginMessages, TheToolSuiteSwitchesToolsAsThePaletteDoes) {
  const sdk::ToolSuite& suite = host::toolSuiteTable();
  sdk::ToolHandle first = nullptr, second = nullptr;
  host::ToolRecord firstTool, secondTool;
  firstTool.name = "first";
  secondTool.name = "second";
  ASSERT_EQ(app.tools().add(firstTool, sdk::kNewToolGroup, sdk::kNewToolset, &first), sdk::kNoError);
  // Group 0 is the tool number of first, so second joins first's group in a new toolset.
  ASSERT_EQ(app.tools().add(secondTool, 0, sdk::kNewToolset, &second), sdk::kNoError);
  std::vector<std::pair<std::string, sdk::ToolHandle>> heard;
  // This replaces the fixture's reaction, so only tool messages are recorded.
  gReaction = [&](const std::string& caller, const std::string& selector, void* message) {
    if (caller == "AI Tool") heard.emplace_back(selector, static_cast<const sdk::ToolMessage*>(message)->tool);
  };
  // current starts as first, so the nullptr below shows that the call wrote it.
  sdk::ToolHandle current = first;
  ASSERT_EQ(suite.getSelectedTool(&current), sdk::kNoError);
  EXPECT_EQ(current, nullptr) << "one of the host's own tools";

  ASSERT_EQ(suite.setSelectedTool(first), sdk::kNoError);
  ASSERT_EQ(suite.setSelectedTool(second), sdk::kNoError);
  using Heard = std::vector<std::pair<std::string, sdk::ToolHandle>>;
  // The first switch has no deselect, because the tool it left was one of the host's own.
  EXPECT_EQ(heard, (Heard{{"AI Select", first}, {"AI Deselect", first}, {"AI Select", second}}));
  ASSERT_EQ(suite.getSelectedTool(&current), sdk::kNoError);
  EXPECT_EQ(current, second);

  heard.clear();
  int unknown = 0;
  // Both handles are refused, as is the null out-parameter. None of these calls sends a message or
  // changes the current tool.
  EXPECT_EQ(suite.setSelectedTool(nullptr), sdk::kBadParameter);
  EXPECT_EQ(suite.setSelectedTool(reinterpret_cast<sdk::ToolHandle>(&unknown)), sdk::kBadParameter);
  EXPECT_EQ(suite.getSelectedTool(nullptr), sdk::kBadParameter);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(app.tools().current(), second);
  // The dump names the current tool by its record's name.
  EXPECT_EQ(app.dumpJson()["plugin"]["currentTool"], "second");
}

// A document the user opens or makes is announced to the plug-ins once it is the current one, a
// new document as one read from a file.
TEST_F(PluginMessages, AnOpenedOrNewDocumentIsAnnounced) {
  const sdk::NotifierHandle opened = app.notifications().add("opened", "AI Document Opened Notifier");
  // The closed notifier is registered too, and each message is checked to be the opened one.
  app.notifications().add("closed", "AI Document Closed Notifier");
  std::vector<const doc::Document*> announced;
  gReaction = [&](const std::string& caller, const std::string&, void* message) {
    if (caller == "AI Notifier") {
      EXPECT_EQ(static_cast<const sdk::NotifierMessage*>(message)->notifier, opened);
      // The document is recorded at the time of the message, so the comparison below shows that
      // the document was already current.
      announced.push_back(app.document());
    }
  };
  host::openDocument(app, std::make_unique<doc::Document>());
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced.back(), app.document());
  // A second open is announced again, for the new document.
  host::openDocument(app, std::make_unique<doc::Document>());
  ASSERT_EQ(announced.size(), 2u);
  EXPECT_EQ(announced.back(), app.document());
}

}  // namespace
