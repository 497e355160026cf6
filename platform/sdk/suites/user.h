// The host's "AI User Suite", version 21: alerts, questions, the text-input dialog and the folder
// chooser shown to the user, and the manager of the plug-in's cursor resources.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct UserSuite {
  static constexpr char kName[] = "AI User Suite";
  static constexpr int32_t kVersion = 21;

  ErrorCode (*errorAlert)(HostStringHandle text);
  ErrorCode (*warningAlert)(HostStringHandle text);
  // *yes receives the answer; the default button is "yes".
  ErrorCode (*yesNoQuestion)(HostStringHandle text, bool* yes);
  // *ok receives the answer; `okIsDefault` picks the default button.
  ErrorCode (*okCancelQuestion)(HostStringHandle text, bool okIsDefault, bool* ok);
  // The manager through which the host shows the plug-in's SVG cursors; disposed at shut-down.
  ErrorCode (*createCursorResourceManager)(PluginRef self, CursorManagerHandle* manager);
  ErrorCode (*disposeCursorResourceManager)(CursorManagerHandle manager);
  // The same question with a "don't show again" box: once the user ticked it, the answer kept
  // under `key` in the host's "DontShowWarningAgain" preferences is given without asking.
  ErrorCode (*okCancelQuestionRemembered)(HostStringHandle text, bool okIsDefault, const char* key, bool* ok);
  // The text-input dialog: a title, a message, the field's label and the text it starts with; the
  // field takes at most `maxCharacters` characters. With OK, *ok is true and *answer a new host
  // string the caller disposes of; with Cancel, *ok is false and *answer null.
  ErrorCode (*textInputDialog)(HostStringHandle title, HostStringHandle message, HostStringHandle label,
                               HostStringHandle proposed, int32_t maxCharacters, HostStringHandle* answer, bool* ok);
  // The folder chooser with a prompt, opened on the folder `folder` holds; with OK, *ok is true and
  // `folder` holds the chosen folder; with Cancel, *ok is false and `folder` is unchanged.
  ErrorCode (*chooseFolder)(HostStringHandle prompt, FilePathHandle folder, bool* ok);
  // Shows the plug-in's SVG cursor resource `cursorId` through its cursor manager.
  ErrorCode (*setCursor)(int32_t cursorId, CursorManagerHandle manager);
};

}  // namespace sdk
