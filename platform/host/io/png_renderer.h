// PNG output: the visible art of the document drawn with cairo over the artboard on white, one
// pixel per point unless a size or a scale is asked for.
#pragma once

#include <string>

#include "platform/host/doc/document.h"

namespace host::io {

// The picture's size. A width or a height alone keeps the artboard's shape; both give exactly that
// size, the artboard stretched to fill it; neither draws `scale` pixels per point.
struct PngSize {
  int width = 0;  // pixels; 0: from the height or the scale
  int height = 0;
  double scale = 1;
};

// The PNG file's bytes. Throws FileError (without a file name) when the picture would be too large
// or empty.
std::string renderPng(const doc::Document& document, const PngSize& size = {});

}  // namespace host::io
