// The loaded plug-in started by a host with a user profile folder of its own, for the tests of the
// host messages, the second stage, action replay and shut-down.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/folders.h"
#include "platform/host/user_events.h"
#include "platform/win/dialog.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace kaleidon::testing {

namespace fs = std::filesystem;
namespace doc = host::doc;

inline fs::path BuildBin() { return fs::path(KALEIDON_BUILD_BIN); }
inline fs::path DefaultSettingsFolder() { return BuildBin() / "KALEIDON6_Default_Settings"; }

// A folder made for one test and removed with its contents.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "kaleidon-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The user's click on control `id` of the next modal dialog the plug-in opens.
inline void ClickInNextDialog(int32_t id) {
  win::user::queueStep([id] { win::user::click(win::dialogItem(win::activeWindow(), id)); });
}

class PluginSession : public ::testing::Test {
 protected:
  ~PluginSession() override { host::resetHostFolders(); }

  // Loads and starts the plug-in on a host of `hostMajor` with the profile folder of the test.
  void Start(int hostMajor = 31) {
    host::HostOptions options;
    options.pluginPath = BuildBin() / "KALEIDON.aip";
    options.userProfileDir = profile.path();
    options.hostMajorVersion = hostMajor;
    app = std::make_unique<host::HostApp>(options);
    app->loadPlugin();
    ASSERT_EQ(app->startup(), sdk::kNoError);
    app->setDocument(std::make_unique<doc::Document>());
  }
  // Shuts the plug-in down and ends the host.
  void Stop() { app.reset(); }

  fs::path UserPresets() const { return profile.path() / "KALEIDON6 User Settings"; }

  sdk::MenuItemHandle MenuItem(const std::string& text) const {
    const std::vector<sdk::MenuItemHandle> items = app->menus().choosableItems(text);
    EXPECT_EQ(items.size(), 1u) << text;
    return items.empty() ? nullptr : items.front();
  }
  sdk::ErrorCode ChooseMenu(const std::string& text) { return app->chooseMenuItem(MenuItem(text)); }

  // The alerts and questions shown since the test began, as "kind: text".
  std::vector<std::string> Alerts() const {
    std::vector<std::string> shown;
    for (const host::AlertRecord& alert : app->alerts().log()) shown.push_back(alert.kind + ": " + alert.text);
    return shown;
  }

  // The second stage has run as far as the effects: the fractalize action is registered then.
  bool FractalizeActionRegistered() const { return app->actions().find("KdN4_Fractalize_Action") != nullptr; }

  doc::Document& document() { return *app->document(); }
  sdk::ArtHandle Square(const std::string& name, double x) {
    const sdk::ArtHandle path = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
    document().setSegments(path, {{{x, 0}, {x, 0}, {x, 0}, true},
                                  {{x + 10, 0}, {x + 10, 0}, {x + 10, 0}, true},
                                  {{x + 10, -10}, {x + 10, -10}, {x + 10, -10}, true}});
    document().setClosed(path, true);
    document().setName(path, name);
    return path;
  }
  void Select(sdk::ArtHandle art) {
    document().deselectAll();
    document().setAttributes(art, doc::kArtSelected, doc::kArtSelected);
  }

  TemporaryFolder profile;
  std::unique_ptr<host::HostApp> app;
};

}  // namespace kaleidon::testing
