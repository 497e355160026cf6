// The offer to expand the appearance after a confirmed effect edit: the plug-in linked into the test
// so that the confirmation can be reached while the effects' dialogs are not built.
#include <gtest/gtest.h>

#include "plugin/kaleidon4_plugin.h"
#include "platform/host/app.h"
#include "platform/win/machine.h"

// The plug-in's entry point is linked into the test binary and handed straight to the host.
extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::testing {
namespace {

constexpr char kQuestion[] =
    "結果のオブジェクトに「アピアランスを分割」を適用します。\nライブ効果は失われますがよろしいですか？";
// The key under which the host stores a remembered answer to the question.
constexpr char kKey[] = "_ZvBT_KALEIDON6_ExpandAppearanceConfirm_";

class ExpandAppearance : public ::testing::Test {
 protected:
  void SetUp() override {
    app.attachPlugin(PluginMain);
    ASSERT_EQ(app.startup(), sdk::kNoError);
  }
  // Alt's state lives in the machine layer, outside the fixture, so it is released after each test
  // to keep later tests from seeing it held.
  void TearDown() override { win::setKeyDown(win::key::Alt, false); }

  // Holds or releases Alt, then asks the current plug-in to confirm. The returned code is kNoError
  // whether the question was declined or accepted.
  sdk::ErrorCode Confirm(bool altDown) {
    win::setKeyDown(win::key::Alt, altDown);
    return CurrentPlugin()->ConfirmExpandAppearance();
  }
  std::size_t Questions() const { return app.alerts().log().size(); }

  host::HostApp app{host::HostOptions{}};
};

// Without Alt no question is asked. A cancelled question invokes no command, and only "ok" makes
// the host run expandStyle.
TEST_F(ExpandAppearance, OnlyWithAltHeldAndConfirmedTheHostExpandsTheStyle) {
  EXPECT_EQ(Confirm(false), sdk::kNoError);
  EXPECT_EQ(Questions(), 0u);

  app.queueAnswers({"cancel"});
  EXPECT_EQ(Confirm(true), sdk::kNoError);
  ASSERT_EQ(Questions(), 1u);
  EXPECT_EQ(app.alerts().log()[0].kind, "ok/cancel");
  EXPECT_EQ(app.alerts().log()[0].text, kQuestion);
  EXPECT_EQ(app.menus().invokedCommands(), std::vector<std::string>{});

  app.queueAnswers({"ok"});
  EXPECT_EQ(Confirm(true), sdk::kNoError);
  EXPECT_EQ(app.menus().invokedCommands(), std::vector<std::string>{"expandStyle"});
}

TEST_F(ExpandAppearance, ARememberedAnswerIsGivenWithoutAsking) {
  // "ok!" accepts and asks the host to remember the answer, so the second confirmation runs the
  // command without a new question.
  app.queueAnswers({"ok!"});
  EXPECT_EQ(Confirm(true), sdk::kNoError);
  EXPECT_EQ(app.alerts().rememberedAnswers().at(kKey), true);
  EXPECT_EQ(Confirm(true), sdk::kNoError);
  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(app.menus().invokedCommands(), (std::vector<std::string>{"expandStyle", "expandStyle"}));
}

}  // namespace
}  // namespace kaleidon::testing
