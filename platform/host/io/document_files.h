// Opening and saving documents by file name extension: .svg and .json open; .svg, .png and .json
// save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/host/doc/document.h"
#include "platform/host/io/png_renderer.h"

namespace host::io {

// Throws FileError (file, line and reason) for a missing, unreadable or malformed file. What the
// file holds that the document cannot is named in one line put in `leftOut` (empty when nothing
// was left out).
std::unique_ptr<doc::Document> openDocument(const std::filesystem::path& file, std::string* leftOut = nullptr);
// Writes the whole file or nothing; throws FileError. `png` sizes a .png picture.
void saveDocument(const doc::Document& document, const std::filesystem::path& file, const PngSize& png = {});

// How many anchor points a file may draw again through symbol instances and copies: readers refuse
// more, so that a small file cannot make drawing, measuring or saving its art run for ever.
inline constexpr uint64_t kMaxExpandedAnchors = 4'000'000;

// The anchor points `art` draws, an instance counting those its symbol draws (in `symbolAnchors`,
// which holds every symbol the art shows); at most UINT64_MAX.
uint64_t drawnAnchors(const doc::Document& document, doc::ArtHandle art,
                      const std::map<doc::SymbolHandle, uint64_t>& symbolAnchors);

// What an error about saving art names: the path "star", the group.
std::string artDescription(const doc::Document& document, doc::ArtHandle art);

}  // namespace host::io
