/*
 * Implements the path suite: segment count, segment ranges, the closed flag and the guide flag,
 * each run inside withDocument. Checks that need no document return kBadParameter directly. Range
 * and type checks instead throw DocError carrying kBadParameter from inside the lambda.
 */
#include "platform/host/suites/path.h"

#include <span>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// The art as a path, or DocError(kBadParameter).
void requirePath(const doc::Document& d, sdk::ArtHandle art) {
  // Only kPath qualifies; compound paths and groups are refused.
  if (d.type(art) != doc::ArtType::kPath) throw doc::DocError(sdk::kBadParameter, "the art is not a path");
}

// `count` segments from `first`, both non-negative, or DocError(kBadParameter).
void requireRange(int32_t first, int32_t count, const void* segments) {
  // Example: first 2, count 0 with null segments passes, since no element is read or written.
  // Whether first plus count fits the path is left to the document.
  if (first < 0 || count < 0 || (count > 0 && segments == nullptr))
    throw doc::DocError(sdk::kBadParameter, "bad segment range");
}

sdk::ErrorCode getPathSegmentCount(sdk::ArtHandle path, int32_t* count) {
  if (count == nullptr) return sdk::kBadParameter;
  // The document's size_t count is narrowed to int32_t for the caller.
  return withDocument([&](doc::Document& d) { *count = static_cast<int32_t>(d.segmentCount(path)); });
}

sdk::ErrorCode setPathSegmentCount(sdk::ArtHandle path, int32_t count) {
  if (count < 0) return sdk::kBadParameter;
  // Negative counts are refused before the cast, which would otherwise turn -1 into a huge size.
  return withDocument([&](doc::Document& d) { d.setSegmentCount(path, static_cast<std::size_t>(count)); });
}

sdk::ErrorCode getPathSegments(sdk::ArtHandle path, int32_t first, int32_t count, sdk::PathSegment* segments) {
  return withDocument([&](doc::Document& d) {
    // requireRange runs inside the lambda, so its throw goes through the same withDocument path as
    // document errors.
    requireRange(first, count, segments);
    d.getSegments(path, static_cast<std::size_t>(first),
                  std::span<sdk::PathSegment>(segments, static_cast<std::size_t>(count)));
  });
}

sdk::ErrorCode setPathSegments(sdk::ArtHandle path, int32_t first, int32_t count, const sdk::PathSegment* segments) {
  return withDocument([&](doc::Document& d) {
    requireRange(first, count, segments);
    d.setSegments(path, static_cast<std::size_t>(first),
                  std::span<const sdk::PathSegment>(segments, static_cast<std::size_t>(count)));
  });
}

sdk::ErrorCode getPathClosed(sdk::ArtHandle path, bool* closed) {
  if (closed == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *closed = d.closed(path); });
}

sdk::ErrorCode setPathClosed(sdk::ArtHandle path, bool closed) {
  return withDocument([&](doc::Document& d) { d.setClosed(path, closed); });
}

sdk::ErrorCode getPathGuide(sdk::ArtHandle path, bool* guide) {
  if (guide == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    // Unlike the segment calls, the guide accessors check the art type themselves, because
    // attributes are read and written on any art.
    requirePath(d, path);
    *guide = (d.attributes(path) & kPathGuideAttribute) != 0;
  });
}

sdk::ErrorCode setPathGuide(sdk::ArtHandle path, bool guide) {
  return withDocument([&](doc::Document& d) {
    requirePath(d, path);
    // Only the guide bit is in the mask, so other attribute bits are kept. For example, attributes
    // 0x3 with guide on become 0x10003.
    d.setAttributes(path, kPathGuideAttribute, guide ? kPathGuideAttribute : 0);
  });
}

constexpr sdk::PathSuite kPathSuite{getPathSegmentCount, setPathSegmentCount, getPathSegments, setPathSegments,
                                getPathClosed,       setPathClosed,       getPathGuide,    setPathGuide};

}  // namespace

const sdk::PathSuite& pathSuiteTable() { return kPathSuite; }

}  // namespace host
