#include "platform/host/suites/document_views.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// The one view's handle is the document it shows.
sdk::ViewHandle viewOf(doc::Document& d) { return reinterpret_cast<sdk::ViewHandle>(&d); }

// Runs `operation` on the document that `view` shows (null: the current view).
template <class Operation>
sdk::ErrorCode withViewDocument(sdk::ViewHandle view, Operation&& operation) {
  return withDocument([&](doc::Document& d) {
    if (view != nullptr && view != viewOf(d)) return sdk::kBadHandle;
    operation(d);
    return sdk::kNoError;
  });
}

}  // namespace

sdk::ErrorCode getNthDocumentView(int32_t index, sdk::ViewHandle* view) {
  if (view == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    if (index != 0) return sdk::kBadParameter;
    *view = viewOf(d);
    return sdk::kNoError;
  });
}

sdk::ErrorCode getShowGuides(sdk::ViewHandle view, bool* shown) {
  if (shown == nullptr) return sdk::kBadParameter;
  return withViewDocument(view, [&](doc::Document& d) { *shown = d.guidesShown(); });
}

sdk::ErrorCode setShowGuides(sdk::ViewHandle view, bool show) {
  return withViewDocument(view, [&](doc::Document& d) { d.setGuidesShown(show); });
}

}  // namespace host
