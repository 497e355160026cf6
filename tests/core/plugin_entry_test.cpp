// The entry point and the message routing, through the loaded plug-in.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/host/app.h"
#include "platform/sdk/suites/acquired_only.h"
#include "platform/sdk/suites/blocks.h"
#include "platform/sdk/suites/pathfinder.h"
#include "platform/sdk/suites/paint_style.h"
#include "platform/sdk/suites/user.h"
#include "platform/win/debug_output.h"
#include "platform/win/machine.h"

namespace {

using sdk::kStartupFailed;

// The built plug-in binary, found in the build output folder that KALEIDON_BUILD_BIN names at
// compile time; the symbol test and every host below load this same file.
std::filesystem::path pluginPath() { return std::filesystem::path(KALEIDON_BUILD_BIN) / "KALEIDON.aip"; }

// Only the plug-in path is set and every other host option keeps its default, so these hosts run
// without a user profile folder of their own.
host::HostOptions pluginOptions() {
  host::HostOptions options;
  options.pluginPath = pluginPath();
  return options;
}

// The whole debugger text for a message the plug-in does not route: caller and selector in quotes,
// ending in a newline. Tests compare the entire debug output with it, so a second line of any kind
// fails the check.
std::string unhandledLine(const std::string& caller, const std::string& selector) {
  return "Warning: Unhandled plugin message: caller \"" + caller + "\" selector \"" + selector + "\"\n";
}

// Each test gets a fresh host with the plug-in loaded in SetUp but not started. Tests call startup
// themselves, so anything sent before that reaches a plug-in that has no running object.
class LoadedPlugin : public ::testing::Test {
 protected:
  void SetUp() override { app.loadPlugin(); }

  // The header is default-constructed and carries no message-specific payload, so use this only
  // for messages the plug-in can answer from caller and selector alone.
  sdk::ErrorCode send(const char* caller, const char* selector) {
    sdk::MessageHeader header;
    return app.sendMessage(caller, selector, header);
  }

  // What start-up holds must all have been given back.
  void expectNothingHeld() {
    // The checks cover suites still acquired, releases without a matching acquire, access holds,
    // pushed contexts, live strings, cursor managers and host memory. Comparing against an empty
    // vector instead of a size prints the leaked suite names when the check fails.
    EXPECT_EQ(app.suites().stillAcquired(), std::vector<std::string>{});
    EXPECT_EQ(app.suites().unbalancedReleases(), 0);
    EXPECT_EQ(app.accessHolds(), 0);
    EXPECT_EQ(app.contextDepth(), 0);
    EXPECT_EQ(app.strings().liveCount(), 0u);
    EXPECT_EQ(app.cursorManagers(), 0u);
    EXPECT_EQ(app.memoryHandedOut(), 0u);
  }

  host::HostApp app{pluginOptions()};
};

// Runs nm on the plug-in and keeps "type name" for each defined dynamic symbol. The set must be
// exactly one global text symbol, PluginMain, so any other exported function or data fails. The
// test needs nm and popen on the machine that runs it.
TEST(PluginLibrary, ExportsPluginMainAsItsOnlySymbol) {
  const std::string command = "nm -D --defined-only '" + pluginPath().string() + "'";
  // pclose closes the pipe through the unique_ptr, also when ASSERT_TRUE returns early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::set<std::string> defined;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    // Each nm line reads as address, type letter and name. A line with fewer fields leaves the
    // missing strings empty, which still adds an entry that then fails the set comparison.
    fields >> address >> type >> name;
    defined.insert(type + " " + name);
  }
  EXPECT_EQ(defined, std::set<std::string>{"T PluginMain"});
}

// The host reads these properties before it sends any message: kind, interface version, entry name
// and the plug-in's name.
TEST_F(LoadedPlugin, PropertyListDeclaresTheEntryPoint) {
  const host::PluginProperties& properties = app.pluginProperties();
  EXPECT_EQ(properties.kind, "SPEA");
  EXPECT_EQ(properties.interfaceVersion, 2);
  EXPECT_EQ(properties.entryPoint, "PluginMain");
  EXPECT_EQ(properties.name, "KALEIDON4");
}

