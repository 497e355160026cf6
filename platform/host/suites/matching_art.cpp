/*
 * Answers plug-in queries for art: the current selection, and art whose type and user attributes
 * match any spec in a list. Both entries clear their outputs, do their work inside withDocument,
 * and hand the collected handles back through the host's handOutArtList. getMatchingArt walks each
 * layer's contents depth-first, so results come in document order with a parent before its
 * descendants.
 */
#include "platform/host/suites/matching_art.h"

#include <span>

#include "platform/host/suites/art.h"
#include "platform/host/suites/document_access.h"

namespace host {
namespace {

sdk::ErrorCode getSelectedArt(sdk::ArtHandle** arts, int32_t* count) {
  if (arts == nullptr || count == nullptr) return sdk::kBadParameter;
  *arts = nullptr;
  *count = 0;
  // The outputs were reset above, so they stay nullptr and zero unless this lambda completes.
  return withDocument([&](doc::Document& d) {
    std::vector<sdk::ArtHandle> selected = d.selectedArt();
    *count = static_cast<int32_t>(selected.size());
    *arts = HostApp::current()->handOutArtList(std::move(selected));
  });
}

// Recursively adds art and its descendants that match a spec of their own type. The break adds
// each piece at most once, even when several specs match it.
void collectMatching(const doc::Document& d, sdk::ArtHandle art, std::span<const sdk::MatchingArtSpec> specs,
                     std::vector<sdk::ArtHandle>& found) {
  const auto type = static_cast<int16_t>(d.type(art));
  // asked ORs together every bit that any same-type spec cares about. userAttributes is then
  // queried once per art, and not at all when no spec names this type.
  uint32_t asked = 0;
  for (const sdk::MatchingArtSpec& spec : specs)
    if (spec.type == type) asked |= spec.whichAttributes;
  const uint32_t attributes = asked != 0 ? userAttributes(d, art, asked) : 0;
  for (const sdk::MatchingArtSpec& spec : specs) {
    // Example: a spec with whichAttributes 0b11 and attributes 0b01 matches art with bit 0 set and
    // bit 1 clear. A spec whose attributes has bits outside whichAttributes can never match.
    if (spec.type == type && (attributes & spec.whichAttributes) == spec.attributes) {
      found.push_back(art);
      break;
    }
  }
  // Children are searched even when the parent matched, so a matching group and its matching
  // members can both appear.
  for (sdk::ArtHandle child : d.children(art)) collectMatching(d, child, specs, found);
}

sdk::ErrorCode getMatchingArt(const sdk::MatchingArtSpec* specs, int16_t specCount, sdk::ArtHandle** arts,
                              int32_t* count) {
  // A null specs pointer is allowed only with a count of zero. In that case nothing matches and
  // the result is empty.
  if (arts == nullptr || count == nullptr || (specs == nullptr && specCount > 0) || specCount < 0) {
    return sdk::kBadParameter;
  }
  *arts = nullptr;
  *count = 0;
  return withDocument([&](doc::Document& d) {
    std::vector<sdk::ArtHandle> found;
    // Layers themselves are never tested, only the art under them.
    for (sdk::ArtHandle layer : d.layers()) {
      for (sdk::ArtHandle art : d.children(layer)) collectMatching(d, art, {specs, std::size_t(specCount)}, found);
    }
    *count = static_cast<int32_t>(found.size());
    *arts = HostApp::current()->handOutArtList(std::move(found));
  });
}

constexpr sdk::MatchingArtSuite kMatchingArtSuite{getSelectedArt, getMatchingArt};

}  // namespace

const sdk::MatchingArtSuite& matchingArtSuiteTable() { return kMatchingArtSuite; }

}  // namespace host
