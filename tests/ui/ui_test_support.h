// A running host without a plug-in and a fresh window system: the panel code reaches the host's
// tables through its suite pointers, and its dialogs run in the window layer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "core/globals.h"
#include "suites/host_suites.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/suites/unicode_string.h"
#include "platform/host/suites/url.h"
#include "platform/host/ui/app_window.h"
#include "platform/host/ui/units.h"
#include "platform/mfc/mfc.h"
#include "platform/win/gdi.h"
#include "platform/win/resources.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "ui/host_ui.h"
#include "ui/window_utilities.h"

namespace kaleidon::testing {

// The host's number texts and application window, as start-up will hand them to the panels.
inline const HostUiServices kHostUi{host::ui::applicationWindow, host::ui::formatNumber, host::ui::formatLength,
                                    host::ui::readNumber,       host::ui::readLength,   host::ui::evaluateLength};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    win::resetSystem();
    sUnicodeString = &host::unicodeStringSuiteTable();
    sHostUi = &kHostUi;
    const void* url = nullptr;
    EXPECT_EQ(app.suites().acquire(sdk::UrlSuite::kName, sdk::UrlSuite::kVersion, &url), sdk::kNoError);
    sUrl = static_cast<const sdk::UrlSuite*>(url);
    gGlobals = &globals;
  }
  ~UiTest() override {
    while (KeyboardHookUsers() > 0) ReleaseKeyboardHook();
    modalDialogFlag = 0;
    app.suites().release(sdk::UrlSuite::kName, sdk::UrlSuite::kVersion);
    sUrl = nullptr;
    sHostUi = nullptr;
    sUnicodeString = nullptr;
    gGlobals = nullptr;
    host::setWebAddressesOpenable(true);
    win::resetSystem();
  }

  // Adds a dialog template to the module the plug-in's dialogs come from.
  static void addTemplate(int32_t id, std::string_view text) {
    win::ResourceEntry entry{win::ResourceKind::DialogTemplate, id, reinterpret_cast<const unsigned char*>(text.data()),
                             text.size()};
    win::addResources(mfc::AfxGetResourceHandle(), std::span(&entry, 1));
  }

  // A document whose rulers are in that unit, as the plug-in has read it (0: no document).
  void setRulerUnit(int16_t code) {
    globals.rulerUnits = code;
    if (code == 0) {
      app.setDocument(nullptr);
      return;
    }
    if (app.document() == nullptr) app.setDocument(std::make_unique<host::doc::Document>());
    app.document()->setRulerUnits(code);
  }

  // What a panel or dialog must not leave behind.
  void expectNothingLeft(size_t windows) {
    EXPECT_EQ(win::liveWindowCount(), windows);
    EXPECT_EQ(win::hookCount(), 0u);
    EXPECT_EQ(win::liveObjectCount(), 0u);
    EXPECT_EQ(win::liveDcCount(), 0u);
    EXPECT_EQ(app.strings().liveCount(), 0u);
    EXPECT_TRUE(app.blocks().allocatedNames().empty());
  }

  host::HostApp app{host::HostOptions{}};
  KALEIDON4Globals globals;
};

}  // namespace kaleidon::testing