// Before startup no plug-in object exists. Every message here, Shutdown and Reload included,
// answers kNoError, writes no debugger line and does not acquire the user suite that a failure
// report would acquire.
TEST_F(LoadedPlugin, MessagesBeforeStartupDoNothing) {
  const char* const messages[][2] = {{"AI Menu", "AI Go"},          {"AI Timer", "AI Go"},
                                     {"SP Interface", "About"},     {"SP Interface", "Shutdown"},
                                     {"SP Access", "Reload"},       {"AI Notifier", "AI Notify"}};
  for (const auto& message : messages) {
    EXPECT_EQ(send(message[0], message[1]), sdk::kNoError) << message[0] << " / " << message[1];
  }
  EXPECT_FALSE(app.pluginRunning());
  EXPECT_EQ(win::debugOutput(), "");
  EXPECT_EQ(app.suites().acquisitions(sdk::UserSuite::kName, sdk::UserSuite::kVersion), 0);
}

// A successful startup registers the plug-in as KALEIDON5 with twelve notifiers, the first two
// being the application started and shutdown notifiers. It keeps exactly one access hold and
// allocates the globals block before any other.
TEST_F(LoadedPlugin, StartupRegistersAndShutdownGivesEverythingBack) {
  ASSERT_EQ(app.startup(), sdk::kNoError);
  EXPECT_TRUE(app.pluginRunning());
  EXPECT_EQ(app.registration().name, "KALEIDON5");
  ASSERT_EQ(app.notifications().records().size(), 12u);
  EXPECT_EQ(app.notifications().records()[0].name, "KALEIDON5 App Started Notifier");
  EXPECT_EQ(app.notifications().records()[0].type, "AI Application Started Notifier");
  EXPECT_EQ(app.notifications().records()[1].name, "KALEIDON5 Application Shutdown Notifier");
  EXPECT_EQ(app.notifications().records()[1].type, "AI Application Shutdown Notifier");
  EXPECT_EQ(app.accessHolds(), 1);
  EXPECT_EQ(app.blocks().allocatedNames().front(), "KALEIDON4Globals");

  // Every row of the suite table is acquired once; the rows listed twice twice.
  EXPECT_EQ(app.suites().outstanding("ATE ArrayComposerEngine Suite", 1), 1);
  EXPECT_EQ(app.suites().outstanding("AI Assertion Suite", 1), 1);
  EXPECT_EQ(app.suites().outstanding("AI Transform Art Suite", 3), 2);
  EXPECT_EQ(app.suites().outstanding("AI Plugin Group Suite", 7), 2);
  EXPECT_EQ(app.suites().outstanding("SP Plug-ins Suite", 6), 2);
  EXPECT_EQ(app.suites().outstanding(sdk::PathfinderSuite::kName, sdk::PathfinderSuite::kVersion), 1);
  // The number of acquisitions still held after startup. Adding a row to the suite table, or
  // removing one, changes this total.
  EXPECT_EQ(app.suites().stillAcquired().size(), 7u + 154u + 6u - 3u);

  // The base notifiers reach their handlers inside a pushed context.
  app.notify("AI Application Started Notifier");
  // No debugger output and a context depth of zero show that the handler ran and popped the
  // context it had pushed.
  EXPECT_EQ(win::debugOutput(), "");
  EXPECT_EQ(app.contextDepth(), 0);

  EXPECT_EQ(app.shutdown(), sdk::kNoError);
  EXPECT_FALSE(app.pluginRunning());
  expectNothingHeld();
  // Without a second stage the plug-in leaves its global record and the filters' records to the
  // host, which takes them back.
  const std::vector<std::string>& left = app.blocksLeftByPlugin();
  // The host takes back sixteen blocks, with the globals record first and TrailPGParams last, and
  // after that no block stays allocated.
  ASSERT_EQ(left.size(), 16u);
  EXPECT_EQ(left.front(), "KALEIDON4Globals");
  EXPECT_EQ(left.back(), "TrailPGParams");
  EXPECT_EQ(app.blocks().allocatedNames(), std::vector<std::string>{});
}

