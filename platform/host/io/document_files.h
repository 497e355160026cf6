// Opening and saving documents by file name extension: .svg and .json open; .svg, .png and .json
// save.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/doc/document.h"

namespace host::io {

// Throws FileError (file, line and reason) for a missing, unreadable or malformed file.
std::unique_ptr<doc::Document> openDocument(const std::filesystem::path& file);
// Writes the whole file or nothing; throws FileError.
void saveDocument(const doc::Document& document, const std::filesystem::path& file);

// What an error about saving art names: the path "star", the group.
std::string artDescription(const doc::Document& document, doc::ArtHandle art);

}  // namespace host::io
