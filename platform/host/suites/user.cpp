#include "platform/host/suites/user.h"

#include "platform/host/suites/plugin_host.h"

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
  if (!given) return sdk::kBadParameter;
  *answer = *given;
  return sdk::kNoError;
}

sdk::ErrorCode okCancelQuestionRemembered(sdk::HostStringHandle text, bool okIsDefault, const char* key, bool* ok) {
  HostApp* app = HostApp::current();
  if (app == nullptr || ok == nullptr || key == nullptr) return sdk::kBadParameter;
  const std::string* message = app->strings().find(text);
  if (message == nullptr) return sdk::kBadHandle;
  const std::optional<bool> given = app->alerts().askRemembered("ok/cancel", *message, key, "ok", "cancel", okIsDefault);
  if (!given) return sdk::kBadParameter;
  *ok = *given;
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
  if (app == nullptr || !app->hasCursorManager(manager)) return sdk::kBadHandle;
  app->tools().setCursor(cursorId);
  return sdk::kNoError;
}

constexpr sdk::UserSuite kTable{errorAlert,    warningAlert, yesNoQuestion, okCancelQuestion, createCursorResourceManager,
                                disposeCursorResourceManager, okCancelQuestionRemembered, setCursor};

}  // namespace

const sdk::UserSuite& userSuiteTable() { return kTable; }

}  // namespace host