// After startup About is handled: it answers zero and, unlike an unrouted selector, writes no
// debugger line.
TEST_F(LoadedPlugin, AboutAnswersZero) {
  ASSERT_EQ(app.startup(), sdk::kNoError);
  EXPECT_EQ(send("SP Interface", "About"), sdk::kNoError);
  EXPECT_EQ(win::debugOutput(), "");
}

// Each case clears the debug output first, so each check sees only that message's text. Cases
// marked false are ignored without a trace. Every other case writes exactly one unhandled line.
// All of them answer kNoError.
TEST_F(LoadedPlugin, UnhandledMessagesAnswerZeroAfterOneDebuggerLine) {
  ASSERT_EQ(app.startup(), sdk::kNoError);
  struct Case {
    const char* caller;
    const char* selector;
    bool debuggerLine;
  };
  const Case cases[] = {
      {"AI Timer", "AI Go", true},
      {"AI Clipboard", "AI Clone", true},
      {"Workspace Manager", "Write Workspace", true},
      {"AI File Format", "AI Check", true},
      {"SP Properties", "Acquire", true},
      {"SP Interface", "Reboot", true},
      {"Some Caller", "Some Selector", true},
      {"AI Live Effect", "AI Live Effect Adjust Colors", true},
      {"AI Annotation", "AI Highlight", true},
      {"AI Plugin Group", "AI Perform Custom Hit Test", false},
      {"AI Tool", "AI Reselect", false},
      {"AI Tool", "AI Increase Diameter", false},
      {"SP Cache", "Plug-in Purge", false},
  };
  for (const Case& c : cases) {
    win::clearDebugOutput();
    EXPECT_EQ(send(c.caller, c.selector), sdk::kNoError) << c.caller << " / " << c.selector;
    EXPECT_EQ(win::debugOutput(), c.debuggerLine ? unhandledLine(c.caller, c.selector) : "")
        << c.caller << " / " << c.selector;
  }
}

// The parameter is the name and version of the one suite that the host withholds.
class MissingRequiredSuite : public LoadedPlugin, public ::testing::WithParamInterface<sdk::SuiteName> {};

// When any listed suite is missing, startup answers kStartupFailed, gives back everything acquired
// so far and leaves no notifier registered.
TEST_P(MissingRequiredSuite, FailsStartupAndLeavesNoPlugin) {
  app.suites().withhold(GetParam().name, GetParam().version);
  EXPECT_EQ(app.startup(), kStartupFailed);
  EXPECT_FALSE(app.pluginRunning());
  expectNothingHeld();
  EXPECT_EQ(app.notifications().records().size(), 0u);

  // The plug-in object is gone: later messages do nothing.
  EXPECT_EQ(send("AI Timer", "AI Go"), sdk::kNoError);
  EXPECT_EQ(send("SP Interface", "Shutdown"), sdk::kNoError);
  EXPECT_EQ(win::debugOutput(), "");
  expectNothingHeld();
}

