// The About box, run the way ShowAboutBox runs it: built, run modally and destroyed in the
// AboutDialog constructor, with the simulated user working it meanwhile.
#include "platform/win/dialog.h"
#include "platform/win/shell.h"
#include "tests/ui/ui_test_support.h"
#include "ui/about_dialog.h"

namespace kaleidon::testing {
namespace {

class AboutBoxTest : public UiTest {
 protected:
  // The About box while it runs.
  static win::Window aboutBox() {
    // The active window counts as the box only while the modal loop runs it. Any other window, or
    // none, answers null, so ASSERT_TRUE and item lookups catch a box that never opened.
    win::Window w = win::activeWindow();
    return win::dialogTemplateId(w) == kAboutTemplateId ? w : nullptr;
  }
  // Reads a control of the running box by id. It is meant for queued steps, where the box is the
  // active window.
  static std::u16string text(int32_t id) { return win::dialogItemText(aboutBox(), id); }
};

TEST_F(AboutBoxTest, ShowsTheProductAndItsVersionAboveTheLinks) {
  std::vector<std::u16string> above;
  std::u16string caption;
  size_t windowsBefore = win::liveWindowCount();
  // The step runs once ShowAboutBox has the box up in its modal loop. The captures are checked
  // after ShowAboutBox returns, and by then the step's click on OK has ended the loop.
  win::user::queueStep([&] {
    win::Window box = aboutBox();
    ASSERT_TRUE(box);
    caption = win::windowText(box);
    int32_t firstLinkTop = win::rectInParent(win::dialogItem(box, kAboutProductLinkId)).top;
    // Collects every child lying wholly above the first link's top edge, in child order. The
    // expectation below therefore pins both the texts and that nothing else sits there.
    for (win::Window c : win::childrenOf(box))
      if (win::rectInParent(c).bottom <= firstLinkTop) above.push_back(win::windowText(c));
    win::user::click(win::dialogItem(box, win::kIdOk));
  });
  ShowAboutBox();
  EXPECT_EQ(caption, u"このプラグインについて...");
  EXPECT_EQ(above, (std::vector<std::u16string>{u"KALEIDON6", u"Version 6.1.2"}));
  // Zero steps left shows the step ran, and zero abandoned dialogs shows the click on OK closed
  // the box.
  EXPECT_EQ(win::user::queuedSteps(), 0u);
  EXPECT_EQ(win::user::abandonedDialogs(), 0u);
  // The window count taken before the box opened must be back, so everything built for the box has
  // been destroyed.
  expectNothingLeft(windowsBefore);
}

TEST_F(AboutBoxTest, EachLinkButtonAsksTheHostForExactlyTheAddressWrittenOnIt) {
  std::u16string product, support;
  win::user::queueStep([&] {
    product = text(kAboutProductLinkId);
    support = text(kAboutSupportLinkId);
    // Support is clicked before product, so the order of the two shell requests shows that each
    // button sends its own address.
    win::user::click(win::dialogItem(aboutBox(), kAboutSupportLinkId));
    win::user::click(win::dialogItem(aboutBox(), kAboutProductLinkId));
  });
  // A second step presses Escape to end the modal loop once both clicks are done.
  win::user::queueStep([] { win::user::pressKey(win::key::Escape); });
  AboutDialog about;
  // Guards the comparisons below: an empty product text means the first step never read the box.
  ASSERT_FALSE(product.empty());
  auto requests = win::shellRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].file, support);
  EXPECT_EQ(requests[1].file, product);
  EXPECT_EQ(requests[0].verb, u"open");
  EXPECT_EQ(win::user::abandonedDialogs(), 0u) << "Escape closed the box";
}

TEST_F(AboutBoxTest, LinksDoNothingWhenTheHostCannotOpenWebAddresses) {
  // With the host refusing web addresses, a click on a link must leave the shell request log
  // empty.
  host::setWebAddressesOpenable(false);
  win::user::queueStep([] { win::user::click(win::dialogItem(aboutBox(), kAboutProductLinkId)); });
  // The Close message ends the loop without any button being pressed.
  win::user::queueStep([] { win::sendMessage(aboutBox(), win::msg::Close); });
  AboutDialog about;
  EXPECT_TRUE(win::shellRequests().empty());
  EXPECT_EQ(win::user::abandonedDialogs(), 0u) << "the close box closed the box";
}

TEST_F(AboutBoxTest, EnterOnTheFocusedLinkOpensItAndEnterOnOkCloses) {
  win::user::queueStep([] {
    // Enter on a focused link opens that link rather than acting as the default button. The second
    // step then checks that Enter on OK closes the box.
    win::setFocus(win::dialogItem(aboutBox(), kAboutSupportLinkId));
    win::user::pressKey(win::key::Enter);
  });
  win::user::queueStep([] {
    win::setFocus(win::dialogItem(aboutBox(), win::kIdOk));
    win::user::pressKey(win::key::Enter);
  });
  AboutDialog about;
  ASSERT_EQ(win::shellRequests().size(), 1u);
  EXPECT_EQ(win::shellRequests()[0].file, u"https://www.kaleidon.example/support/");
  EXPECT_EQ(win::user::abandonedDialogs(), 0u);
}

// The texts SetDlgItemTextUtf8 puts into a control, from UTF-8 or from platform bytes.
class DialogItemTextTest : public UiTest {
 protected:
  std::u16string shown(const std::string& bytes) {
    // Each call builds a fresh dialog from template 8801 with the default procedure, so no state
    // carries over between inputs. The test must add the template before the first call.
    win::Window dialog = win::createDialog(mfc::AfxGetResourceHandle(), 8801, nullptr, win::defDialogProc, 0);
    mfc::CWnd* wrapper = mfc::CWnd::FromHandle(dialog);
    // Seeding the control with other text means an empty result shows SetDlgItemTextUtf8 cleared
    // it, not that nothing was set.
    wrapper->SetDlgItemText(5, u"before");
    SetDlgItemTextUtf8(wrapper, bytes.c_str(), 5);
    std::u16string text = win::dialogItemText(dialog, 5);
    win::destroyWindow(dialog);
    return text;
  }
};

TEST_F(DialogItemTextTest, Utf8AndPlatformTextsAreLimitedTo127Units) {
  addTemplate(8801, "dialog 8801 100 40\nlabel 5 0 0 90 12\n");
  EXPECT_EQ(shown("Version 6.1.2"), u"Version 6.1.2");
  EXPECT_EQ(shown("バージョン"), u"バージョン");
  EXPECT_EQ(shown("\x83\x6F\x81\x5B\x83\x57\x83\x87\x83\x93"), u"バージョン") << "platform code page bytes";
  std::string utf8Long;
  // 128 copies of a character that takes one UTF-16 unit give 128 units, one past the 127 limit,
  // so the whole text is dropped.
  for (int i = 0; i < 128; ++i) utf8Long += "あ";
  EXPECT_EQ(shown(utf8Long), u"") << "UTF-8 that does not fit leaves the control empty";
  // 200 single-byte characters read as platform text are cut to the first 127 instead of being
  // dropped.
  std::string platformLong(200, 'x');
  EXPECT_EQ(shown(platformLong), std::u16string(127, u'x')) << "platform text is cut";
}

}  // namespace
}  // namespace kaleidon::testing
