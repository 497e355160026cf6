#include "platform/host/suites/matching_art.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

sdk::ErrorCode getSelectedArt(sdk::ArtHandle** arts, int32_t* count) {
  if (arts == nullptr || count == nullptr) return sdk::kBadParameter;
  *arts = nullptr;
  *count = 0;
  return withDocument([&](doc::Document& d) {
    std::vector<sdk::ArtHandle> selected = d.selectedArt();
    *count = static_cast<int32_t>(selected.size());
    *arts = HostApp::current()->handOutArtList(std::move(selected));
  });
}

constexpr sdk::MatchingArtSuite kTable{getSelectedArt};

}  // namespace

const sdk::MatchingArtSuite& matchingArtSuiteTable() { return kTable; }

}  // namespace host
