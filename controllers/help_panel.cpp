/*
 * Gives the help panel its pages and its view. HelpPagePath turns a help row into the path of the
 * page file beside the plug-in, through the host's folder and file-path suites. HelpCtrlr claims
 * the shared help panel, creates the block that holds the row shown, builds the HelpViewController
 * inside the panel and sizes the panel. ShowHelpCtrlrRow stores a new row in that block and asks
 * the view to show it. The view then loads the page into its embedded HTML view, or hands the
 * page's URL to the user's default browser, which FindDefaultBrowser reads from the registry.
 */
#include "controllers/help_panel.h"

#include <clocale>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "controllers/shared_panels.h"
#include "core/host_string.h"
#include "platform/win/machine.h"
#include "platform/win/registry.h"
#include "platform/win/shell.h"
#include "platform/win/text.h"
#include "platform/win/window.h"
#include "presets/host_message.h"
#include "suites/host_suites.h"
#include "ui/about_dialog.h"
#include "ui/host_ui.h"
#include "ui/ui_resources.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {

// Indexed by help row; ShowTopic refuses any row outside these 44 entries and any null entry, so
// HelpPagePath is only reached with a row that has a page name.
const std::array<const char*, 44> HelpRowTable = {
    "index",                          // 0
    nullptr,                          // 1
    "kaleidon6_system_requirements",  // 2
    "kaleidon6_update_history",       // 3
    "kaleidon6_features",             // 4
    "kaleidon6_compatibility",        // 5
    "effect_general",                 // 6
    "effect_wave",                    // 7
    "effect_fractalize",              // 8
    "filter_fractalize",              // 9
    "effect_Lens",                    // 10
    "effect_warp",                    // 11
    "live_general",                   // 12
    "live_3DPath1",                   // 13
    "live_3DPath2",                   // 14
    "live_explosion",                 // 15
    "live_emboss",                    // 16
    "live_cutout",                    // 17
    "live_galaxy",                    // 18
    "live_circle",                    // 19
    "live_generation",                // 20
    "live_shadow",                    // 21
    "live_symbolpath",                // 22
    "live_tiling",                    // 23
    "live_trail",                     // 24
    "live_neon",                      // 25
    "live_frame",                     // 26
    "live_border",                    // 27
    "live_reflections",               // 28
    "live_showpanel",                 // 29
    "tool_general",                   // 30
    "tool_warp",                      // 31
    "tool_wave",                      // 32
    "tool_lens",                      // 33
    "tool_craft",                     // 34
    "tool_roughening",                // 35
    "tool_broom",                     // 36
    "kaleidon6_presetmenu",           // 37
    "kaleidon6_presetfiles",          // 38
    "kaleidon6_preferences",          // 39
    "kaleidon6_faq",                  // 40
    "kaleidon6_support",              // 41
    nullptr,                          // 42
    "batchview",                      // 43
};

namespace {

constexpr int32_t kIndexId = 1770;
constexpr int32_t kPrintId = 1771;
constexpr int32_t kBrowserId = 1772;
constexpr int32_t kFrameId = 1920;
constexpr int32_t kBackId = 1921;
constexpr int32_t kForwardId = 1922;

constexpr char kHelpParamsName[] = "HelpParams";
constexpr char kPanelTitle[] = "KALEIDON6: ヘルプ";
constexpr char kMissingFileAlert[] = "KALEIDON6に必要なファイルが見つかりません。\nマニュアルに従ってインストールし直してください。";
constexpr char kBrowserWarningKey[] = "_ZvBT_KALEIDON6_DisplayHelpOnBrowserWarning_";
constexpr char kBrowserWarning[] =
    "ブラウザ・アプリケーションで KALEIDON6 のヘルプ（ローカルファイル）を開きます。\n"
    "語句の検索や関連ページの並列表示などにご利用ください。";
// The path buffers below hold this many UTF-16 units plus one terminator.
constexpr size_t kPathUnits = 299;
constexpr size_t kBrowserPathUnits = 303;  // a buffer of 304 units with its terminator
constexpr size_t kMaxCommandBytes = 512;

// A host file path object, disposed of with the object.
class HostPath {
 public:
  HostPath() = default;
  ~HostPath() {
    if (handle_ != nullptr) sFilePath->dispose(handle_);
  }
  HostPath(const HostPath&) = delete;
  HostPath& operator=(const HostPath&) = delete;
  sdk::FilePathHandle* Out() { return &handle_; }
  sdk::FilePathHandle Get() const { return handle_; }

