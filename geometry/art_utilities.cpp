/*
 * Wraps the host's path, art and document-view suites: reading and writing a path's whole segment
 * list, inserting an anchor by rewriting the list one segment longer, and building a locked cross
 * of guide paths as a centre mark. Each function returns the first host error it meets and stops
 * there.
 */
#include "geometry/art_utilities.h"

#include "suites/host_suites.h"
#include "geometry/path_utilities.h"

namespace kaleidon {

using sdk::ErrorCode;
using sdk::kNoError;

ErrorCode ReadPathSegments(sdk::ArtHandle path, std::vector<PathSegment>& segments) {
  int32_t count = 0;
  // On a failed count the vector is left as it was; otherwise it is sized to the count so the host
  // can fill it in one call.
  if (const ErrorCode error = sPath->getPathSegmentCount(path, &count)) return error;
  segments.resize(static_cast<size_t>(count));
  return sPath->getPathSegments(path, 0, count, segments.data());
}

ErrorCode WritePathSegments(sdk::ArtHandle path, const PathSegment* segments, int32_t count) {
  // The segments are set before the count, so a shorter count then drops whatever the path held
  // past the written segments.
  if (const ErrorCode error = sPath->setPathSegments(path, 0, count, segments)) return error;
  return sPath->setPathSegmentCount(path, count);
}

ErrorCode InsertAnchorInPath(sdk::ArtHandle path, int32_t i, RealPoint hit, Real t) {
  bool closed = false;
  if (const ErrorCode error = sPath->getPathClosed(path, &closed)) return error;
  std::vector<PathSegment> segments;
  if (const ErrorCode error = ReadPathSegments(path, segments)) return error;
  const auto n = static_cast<int32_t>(segments.size());
  // A path already at the host's segment limit cannot take another anchor.
  if (n >= sdk::kMaxPathSegmentCount) return sdk::kBadParameter;
  // The empty slot at the end gives InsertAnchorInSegments room to shift the segments and make n +
  // 1 of them.
  segments.emplace_back();
  if (const ErrorCode error = InsertAnchorInSegments(segments.data(), n, closed, i, hit, t)) return error;
  return WritePathSegments(path, segments.data(), n + 1);
}

namespace {

constexpr Real kCenterMarkHalfLength = 8;

// A guide path of three corner-free anchors, from `from` over `middle` to `to`, inside the group
// on top.
ErrorCode MakeGuideLine(sdk::ArtHandle group, RealPoint from, RealPoint middle, RealPoint to) {
  sdk::ArtHandle path = nullptr;
  if (const ErrorCode error = sArt->newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, group, &path)) return error;
  // Each anchor's in and out handles sit on the anchor itself, so the guide is made of straight
  // lines.
  const PathSegment line[3] = {{from, from, from, false}, {middle, middle, middle, false}, {to, to, to, false}};
  if (const ErrorCode error = WritePathSegments(path, line, 3)) return error;
  return sPath->setPathGuide(path, true);
}

ErrorCode ShowGuidesInFirstView() {
  sdk::ViewHandle view = nullptr;
  if (const ErrorCode error = sDocumentView->getNthDocumentView(0, &view)) return error;
  bool shown = false;
  if (const ErrorCode error = sDocumentView->getShowGuides(view, &shown)) return error;
  // Guides are turned on only when they are hidden; otherwise the view is left unchanged.
  return shown ? kNoError : sDocumentView->setShowGuides(view, true);
}

}  // namespace

ErrorCode MakeCenterMark(sdk::ArtHandle reference, RealPoint point) {
  if (const ErrorCode error = ShowGuidesInFirstView()) return error;
  sdk::ArtHandle group = nullptr;
  const int16_t order = reference ? sdk::kPlaceInsideOnTop : sdk::kPlaceAboveAll;
  if (const ErrorCode error = sArt->newArt(sdk::kArtGroup, order, reference, &group)) return error;
  // With d = 8, a mark at (100, 50) gets one line from (92, 50) to (108, 50) and another from
  // (100, 42) to (100, 58).
  const Real x = point.h, y = point.v, d = kCenterMarkHalfLength;
  if (const ErrorCode error = MakeGuideLine(group, {x - d, y}, point, {x + d, y})) return error;
  if (const ErrorCode error = MakeGuideLine(group, {x, y - d}, point, {x, y + d})) return error;
  // The group is locked last, after both lines exist, so a failure earlier leaves the group
  // unlocked.
  return sArt->setArtUserAttributes(group, sdk::kArtLocked, sdk::kArtLocked);
}

}  // namespace kaleidon
