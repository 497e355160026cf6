// An image as placed and raster art hold it: where it stands in its own space, and its pixels.
#pragma once

#include <string>

#include "platform/host/doc/dictionary.h"

namespace host::doc {

struct Image {
  // Raster art: a data URL holding the encoded pixels. Placed art: the link to the file, as the
  // document that placed it names it.
  std::string href;
  // Placed art: the linked file's bytes as read when it was placed (empty where it was not read).
  Binary linked;
  // The rectangle the image is fitted into, and how (the words of an SVG preserveAspectRatio; empty
  // for the default, centred and whole).
  double x = 0, y = 0, width = 0, height = 0;
  std::string preserveAspectRatio;
  bool operator==(const Image&) const = default;
};

}  // namespace host::doc
