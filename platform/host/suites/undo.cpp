/*
 * Fills the undo suite's function table with three calls: one sets the undo and redo labels from
 * two host string handles, and the other two pass a one-step lambda on the document to
 * withDocument and return its error code.
 */
#include "platform/host/suites/undo.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

sdk::ErrorCode setUndoRedoText(sdk::HostStringHandle undoText, sdk::HostStringHandle redoText) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  const std::string* undo = app->strings().find(undoText);
  const std::string* redo = app->strings().find(redoText);
  // Both handles must resolve, so one bad handle leaves both labels unchanged.
  if (undo == nullptr || redo == nullptr) return sdk::kBadHandle;
  app->setUndoTexts(*undo, *redo);
  return sdk::kNoError;
}

sdk::ErrorCode setSilent(bool silent) {
  return withDocument([&](doc::Document& d) { d.setTransactionSilent(silent); });
}

sdk::ErrorCode undoChanges() {
  return withDocument([&](doc::Document& d) { d.undoCurrentTransaction(); });
}

constexpr sdk::UndoSuite kUndoSuite{setUndoRedoText, setSilent, undoChanges};

}  // namespace

const sdk::UndoSuite& undoSuiteTable() { return kUndoSuite; }

}  // namespace host
