// The host's "AI Document Suite", version 21: settings of the current document.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// The document's colour model.
enum DocumentColorModel : int16_t { kDocumentGray = 0, kDocumentThree = 1, kDocumentFour = 2 };

struct DocumentSuite {
  static constexpr char kName[] = "AI Document Suite";
  static constexpr int32_t kVersion = 21;

  ErrorCode (*getDocumentColorModel)(int16_t* model);
  // The current document; kNoDocument when none is open.
  ErrorCode (*getDocument)(DocumentHandle* document);
  // The ruler unit code (1..11) of the current document.
  ErrorCode (*getDocumentRulerUnits)(int16_t* units);
};

}  // namespace sdk
