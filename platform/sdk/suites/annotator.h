// The host's "AI Annotator Suite", version 6: plug-ins that draw over the document view.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct AnnotatorSuite {
  static constexpr char kName[] = "AI Annotator Suite";
  static constexpr int32_t kVersion = 6;

  ErrorCode (*addAnnotator)(PluginRef self, const char* name, AnnotatorHandle* annotator);
  ErrorCode (*setAnnotatorActive)(AnnotatorHandle annotator, bool active);
  // Asks every view (a null `view`) or one view to redraw a rectangle of view coordinates.
  ErrorCode (*invalidAnnotationRect)(ViewHandle view, const IntRect* rect);
};

}  // namespace sdk
