// What the suites that work on the current document share: the document or kNoDocument, and a
// failed document operation turned into the code the suite answers.
#pragma once

#include <new>
#include <type_traits>

#include "platform/host/app.h"
#include "platform/host/doc/document.h"

namespace host {

// Runs `operation` on the current document. It may answer an error code or nothing (success).
template <class Operation>
sdk::ErrorCode withDocument(Operation&& operation) {
  HostApp* app = HostApp::current();
  if (app == nullptr) return sdk::kBadParameter;
  doc::Document* document = app->document();
  if (document == nullptr) return sdk::kNoDocument;
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Operation, doc::Document&>>) {
      operation(*document);
      return sdk::kNoError;
    } else {
      return operation(*document);
    }
  } catch (const doc::DocError& error) {
    return error.code();
  } catch (const std::bad_alloc&) {
    // The step fails whatever the plug-in makes of the answer.
    app->noteOutOfMemory("out of memory");
    return sdk::kOutOfMemory;
  }
}

}  // namespace host