 private:
  sdk::FilePathHandle handle_ = nullptr;
};

}  // namespace

// Builds the page path as plug-in folder / help folder / page name / ".html". A failing host path
// call returns false without telling the user; only a page that is absent, or is a folder, raises
// the alert. `row` must index a non-null entry of HelpRowTable.
bool HelpPagePath(int16_t row, std::string& path, std::u16string* url) {
  HostPath page;
  if (sFolders->findFolder(sdk::kFolderPlugin, page.Out()) != sdk::kNoError ||
      sFilePath->addComponent(page.Get(), kHelpFolderName) != sdk::kNoError ||
      sFilePath->addComponent(page.Get(), HelpRowTable[static_cast<size_t>(row)]) != sdk::kNoError ||
      sFilePath->setExtension(page.Get(), "html") != sdk::kNoError) {
    return false;
  }
  bool exists = false, isFolder = false;
  if (sFilePath->exists(page.Get(), &exists, &isFolder) != sdk::kNoError || !exists || isFolder) {
    const HostString text(kMissingFileAlert);
    sUser->errorAlert(text.handle());
    return false;
  }
  // Reads the path into a zero-filled buffer of 300 units, then cuts the string at the first
  // terminator so that only the written part remains.
  std::u16string units(kPathUnits + 1, u'\0');
  if (sFilePath->getUtf16(page.Get(), units.data(), static_cast<int32_t>(units.size())) != sdk::kNoError) return false;
  units.resize(std::char_traits<char16_t>::length(units.c_str()));
  path = win::utf8(units);
  // The URL is fetched only when asked for, because only the external browser needs it.
  if (url != nullptr) {
    url->assign(kPathUnits + 1, u'\0');
    if (sFilePath->getUrl(page.Get(), url->data(), static_cast<int32_t>(url->size())) != sdk::kNoError) return false;
    url->resize(std::char_traits<char16_t>::length(url->c_str()));
  }
  return true;
}

namespace {

// A path the shell can only find by searching (no folder given) could start a program of that name
// planted anywhere on the search path.
bool IsAbsoluteProgramPath(const std::u16string& path) {
  // Accepts a drive path such as "C:\x.exe" or "C:/x.exe", a UNC path starting "\\", or a path
  // starting "/"; a bare "browser.exe" is refused.
  return (path.size() > 2 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/')) ||
         path.starts_with(u"\\\\") || path.starts_with(u"/");
}

// Null when the key cannot be opened, when the value is missing, or when it is not a string or
// expandable-string type. The key is closed before the value is examined.
std::optional<std::u16string> RegistryText(win::RegistryRoot root, const std::u16string& key, const std::u16string& name) {
  const win::RegistryKey opened = win::openRegistryKey(root, key);
  if (opened == nullptr) return std::nullopt;
  const std::optional<win::RegistryValue> value = win::registryValue(opened, name);
  win::closeRegistryKey(opened);
  if (!value || (value->type != win::RegistryType::String && value->type != win::RegistryType::ExpandString)) {
    return std::nullopt;
  }
  return value->text;
}

}  // namespace

// Takes the ProgId the user chose for https, then the default value of that ProgId's open command,
// and keeps only the program part of the command line.
int32_t FindDefaultBrowser(std::u16string& path) {
  const std::optional<std::u16string> progId =
      RegistryText(win::RegistryRoot::CurrentUser,
                   u"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoice", u"ProgId");
  if (!progId || progId->empty()) return -1;
  const std::optional<std::u16string> command =
      RegistryText(win::RegistryRoot::ClassesRoot, *progId + u"\\shell\\open\\command", u"");
  if (!command) return -1;
  const std::string bytes = win::utf8(*command);
  // A command that is empty or longer than 512 UTF-8 bytes is refused before it is parsed.
  if (bytes.empty() || bytes.size() > kMaxCommandBytes) return -1;
  // Skips leading bytes 1 to 32, that is spaces and control characters.
  size_t start = 0;
  while (start < bytes.size() && static_cast<unsigned char>(bytes[start]) >= 1 &&
         static_cast<unsigned char>(bytes[start]) <= 32) {
    ++start;
  }
  std::string program;
  // A quoted program runs up to the closing quote, or to the end when there is none; `"C:\P
  // Q\b.exe" --arg %1` gives `C:\P Q\b.exe`, spaces kept.
  if (start < bytes.size() && bytes[start] == '"') {
    const size_t end = bytes.find('"', start + 1);
    program = bytes.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  } else {
    // An unquoted program ends at the first space or control byte, so `C:\b.exe %1` gives
    // `C:\b.exe`.
    size_t end = start;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) > 32) ++end;
    program = bytes.substr(start, end - start);
  }
  std::u16string units = win::utf16(program);
  // Refused when the result would not fit the 304-unit buffer with its terminator.
  if (units.size() > kBrowserPathUnits) return -1;
  path = std::move(units);
  return 0;
}

