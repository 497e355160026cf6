// PNG output: the visible art of the document drawn with cairo over the artboard on white, one
// pixel per point.
#pragma once

#include <string>

#include "platform/host/doc/document.h"

namespace host::io {

// The PNG file's bytes. Throws FileError (without a file name) when the artboard is too large.
std::string renderPng(const doc::Document& document);

}  // namespace host::io
