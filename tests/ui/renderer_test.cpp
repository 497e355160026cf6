// Pictures of live dialogs: the About box while it runs, the owner-drawn controls replayed, what a
// picture shows wrong (texts cut short, controls over each other or across a group box's lines),
// and every dialog and panel template of the plug-in drawing each control whole and apart.
#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "platform/host/ui/renderer.h"
#include "platform/win/dialog.h"
#include "tests/ui/ui_test_support.h"
#include "ui/about_dialog.h"
#include "ui/owner_drawn_controls.h"
#include "ui/ui_resources.h"

namespace kaleidon::testing {
namespace {

namespace fs = std::filesystem;

// Width and height from the file's PNG header; 0 × 0 for anything else.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
  // Reads the first 24 bytes: the signature's letters at 1 to 3, then width and height as
  // big-endian 32-bit values at 16 and 20. A missing or short file fails the read and answers 0 ×
  // 0.
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  auto be32 = [&](int at) {
    // For example, bytes 0, 0, 1, 44 give 1 × 256 + 44 = 300.
    return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) | header[at + 3];
  };
  return {be32(16), be32(20)};
}

class RendererTest : public UiTest {
 protected:
  // The pictures stay in the build folder for people to look at.
  fs::path output(const std::string& name) {
    // The folder is created on demand, so a first run or a clean build still has somewhere to
    // write.
    fs::path dir = fs::path(KALEIDON_BUILD_BIN) / "ui-pictures";
    fs::create_directories(dir);
    return dir / name;
  }
};

TEST_F(RendererTest, TheRunningAboutBoxIsDrawnWithItsTitleBar) {
  fs::path file = output("about.png");
  // Removing the old picture first means the size check reads a file from this run.
  fs::remove(file);
  std::string error;
  bool rendered = false;
  win::Rect client{};
  // The step renders the box while the modal loop shows it, then presses Escape so the AboutDialog
  // constructor can return.
  win::user::queueStep([&] {
    win::Window box = win::activeWindow();
    client = win::clientRect(box);
    rendered = host::ui::renderWindowPng(box, file, 2.0, &error);
    win::user::pressKey(win::key::Escape);
  });
  AboutDialog about;
  ASSERT_TRUE(rendered) << error;
  auto [width, height] = pngSize(file);
  // At scale 2 each client unit is two pixels. The height adds 30 units for the title bar before
  // scaling, so a client 100 high gives 260.
  EXPECT_EQ(width, static_cast<uint32_t>(client.width() * 2));
  EXPECT_EQ(height, static_cast<uint32_t>((client.height() + 30) * 2));
}

TEST_F(RendererTest, AFileThatCannotBeWrittenIsAnError) {
  win::Window w = win::createWindow({u"#Dialog", u"", win::style::Popup, {0, 0, 10, 10}});
  std::string error;
  // An unwritable path fails with an error that names the path, and a null window fails too.
  EXPECT_FALSE(host::ui::renderWindowPng(w, "/no/such/folder/x.png", 1.0, &error));
  EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos);
  EXPECT_FALSE(host::ui::renderWindowPng(nullptr, output("none.png"), 1.0, &error));
  win::destroyWindow(w);
}

TEST_F(RendererTest, TemplatesAreDrawnWithoutLeavingTheirDialog) {
  auto tmpl = win::parseDialogTemplate("dialog 1 100 50 \"テンプレート\"\nstyle popup caption\nedit 5 10 10 60 12\n");
  ASSERT_TRUE(tmpl);
  std::string error;
  ASSERT_TRUE(host::ui::renderTemplatePng(*tmpl, output("template.png"), 1.0, &error)) << error;
  EXPECT_EQ(pngSize(output("template.png")), (std::pair<uint32_t, uint32_t>{150, 81 + 30}));
  // No window may stay alive afterwards, so rendering a template destroys whatever it created to
  // draw.
  EXPECT_EQ(win::liveWindowCount(), 0u);
}

TEST_F(RendererTest, ATextTooLongForItsControlIsReported) {
  auto tmpl = win::parseDialogTemplate(
      "dialog 3 200 80\nstyle popup visible\nlabel 5 4 4 30 10 \"長いラベルの文字列\"\n"
      "autocheck 6 4 20 30 10 \"長いチェックボックス\"\npush 7 4 36 20 14 \"長いボタンの文字\"\n"
      "groupbox 8 4 52 30 20 \"長いグループの見出し\"\nlabel 9 100 4 90 10 \"短い\"\n"
      "autocheck 10 100 20 90 10 \"短い\"\nlabel 11 100 36 90 10 \"隠れた長いラベルの文字列\" hidden\n");
  ASSERT_TRUE(tmpl);
  win::Window dialog = win::createDialogFromTemplate(*tmpl, nullptr, nullptr, win::defDialogProc, 0);
  ASSERT_TRUE(dialog);
  // Each visible control whose text does not fit is reported as id and text, in template order.
  // The short texts and the hidden long label 11 are not reported.
  EXPECT_EQ(host::ui::layoutFaults(dialog),
            (std::vector<std::string>{"5: 長いラベルの文字列", "6: 長いチェックボックス", "7: 長いボタンの文字",
                                      "8: 長いグループの見出し"}));
  std::string error;
  // Layout faults make rendering answer false, with the faults joined by semicolons in the error,
  // even though the picture is still written.
  EXPECT_FALSE(host::ui::renderWindowPng(dialog, output("cut.png"), 1.0, &error));
  EXPECT_EQ(error, output("cut.png").string() + " shows a window drawn wrong: 5: 長いラベルの文字列; "
                   "6: 長いチェックボックス; 7: 長いボタンの文字; 8: 長いグループの見出し");
  EXPECT_TRUE(fs::exists(output("cut.png"))) << "the picture is written all the same";
  win::destroyWindow(dialog);
}

