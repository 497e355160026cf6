// The plug-in linked into the test and started by a host, with a document to work on. The second
// stage is not part of these tests: the plug-in acts as it does after it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::testing {

namespace doc = host::doc;

// A path of `count` corner segments, up and down a unit at a time.
inline std::vector<sdk::PathSegment> Zigzag(int count) {
  std::vector<sdk::PathSegment> segments;
  for (int i = 0; i < count; ++i) {
    const sdk::RealPoint at{static_cast<double>(i), static_cast<double>(i % 2)};
    segments.push_back({at, at, at, true});
  }
  return segments;
}

class RunningPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    app.attachPlugin(PluginMain);
    ASSERT_EQ(app.startup(), sdk::kNoError);
    app.setDocument(std::make_unique<doc::Document>());
    gGlobals->initialised = 1;
  }
  // What a scenario leaves allocated is only what lives until shut-down, and every list and
  // context was given back.
  void TearDown() override {
    // The help panel's record, once help was shown, also lives until shut-down.
    std::vector<std::string> names = app.blocks().allocatedNames();
    std::erase(names, "HelpParams");
    EXPECT_EQ(names.size(), 17u);
    EXPECT_EQ(names.back(), "PrefsData");
    EXPECT_EQ(app.memoryHandedOut(), 0u);
    EXPECT_EQ(app.contextDepth(), 0);
    EXPECT_EQ(app.strings().liveCount(), 0u);
  }

  doc::Document& document() { return *app.document(); }
  sdk::ArtHandle layer() { return document().currentLayer(); }

  // A closed square path named `name`, on top of `container` (the layer by default).
  sdk::ArtHandle square(const std::string& name, double x, sdk::ArtHandle container = nullptr) {
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, container);
    document().setSegments(path, {{{x, 0}, {x, 0}, {x, 0}, true},
                                  {{x + 10, 0}, {x + 10, 0}, {x + 10, 0}, true},
                                  {{x + 10, -10}, {x + 10, -10}, {x + 10, -10}, true}});
    document().setClosed(path, true);
    document().setName(path, name);
    return path;
  }
  sdk::ArtHandle group(const std::string& name, sdk::ArtHandle container = nullptr) {
    const sdk::ArtHandle art = document().newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, container);
    document().setName(art, name);
    return art;
  }
  void select(std::initializer_list<sdk::ArtHandle> arts) {
    document().deselectAll();
    for (sdk::ArtHandle art : arts) document().setAttributes(art, doc::kArtSelected, doc::kArtSelected);
  }
  std::string dataText(sdk::ArtHandle live) {
    const doc::Binary bytes = document().pluginData(live).bytes;
    return std::string(bytes.begin(), bytes.end());
  }
  // The "AI Plugin Group" messages sent from `first` on.
  std::vector<std::string> groupMessagesFrom(std::size_t first) const {
    std::vector<std::string> selectors;
    const auto& log = app.messageLog();
    for (std::size_t i = first; i < log.size(); ++i)
      if (log[i].caller == "AI Plugin Group") selectors.push_back(log[i].selector);
    return selectors;
  }

  static host::HostOptions recordingOptions() {
    host::HostOptions options;
    options.recordMessages = true;
    return options;
  }
  host::HostApp app{recordingOptions()};
};

}  // namespace kaleidon::testing
