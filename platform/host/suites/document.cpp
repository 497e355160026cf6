/*
 * Answers settings of the current document (its colour model and ruler units) and a handle that is
 * the document's own address, each through withDocument, so a missing document answers
 * kNoDocument.
 */
#include "platform/host/suites/document.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

sdk::ErrorCode getDocumentColorModel(int16_t* model) {
  if (model == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *model = static_cast<int16_t>(d.colorModel()); });
}

sdk::ErrorCode getDocument(sdk::DocumentHandle* document) {
  if (document == nullptr) return sdk::kBadParameter;
  *document = nullptr;
  return withDocument([&](doc::Document& d) { *document = reinterpret_cast<sdk::DocumentHandle>(&d); });
}

sdk::ErrorCode getDocumentRulerUnits(int16_t* units) {
  if (units == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *units = d.rulerUnits(); });
}

constexpr sdk::DocumentSuite kDocumentSuite{getDocumentColorModel, getDocument, getDocumentRulerUnits};

}  // namespace

const sdk::DocumentSuite& documentSuiteTable() { return kDocumentSuite; }

}  // namespace host