// Controls over each other, across a group box's lines or past the window's edge, and ids given
// twice are reported; controls side by side, inside a group box or hidden are not.
TEST_F(RendererTest, ControlsOverTheirNeighboursOrAGroupBoxsLinesAreReported) {
  auto tmpl = win::parseDialogTemplate(
      "dialog 4 200 120\nstyle popup visible\n"
      "edit 5 4 4 40 12\nspin 6 44 4 10 12\nedit 7 50 4 40 12\n"          // 7 overlaps 6
      "groupbox 8 4 20 100 40 \"枠\"\nautocheck 9 10 34 40 12 \"中\"\n"  // inside: fine
      "autocheck 10 70 40 40 12 \"右\"\nlabel -1 10 16 30 10 \"上\"\n"   // across the right and top lines
      "push 12 180 100 40 14 \"外\"\npush 13 300 4 20 14 \"見えない\"\n"  // past the edge; wholly outside
      "push 14 120 4 30 14 \"一\"\npush 14 120 24 30 14 \"二\"\n"
      "push 15 120 44 30 14 \"隠\" hidden\npush 16 120 44 30 14 \"表\"\n");
  ASSERT_TRUE(tmpl);
  win::Window dialog = win::createDialogFromTemplate(*tmpl, nullptr, nullptr, win::defDialogProc, 0);
  ASSERT_TRUE(dialog);
  // 6 spans 44 to 54 and 7 starts at 50, so they overlap. 13 lies wholly outside and is not
  // reported, hidden 15 under 16 is ignored, and the label with id -1 is named by its quoted text.
  EXPECT_EQ(host::ui::layoutFaults(dialog),
            (std::vector<std::string>{"12 runs past the edge of its window", "14 is the id of two controls",
                                      "6 overlaps 7", "10 crosses the lines of the group box 8",
                                      "\"上\" crosses the lines of the group box 8"}));
  win::destroyWindow(dialog);
}

TEST_F(RendererTest, EveryDialogAndPanelTemplateDrawsEachControlWholeAndApart) {
  // Each template is parsed from its raw resource bytes and created against the module that
  // EnsureDialogTemplates answers.
  const win::Module module = EnsureDialogTemplates();
  for (const win::ResourceEntry& entry : DialogTemplateResources()) {
    auto tmpl = win::parseDialogTemplate(std::string_view(reinterpret_cast<const char*>(entry.data), entry.size));
    ASSERT_TRUE(tmpl) << entry.id;
    win::Window dialog = win::createDialogFromTemplate(*tmpl, module, nullptr, win::defDialogProc, 0);
    ASSERT_TRUE(dialog) << entry.id;
    // An empty list means this template has no cut text, overlap, crossed group box line, edge
    // overrun or repeated id.
    EXPECT_EQ(host::ui::layoutFaults(dialog), std::vector<std::string>{}) << "dialog " << entry.id;
    win::destroyWindow(dialog);
  }
}

// The colour of a pixel of a PNG file, as 0x00RRGGBB.
uint32_t pixelAt(const fs::path& file, int x, int y) {
  // A PNG that does not load answers 0, which none of the expected colours match, so the check
  // fails.
  cairo_surface_t* image = cairo_image_surface_create_from_png(file.string().c_str());
  uint32_t pixel = 0;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    auto row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    // Rows are stride bytes apart, and each 32-bit pixel keeps alpha in its top byte, so masking
    // leaves the colour as 0xRRGGBB.
    pixel = reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFF;
  }
  cairo_surface_destroy(image);
  return pixel;
}

TEST_F(RendererTest, OwnerDrawnControlsAreDrawnAsTheyDrewThemselves) {
  auto tmpl = win::parseDialogTemplate("dialog 2 120 60\nstyle popup visible\nownerstatic 7 4 4 40 20\ntrackbar 8 60 4 40 40\n");
  ASSERT_TRUE(tmpl);
  win::Window dialog = win::createDialogFromTemplate(*tmpl, nullptr, nullptr, win::defDialogProc, 0);
  mfc::CWnd parent;  // owner drawing reaches the controls through their parent's object
  parent.SubclassWindow(dialog);
  ZBTColorImageView swatch;
  ZBTCircularSliderCtrl dial;
  // Subclassing binds the swatch and dial objects to the template windows, so rendering replays
  // their own drawing.
  swatch.SubclassWindow(win::dialogItem(dialog, 7));
  dial.SubclassWindow(win::dialogItem(dialog, 8));
  swatch.m_color = win::rgb(255, 0, 0);
  dial.SetPos(90);
  std::string error;
  fs::path file = output("owner-drawn.png");
  ASSERT_TRUE(host::ui::renderWindowPng(dialog, file, 1.0, &error)) << error;
  win::Rect s = win::rectInParent(swatch.m_hWnd), d = win::rectInParent(dial.m_hWnd);
  // Samples the centre of the swatch and the centre of the dial's disc in dialog coordinates, then
  // a corner pixel that the dial's round region leaves to the dialog.
  EXPECT_EQ(pixelAt(file, (s.left + s.right) / 2, (s.top + s.bottom) / 2), 0xFF0000u) << "the swatch's red";
  EXPECT_EQ(pixelAt(file, d.left + dial.m_centre.x, d.top + dial.m_centre.y), 0xF0F0F0u) << "the dial's face";
  EXPECT_EQ(pixelAt(file, d.left + 1, d.top + 1), 0xF0F0F0u) << "outside the dial's round region: the dialog";
  parent.DestroyWindow();
}

}  // namespace
}  // namespace kaleidon::testing
