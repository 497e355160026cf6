// The circle's and the frame's panels, which make copies: two live objects made with the panel and
// the updates each change makes, and the record a live object stores.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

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
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {

class CopiesPanel : public FilterPanel {
 protected:
  explicit CopiesPanel(PGIndex index)
      : FilterPanel("kaleidon-copies-panel-" + std::to_string(index)), index_(index) {}

  void openFromMenu() { FilterPanel::openFromMenu(index_); }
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
    Record record = *PGParamsAs<Record>();
    gGlobals->editPG = index_;
    EXPECT_EQ(ReadLiveArtData(live, record.header), sdk::kNoError);
    return record;
  }

 private:
  PGIndex index_;
};

}  // namespace kaleidon::testing
