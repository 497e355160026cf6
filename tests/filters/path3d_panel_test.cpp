// The live 3D path panel in the linked plug-in: every change of a field, a slider, a stage radio
// or the style regenerates each selected live 3D path object once, and the rotate-tool button
// leaves the document alone while the tool does not exist.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/path3d_pg_ctrlr.h"
#include "filters/pg_view_controller.h"
#include "platform/mfc/wnd.h"
#include "plugin/kaleidon4_plugin.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace {

namespace fs = std::filesystem;

class Path3DPanel : public FilterPanel {
 protected:
  Path3DPanel() : FilterPanel("kaleidon-path3d-panel") {}


};

TEST_F(Path3DPanel, EveryChangeRegeneratesEachSelectedLiveObjectOnce) {
  const sdk::ArtHandle path = square("path", 0);
  select({path});
  app.userAction([&] { EXPECT_EQ(app.chooseMenuItem(gGlobals->pgMenuItems[kPG3DPath]), sdk::kNoError); });
  ASSERT_NE(dynamic_cast<_3DTransPGCtrlr*>(controller()), nullptr);
  app.userAction([&] { click(kApplyButtonId); });
  const sdk::ArtHandle first = document().firstChild(layer());
  const sdk::ArtHandle inner = group("group");
  square("g1", 40, inner);
  square("g2", 60, inner);
  selectNow({inner});
  app.userAction([&] { click(kApplyButtonId); });
  const sdk::ArtHandle second = document().firstChild(layer());
  ASSERT_NE(first, second);
  selectNow({first, second});

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"style", [&] { choose(1832, 8); }},
      {"parameter 1", [&] { type(1441, "180"); }},
      {"parameter 2", [&] { type(1445, "45"); }},
      {"parameter 3", [&] { type(1449, "-45"); }},
      {"parameter 4", [&] { type(1453, "50"); }},
      {"perspective", [&] { type(1457, "20"); }},
      {"x", [&] { type(1437, "10"); }},
      {"y", [&] { type(1460, "20"); }},
      {"z", [&] { type(1463, "30"); }},
      {"X", [&] { type(1466, "40"); }},
      {"Y", [&] { type(1469, "50"); }},
      {"Z", [&] { type(1472, "60"); }},
      {"H", [&] { type(1475, "10"); }},
      {"V", [&] { type(1477, "-10"); }},
      {"before", [&] { click(1434); }},
      {"after", [&] { click(1435); }},
      {"perspective slider", [&] {
         win::setFocus(control(1455));
         win::user::pressKey(win::key::PageUp);
         win::dispatchPending();
       }},
      {"style back", [&] { choose(1832, 1); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::size_t mark = app.messageLog().size();
    app.userAction(change.make);
    EXPECT_EQ(updatesSince(mark), 2);
  }
  // Both stay live 3D path objects with the twist, the sphere's values kept in its file.
  _3DTFilterParams stored = *PGParamsAs<_3DTFilterParams>();
  gGlobals->editPG = kPG3DPath;
  ASSERT_EQ(ReadLiveArtData(second, stored.header), sdk::kNoError);
  EXPECT_EQ(stored.style, 1);
  ASSERT_EQ(document().type(first), doc::ArtType::kPluginArt);

  // The rotate-tool button makes the tool current and changes no live object.
  const std::size_t mark = app.messageLog().size();
  app.userAction([&] { click(1861); });
  EXPECT_EQ(updatesSince(mark), 0);
  EXPECT_TRUE(app.alerts().log().empty());
  EXPECT_EQ(app.tools().current(), app.tools().handleNamed("KALEIDON6: Live 3D回転 ツール"));
}

}  // namespace
}  // namespace kaleidon::testing