// The rows are the required suites. Each test name is the suite name with every character that is
// not a letter or digit turned into an underscore, because gtest names allow only those; for
// example "SP Access Suite" becomes "SP_Access_Suite".
INSTANTIATE_TEST_SUITE_P(Rows, MissingRequiredSuite,
                         ::testing::Values(sdk::SuiteName{"SP Access Suite", 3}, sdk::SuiteName{"AI Folders Suite", 5},
                                           sdk::SuiteName{"AI Plugin Suite", 5}, sdk::SuiteName{"SP Blocks Suite", 2},
                                           sdk::SuiteName{"AI Assertion Suite", 1},
                                           sdk::SuiteName{"ATE ArrayComposerEngine Suite", 1}),
                         [](const ::testing::TestParamInfo<sdk::SuiteName>& info) {
                           std::string name = info.param.name;
                           // The cast to unsigned char keeps isalnum from receiving a negative
                           // value for bytes above 127, which would be undefined.
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A blocks suite that has no memory to give.
sdk::ErrorCode allocateNothing(std::size_t, const char*, void** block) {
  *block = nullptr;
  return sdk::kOutOfMemory;
}
sdk::ErrorCode freeNothing(void*) { return sdk::kBadParameter; }
// A blocks suite that cannot allocate at all: allocation nulls the pointer and answers
// kOutOfMemory, and free answers kBadParameter.
constexpr sdk::BlocksSuite kExhaustedBlocks{allocateNothing, freeNothing};

// The required suites are acquired before the failing allocation. Startup must still give back
// each of them along with the access hold, and afterwards the missing plug-in stays silent.
TEST_F(LoadedPlugin, StartupFailingAfterTheBaseGivesBackSuitesAndTheHold) {
  app.suites().provide(kExhaustedBlocks);
  EXPECT_EQ(app.startup(), kStartupFailed);
  EXPECT_FALSE(app.pluginRunning());
  expectNothingHeld();
  EXPECT_EQ(send("AI Timer", "AI Go"), sdk::kNoError);
  EXPECT_EQ(win::debugOutput(), "");
}

// Pathfinder and paint style are withheld, yet startup succeeds, so both are optional. Once
// Pathfinder is made available, the next message acquires it once. A later message does not
// acquire it again, so the count stays at 1 instead of growing.
TEST_F(LoadedPlugin, MissingOptionalSuiteIsRetriedAtEveryMessage) {
  const auto outstanding = [&] {
    return app.suites().outstanding(sdk::PathfinderSuite::kName, sdk::PathfinderSuite::kVersion);
  };
  app.suites().withhold<sdk::PathfinderSuite>();
  app.suites().withhold<sdk::PaintStyleSuite>();
  ASSERT_EQ(app.startup(), sdk::kNoError);
  EXPECT_EQ(outstanding(), 0);

  EXPECT_EQ(send("SP Interface", "About"), sdk::kNoError);
  EXPECT_EQ(outstanding(), 0);

  app.suites().makeAvailable<sdk::PathfinderSuite>();
  EXPECT_EQ(send("SP Interface", "About"), sdk::kNoError);
  EXPECT_EQ(outstanding(), 1);
  EXPECT_EQ(send("SP Interface", "About"), sdk::kNoError);
  EXPECT_EQ(outstanding(), 1);

  // The suite that came late is released with the others, the first optional row still missing.
  EXPECT_EQ(app.shutdown(), sdk::kNoError);
  expectNothingHeld();
}

// Unload releases every suite but keeps the access hold and the plug-in object. While unloaded,
// even an unrouted message writes nothing. Reload acquires the suites again, and routing resumes
// with the usual unhandled line.
TEST_F(LoadedPlugin, UnloadGivesTheSuitesBackUntilReload) {
  ASSERT_EQ(app.startup(), sdk::kNoError);
  EXPECT_EQ(send("SP Access", "Unload"), sdk::kNoError);
  EXPECT_EQ(app.suites().stillAcquired(), std::vector<std::string>{});
  EXPECT_EQ(app.accessHolds(), 1);
  EXPECT_TRUE(app.pluginRunning());

  // Without suites nothing is routed.
  EXPECT_EQ(send("AI Timer", "AI Go"), sdk::kNoError);
  EXPECT_EQ(win::debugOutput(), "");

  EXPECT_EQ(send("SP Access", "Reload"), sdk::kNoError);
  EXPECT_EQ(app.suites().outstanding("ATE ArrayComposerEngine Suite", 1), 1);
  EXPECT_EQ(send("AI Timer", "AI Go"), sdk::kNoError);
  EXPECT_EQ(win::debugOutput(), unhandledLine("AI Timer", "AI Go"));

  EXPECT_EQ(app.shutdown(), sdk::kNoError);
  expectNothingHeld();
}

// The dump lists notifiers in registration order, so index 0 is the application started notifier.
TEST_F(LoadedPlugin, DumpShowsWhatThePluginRegistered) {
  ASSERT_EQ(app.startup(), sdk::kNoError);
  const nlohmann::json dump = app.dumpJson();
  EXPECT_EQ(dump["plugin"]["name"], "KALEIDON5");
  EXPECT_EQ(dump["plugin"]["notifiers"].size(), 12u);
  EXPECT_EQ(dump["plugin"]["notifiers"][0]["type"], "AI Application Started Notifier");
  EXPECT_EQ(dump["blocks"].size(), 17u);
  EXPECT_EQ(dump["alerts"], nlohmann::json::array());
}

}  // namespace
