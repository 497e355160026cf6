// A filter's panel as a user works it in the linked plug-in: opened from the menu, fields typed and
// left with Tab, boxes and buttons clicked, spins stepped, selections made, and the updates of the
// selected live objects each change makes counted. Presets live in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_ctrlr.h"
#include "filters/pg_view_controller.h"
#include "plugin/kaleidon4_plugin.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {

// On top of `Base`, a fixture with the plug-in running (a filter's own, or the plain one).
template <class Base>
class PanelOn : public Base {
 protected:
  // `folder` names the preset folder, made unique to the process.
  explicit PanelOn(std::string folder) : folder_(std::move(folder)) { win::resetSystem(); }
  ~PanelOn() override {
    if (this->app.pluginRunning()) this->app.shutdown();
    win::resetSystem();
  }
  void SetUp() override {
    Base::SetUp();
    presetFolder = std::filesystem::temp_directory_path() / (folder_ + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(presetFolder);
    ASSERT_EQ(SetPresetFolderPath(presetFolder.string() + "/"), sdk::kNoError);
  }
  void TearDown() override {
    if (this->app.pluginRunning()) Base::TearDown();
    std::filesystem::remove_all(presetFolder);
  }

 public:
  // What the tests and their tables of cases call.
  PGCtrlr* controller() { return CurrentPlugin()->pgCtrlr; }
  // The filter's item in the plug-in's menu, as one user action.
  void openFromMenu(PGIndex index) {
    this->app.userAction(
        [&] { EXPECT_EQ(this->app.chooseMenuItem(gGlobals->pgMenuItems[index]), sdk::kNoError); });
    ASSERT_NE(controller(), nullptr);
  }
  win::Window view() { return controller()->view->GetSafeHwnd(); }
  win::Window control(int32_t id) { return win::dialogItem(view(), id); }
  std::string text(int32_t id) { return win::utf8(win::windowText(control(id))); }
  bool enabled(int32_t id) { return win::isWindowEnabled(control(id)); }
  int32_t position(int32_t id) {
    return static_cast<int32_t>(win::sendMessage(control(id), win::trackbar::GetPosition));
  }
  // What the user does in the panel; the host's deferred work runs afterwards.
  void click(int32_t id) {
    ASSERT_TRUE(win::user::click(control(id)));
    win::dispatchPending();
  }
  // Types into a field and leaves it with Tab, which validates it.
  void type(int32_t id, const std::string& typed) {
    ASSERT_TRUE(win::user::typeText(control(id), win::utf16(typed)));
    win::user::pressKey(win::key::Tab);
    win::dispatchPending();
  }
  void choose(int32_t id, int32_t row) {
    ASSERT_TRUE(win::user::chooseItem(control(id), row));
    win::dispatchPending();
  }
  // One click of a spin button, up (1) or down (-1).
  void spin(int32_t id, int32_t delta) {
    win::UpDownNotify notify;
    notify.header = {control(id), static_cast<uintptr_t>(id), win::up_down::DeltaPosition};
    notify.delta = delta;
    win::sendMessage(view(), win::msg::Notify, static_cast<win::WParam>(id), reinterpret_cast<win::LParam>(&notify));
    win::dispatchPending();
  }
  // A selection the user makes: the host tells the plug-in about it.
  void selectNow(std::initializer_list<sdk::ArtHandle> arts) {
    this->app.userAction([&] {
      this->select(arts);
      this->app.notify("AI Art Selection Changed Notifier");
    });
  }
  // The updates of live objects sent from the message log's `mark` on.
  int updatesSince(std::size_t mark) {
    int updates = 0;
    const auto& log = this->app.messageLog();
    for (std::size_t i = mark; i < log.size(); ++i)
      if (log[i].caller == "AI Plugin Group" && log[i].selector == "AI Update") ++updates;
    return updates;
  }

  std::filesystem::path presetFolder;

 private:
  std::string folder_;
};

using FilterPanel = PanelOn<RunningPlugin>;

}  // namespace kaleidon::testing