// ---- the view ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(HelpViewController, mfc::CDialogEx)
  ON_BN_CLICKED(kIndexId, &HelpViewController::OnIndex)
  ON_BN_CLICKED(kBackId, &HelpViewController::OnBack)
  ON_BN_CLICKED(kForwardId, &HelpViewController::OnForward)
  ON_BN_CLICKED(kPrintId, &HelpViewController::OnPrint)
  ON_BN_CLICKED(kBrowserId, &HelpViewController::OnBrowser)
END_MESSAGE_MAP()

HelpViewController::HelpViewController(HelpCtrlr* controller)
    : mfc::CDialogEx(kHelpViewTemplateId, nullptr), m_controller(controller) {
  EnsureDialogTemplates();
}

HelpViewController::~HelpViewController() = default;

void HelpViewController::DoDataExchange(mfc::CDataExchange* dx) {
  mfc::CDialogEx::DoDataExchange(dx);
  mfc::DDX_Control(dx, kFrameId, m_frame);
  mfc::DDX_Control(dx, kIndexId, m_indexButton);
  mfc::DDX_Control(dx, kBackId, m_backButton);
  mfc::DDX_Control(dx, kForwardId, m_forwardButton);
  mfc::DDX_Control(dx, kPrintId, m_printButton);
  mfc::DDX_Control(dx, kBrowserId, m_browserButton);
}

bool HelpViewController::OnInitDialog() {
  const bool initialised = mfc::CDialogEx::OnInitDialog();
  if (!initialised) return false;
  std::setlocale(LC_ALL, "jpn");
  // The application window is cached so that each button handler can hand the keyboard focus back
  // to it.
  if (sHostUi && sHostUi->applicationWindow) m_applicationWindow = sHostUi->applicationWindow();
  win::Rect frame{};
  // The static frame from the template only marks where the HTML view goes. Its screen rectangle
  // is converted to dialog client coordinates before the view is created there.
  m_frame.GetWindowRect(&frame);
  ScreenToClient(&frame);
  auto view = std::make_unique<HelpHtmlView>();
  // If creation fails, m_htmlView stays null and the navigation handlers and ShowTopic do nothing.
  if (view->Create(frame, this, kHelpHtmlViewId)) m_htmlView = std::move(view);
  m_frame.ShowWindow(win::Show::Hide);
  return initialised;
}

void HelpViewController::PostNcDestroy() {
  // The controller is told first so that it drops its pointer. The object was created with new by
  // HelpCtrlr, so it deletes itself once its window is gone.
  if (m_controller != nullptr) m_controller->ForgetView(this);
  delete this;
}

