/*
 * Backs the user suite: alerts, questions, a text prompt, a folder chooser and cursor managers.
 * Each call resolves its string handles in the current host application's table before passing the
 * request to the application's alerts object or tools. The error and warning alerts go through
 * showAlert, and the yes/no and ok/cancel questions go through ask; they differ only in the kind
 * and button names passed on. The text prompt passes typedText as its filter, so the answer it
 * returns is already shaped the way a text field would hold the typed input.
 */
#include "platform/host/suites/user.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/suites/file_path.h"
#include "platform/host/suites/plugin_host.h"
#include "platform/host/utf.h"

namespace host {
namespace {

sdk::ErrorCode showAlert(const char* kind, sdk::HostStringHandle text) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  const std::string* message = app->strings().find(text);
  if (message == nullptr) return sdk::kBadHandle;
  app->alerts().showAlert(kind, *message);
  return sdk::kNoError;
}

sdk::ErrorCode ask(const char* kind, sdk::HostStringHandle text, const char* yes, const char* no, bool yesIsDefault,
                   bool* answer) {
  HostApp* app = HostApp::current();
  if (app == nullptr || answer == nullptr) return sdk::kBadParameter;
  const std::string* message = app->strings().find(text);
  if (message == nullptr) return sdk::kBadHandle;
  const std::optional<bool> given = app->alerts().askQuestion(kind, *message, yes, no, yesIsDefault);
  // When askQuestion gives no answer, the call reports kBadParameter and leaves *answer as it was.
  if (!given) return sdk::kBadParameter;
  *answer = *given;
  return sdk::kNoError;
}

sdk::ErrorCode okCancelQuestionRemembered(sdk::HostStringHandle text, bool okIsDefault, const char* key, bool* ok) {
  HostApp* app = HostApp::current();
  // The key is required here because it is passed on to askRemembered along with the message.
  if (app == nullptr || ok == nullptr || key == nullptr) return sdk::kBadParameter;
  const std::string* message = app->strings().find(text);
  if (message == nullptr) return sdk::kBadHandle;
  const std::optional<bool> given = app->alerts().askRemembered("ok/cancel", *message, key, "ok", "cancel", okIsDefault);
  if (!given) return sdk::kBadParameter;
  *ok = *given;
  return sdk::kNoError;
}

// What a text field shows of typed bytes: each byte that begins no UTF-8 character becomes U+FFFD,
// and the field keeps at most `maxUnits` UTF-16 units, never half a surrogate pair.
std::string typedText(std::string_view bytes, int32_t maxUnits) {
  std::u16string text;
  // From each position, prefixes of one to four bytes are tried from the shortest. A valid
  // three-byte character fails at lengths 1 and 2 and converts at 3.
  for (std::size_t i = 0; i < bytes.size();) {
    std::optional<std::u16string> character;
    std::size_t n = 1;
    for (; n <= 4 && i + n <= bytes.size() && !character; ++n) character = utf8ToUtf16(bytes.substr(i, n));
    if (character) {
      text += *character;
      // The loop's ++n ran once more after the successful try, so n - 1 is the length that
      // converted.
      i += n - 1;
    } else {
      // No prefix of up to four bytes converted, so only this one byte is replaced and decoding
      // starts again at the next byte.
      text += u'\uFFFD';
      ++i;
    }
  }
  // A negative maxUnits means no limit. If the cut leaves a high surrogate at the end, it is
  // dropped: a limit of 3 on "ab" followed by one astral character (4 units) keeps "ab".
  if (maxUnits >= 0 && text.size() > static_cast<std::size_t>(maxUnits)) {
    text.resize(static_cast<std::size_t>(maxUnits));
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  }
  // If the conversion back to UTF-8 fails, the field holds an empty string.
  return utf16ToUtf8(text).value_or(std::string());
}

sdk::ErrorCode textInputDialog(sdk::HostStringHandle title, sdk::HostStringHandle message, sdk::HostStringHandle label,
                               sdk::HostStringHandle proposed, int32_t maxCharacters, sdk::HostStringHandle* answer,
                               bool* ok) {
  HostApp* app = HostApp::current();
  if (app == nullptr || answer == nullptr || ok == nullptr) return sdk::kBadParameter;
  const std::string* titleText = app->strings().find(title);
  const std::string* messageText = app->strings().find(message);
  const std::string* labelText = app->strings().find(label);
  const std::string* proposedText = app->strings().find(proposed);
  // All four handles must resolve before anything is asked, and *answer is cleared only after this
  // check.
  if (!titleText || !messageText || !labelText || !proposedText) return sdk::kBadHandle;
  *answer = nullptr;
  // Title, message and label are joined by newlines into one prompt. The filter caps the typed
  // text at maxCharacters UTF-16 units.
  const std::optional<std::string> typed =
      app->alerts().askText(*titleText + "\n" + *messageText + "\n" + *labelText, *proposedText,
                            [maxCharacters](const std::string& bytes) { return typedText(bytes, maxCharacters); });
  *ok = typed.has_value();
  // A cancelled prompt still returns kNoError, with *ok false and *answer null.
  if (typed) *answer = app->strings().make(*typed);
  return sdk::kNoError;
}

sdk::ErrorCode chooseFolder(sdk::HostStringHandle prompt, sdk::FilePathHandle folder, bool* ok) {
  HostApp* app = HostApp::current();
  if (app == nullptr || ok == nullptr) return sdk::kBadParameter;
  const std::string* promptText = app->strings().find(prompt);
  if (promptText == nullptr || findFilePath(folder) == nullptr) return sdk::kBadHandle;
  const std::optional<std::string> chosen = app->alerts().askFolder(*promptText);
  // The chooser offers only folders that exist.
  std::error_code error;
  *ok = chosen && std::filesystem::is_directory(*chosen, error);
  // A path that is not an existing directory, or whose check fails, counts as not chosen; the
  // error_code overload keeps is_directory from throwing. The caller's file path handle is
  // overwritten only on success.
  if (*ok) filePathSuiteTable().setFromUtf8(folder, chosen->c_str());
  return sdk::kNoError;
}

sdk::ErrorCode errorAlert(sdk::HostStringHandle text) { return showAlert("error", text); }
sdk::ErrorCode warningAlert(sdk::HostStringHandle text) { return showAlert("warning", text); }

sdk::ErrorCode yesNoQuestion(sdk::HostStringHandle text, bool* yes) {
  return ask("yes/no", text, "yes", "no", true, yes);
}

sdk::ErrorCode okCancelQuestion(sdk::HostStringHandle text, bool okIsDefault, bool* ok) {
  return ask("ok/cancel", text, "ok", "cancel", okIsDefault, ok);
}

sdk::ErrorCode createCursorResourceManager(sdk::PluginRef self, sdk::CursorManagerHandle* manager) {
  // The manager is made on the host found from the plug-in reference, while disposal and setCursor
  // use the current application.
  HostApp* app = hostOfPlugin(self);
  if (app == nullptr || manager == nullptr) return sdk::kBadParameter;
  *manager = app->createCursorManager();
  return sdk::kNoError;
}

sdk::ErrorCode disposeCursorResourceManager(sdk::CursorManagerHandle manager) {
  HostApp* app = HostApp::current();
  return app != nullptr && app->disposeCursorManager(manager) ? sdk::kNoError : sdk::kBadHandle;
}

sdk::ErrorCode setCursor(int32_t cursorId, sdk::CursorManagerHandle manager) {
  HostApp* app = HostApp::current();
  // The manager handle only gates the call: the cursor id is stored on the tools object whichever
  // live manager was named.
  if (app == nullptr || !app->hasCursorManager(manager)) return sdk::kBadHandle;
  app->tools().setCursor(cursorId);
  return sdk::kNoError;
}

// Aggregate initialisation is positional, so these entries must follow the field order of
// sdk::UserSuite, not the order of definition above.
constexpr sdk::UserSuite kUserSuite{errorAlert,    warningAlert, yesNoQuestion, okCancelQuestion, createCursorResourceManager,
                                disposeCursorResourceManager, okCancelQuestionRemembered, textInputDialog,
                                chooseFolder, setCursor};

}  // namespace

const sdk::UserSuite& userSuiteTable() { return kUserSuite; }

}  // namespace host
