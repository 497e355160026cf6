// The circle's and the frame's panels as a user works them in the linked plug-in: opened from the
// menu, fields typed and left with Tab, boxes and buttons clicked, spins stepped, and the updates of
// the selected live objects each change makes counted.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/pg_ctrlr.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/pg_view_controller.h"
#include "plugin/kaleidon4_plugin.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "presets/preset_loading.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {

class CopiesPanel : public RunningPlugin {
 protected:
  explicit CopiesPanel(PGIndex index) : index_(index) { win::resetSystem(); }
  ~CopiesPanel() override {
    if (app.pluginRunning()) app.shutdown();
    win::resetSystem();
  }
  void SetUp() override {
    RunningPlugin::SetUp();
    presetFolder_ = std::filesystem::temp_directory_path() /
                    ("kaleidon-copies-panel-" + std::to_string(::getpid()) + "-" + std::to_string(index_));
    std::filesystem::create_directories(presetFolder_);
    ASSERT_EQ(SetPresetFolderPath(presetFolder_.string() + "/"), sdk::kNoError);
  }
  void TearDown() override {
    if (app.pluginRunning()) RunningPlugin::TearDown();
    std::filesystem::remove_all(presetFolder_);
  }

  PGCtrlr* controller() { return CurrentPlugin()->pgCtrlr; }
  void openFromMenu() {
    app.userAction([&] { EXPECT_EQ(app.chooseMenuItem(gGlobals->pgMenuItems[index_]), sdk::kNoError); });
    ASSERT_NE(controller(), nullptr);
  }
  win::Window view() { return controller()->view->GetSafeHwnd(); }
  win::Window control(int32_t id) { return win::dialogItem(view(), id); }
  std::string text(int32_t id) { return win::utf8(win::windowText(control(id))); }
  bool enabled(int32_t id) { return win::isWindowEnabled(control(id)); }
  int32_t position(int32_t id) {
    return static_cast<int32_t>(win::sendMessage(control(id), win::trackbar::GetPosition));
  }
  void click(int32_t id) {
    ASSERT_TRUE(win::user::click(control(id)));
    win::dispatchPending();
  }
  void type(int32_t id, const std::string& typed) {
    ASSERT_TRUE(win::user::typeText(control(id), win::utf16(typed)));
    win::user::pressKey(win::key::Tab);
    win::dispatchPending();
  }
  void spin(int32_t id, int32_t delta) {
    win::UpDownNotify notify;
    notify.header = {control(id), static_cast<uintptr_t>(id), win::up_down::DeltaPosition};
    notify.delta = delta;
    win::sendMessage(view(), win::msg::Notify, static_cast<win::WParam>(id), reinterpret_cast<win::LParam>(&notify));
    win::dispatchPending();
  }
  void selectNow(std::initializer_list<sdk::ArtHandle> arts) {
    app.userAction([&] {
      select(arts);
      app.notify("AI Art Selection Changed Notifier");
    });
  }
  int updatesSince(std::size_t mark) {
    int updates = 0;
    const auto& log = app.messageLog();
    for (std::size_t i = mark; i < log.size(); ++i)
      if (log[i].caller == "AI Plugin Group" && log[i].selector == "AI Update") ++updates;
    return updates;
  }
  // Two live objects made with the panel's "適用", both selected.
  std::pair<sdk::ArtHandle, sdk::ArtHandle> twoSelectedLiveObjects() {
    selectNow({square("first", 0)});
    app.userAction([&] { click(kApplyButtonId); });
    const sdk::ArtHandle first = document().firstChild(layer());
    selectNow({square("second", 50)});
    app.userAction([&] { click(kApplyButtonId); });
    const sdk::ArtHandle second = document().firstChild(layer());
    selectNow({first, second});
    return {first, second};
  }
  // Runs `change` as one user action and expects it to update both selected live objects once.
  void expectTwoUpdates(const char* what, const std::function<void()>& change) {
    SCOPED_TRACE(what);
    const std::size_t mark = app.messageLog().size();
    app.userAction(change);
    EXPECT_EQ(updatesSince(mark), 2);
  }
  // The record stored on a live object.
  template <class Record>
  Record stored(sdk::ArtHandle live) {
    Record record = *PGParamsAs<Record>(index_);
    gGlobals->editPG = index_;
    EXPECT_EQ(ReadLiveArtData(live, record.header), sdk::kNoError);
    return record;
  }

 private:
  PGIndex index_;
  std::filesystem::path presetFolder_;
};

}  // namespace kaleidon::testing