void HelpViewController::OnCancel() { EndDialogWithCancel(*this); }

void HelpViewController::FocusApplication() {
  if (m_applicationWindow != nullptr && win::isWindow(m_applicationWindow)) win::setFocus(m_applicationWindow);
}

void HelpViewController::UpdateView(int32_t) {
  // The reason argument is ignored; the row always comes from the controller's help parameter
  // block.
  if (m_controller != nullptr && m_controller->helpParams != nullptr) ShowTopic(*m_controller->helpParams, false);
  FocusApplication();
}

void HelpViewController::ShowTopic(int16_t row, bool external) {
  if (m_htmlView == nullptr || row < 0 || static_cast<size_t>(row) >= HelpRowTable.size() ||
      HelpRowTable[static_cast<size_t>(row)] == nullptr) {
    return;
  }
  std::string path;
  std::u16string url;
  // For the internal view only the UTF-8 path is needed; the URL is requested only for the
  // external browser.
  if (!HelpPagePath(row, path, external ? &url : nullptr)) return;
  if (!external) {
    m_htmlView->Navigate2(path);
    return;
  }
  const HostString warning(kBrowserWarning);
  bool ok = false;
  // The question can be remembered under kBrowserWarningKey. Cancelling, or a host error, stops
  // here without opening anything.
  if (sUser->okCancelQuestionRemembered(warning.handle(), true, kBrowserWarningKey, &ok) != sdk::kNoError || !ok) return;
  std::u16string browser;
  // The chosen browser is used only when its path is absolute and ShellExecute reports success by
  // returning a value above 32.
  if (FindDefaultBrowser(browser) == 0 && IsAbsoluteProgramPath(browser) &&
      win::shellOpen({u"open", browser, url, u""}) > 32) {
    return;
  }
  // Otherwise the URL is opened through whatever program the shell associates with it.
  win::shellOpen({u"open", url, u"", u""});
}

void HelpViewController::OnIndex() {
  FocusApplication();
  ShowTopic(kHelpIndexRow, false);
}

void HelpViewController::OnBack() {
  FocusApplication();
  if (m_htmlView != nullptr) m_htmlView->GoBack();
}

void HelpViewController::OnForward() {
  FocusApplication();
  if (m_htmlView != nullptr) m_htmlView->GoForward();
}

void HelpViewController::OnPrint() {
  FocusApplication();
  if (m_htmlView != nullptr) m_htmlView->OnFilePrintPreview(true);
}

void HelpViewController::OnBrowser() {
  FocusApplication();
  // With both Alt and Control held, the click does nothing; a negative key state means the key is
  // down.
  if (win::keyState(win::key::Alt) < 0 && win::keyState(win::key::Control) < 0) return;
  ShowTopic(kHelpBrowserRow, true);
}

// ---- the controller ----------------------------------------------------------------------------

HelpCtrlr::HelpCtrlr(int16_t** holder) : helpParamsHolder(holder) {
  // Assumes that the plug-in object exists whenever a help controller is built.
  ControllerOwner& owner = *CurrentControllerOwner();
  presetManager = owner.presetManager.get();
  void* block = nullptr;
  // The row lives in a host block named "HelpParams". The block starts at row 0 (the index page)
  // and its address is published through `holder` so that the core can set rows.
  sdk::check(sBlocks->allocateBlock(sizeof(int16_t), kHelpParamsName, &block));
  helpParams = static_cast<int16_t*>(block);
  *helpParams = 0;
  *holder = helpParams;
  // A constructor that throws runs no destructor of its own: the block goes here.
  const auto fail = [&](sdk::ErrorCode error) {
    sBlocks->freeBlock(helpParams);
    helpParams = nullptr;
    *holder = nullptr;
    throw sdk::HostError(error);
  };

  // TakeSharedPanel returns a nonzero error on failure, and fail frees the block before throwing.
  // No preset items are requested for this panel.
  if (const sdk::ErrorCode error = TakeSharedPanel(owner.helpPanel, false, kHelpPanelKey)) fail(error);

  win::Window panelWindow = nullptr;
  if (const sdk::ErrorCode error = sPanel->getPlatformWindow(panel, &panelWindow)) fail(error);
  auto* v = new HelpViewController(this);
  // The view is created as a child of the panel's native window. If creation fails, the unattached
  // object is deleted here, because PostNcDestroy will never run for it.
  if (!v->Create(kHelpViewTemplateId, mfc::CWnd::FromHandle(panelWindow))) {
    delete v;
    fail(sdk::kBadParameter);
  }
  view = v;
  const HostString title(kPanelTitle);
  sPanel->setTitle(panel, title.handle());
  // Unlike the option panels', the help view's sizes follow its window in pixels, and the panel
  // grows to five times its width and four times its height; its flyout has no preset items.
  win::Rect rect{};
  v->GetWindowRect(&rect);
  // The controller is attached before any panel callback is registered, so the callbacks always
  // find a controller to act on.
  sharedPanel->attached = this;
  // The size-changed callback works in pixels. It starts from the view's window size, which is
  // also the least size; a 300×200 view gives {300, 200, 300, 200}.
  sharedPanel->sizes = {rect.width(), rect.height(), rect.width(), rect.height()};
  sPanel->setFlyoutMenuProc(panel, SharedPanelFlyoutMenuProc);

  double width = 0, height = 0;
  GetViewSizeInPanelUnits(v, &width, &height);
  minViewSize = {width, height};
  // The panel may grow to five times the view's width and four times its height; a view of 100×80
  // panel units allows up to 500×320.
  maxViewSize = {5 * width, 4 * height};
  const sdk::PanelSize size{width, height};
  // The view's own size is passed as the minimum, the constrained and the preferred size.
  sPanel->setSizes(panel, size, size, size, {maxViewSize.width, maxViewSize.height});
  sPanel->setSize(panel, size);
  sPanel->show(panel, true);
  // The size callback is registered last, after setSize and show, which may themselves change the
  // panel's size.
  sPanel->setSizeChangedProc(panel, SharedPanelSizeChangedProc);
  InstallKeyboardHook();
}

HelpCtrlr::~HelpCtrlr() {
  // The block is freed and the core's copy of its address is cleared, so that ShowHelpCtrlrRow and
  // the core never write through a freed pointer.
  if (helpParams != nullptr) {
    sBlocks->freeBlock(helpParams);
    helpParams = nullptr;
    if (helpParamsHolder != nullptr) *helpParamsHolder = nullptr;
  }
  // The panel callbacks release the controller and the view's window is destroyed after the block
  // is gone; PostNcDestroy still finds this controller through ForgetView.
  DetachView();
}

void HelpCtrlr::ResizeViewBy(int32_t dx, int32_t dy) {
  mfc::CWnd* v = view;
  // The view grows within the panel by (dx, dy), and then the HTML view grows by the same amount
  // within the view.
  ResizeWindowBy(v->GetParent(), v, dx, dy);
  if (mfc::CWnd* html = v->GetDlgItem(kHelpHtmlViewId)) ResizeWindowBy(v, html, dx, dy);
}

KALEIDON4PanelCtrlr* NewHelpCtrlr(int16_t** helpParams) { return new HelpCtrlr(helpParams); }

void ShowHelpCtrlrRow(KALEIDON4PanelCtrlr& helpCtrlr, int16_t row) {
  // Takes the base type from the factory table; anything other than a live HelpCtrlr with its
  // block is ignored.
  auto* help = dynamic_cast<HelpCtrlr*>(&helpCtrlr);
  if (help == nullptr || help->helpParams == nullptr) return;
  *help->helpParams = row;
  // The row is stored even without a view, so that a view created later shows it.
  if (help->view != nullptr) static_cast<HelpViewController*>(help->view)->UpdateView(1);
}

}  // namespace kaleidon
