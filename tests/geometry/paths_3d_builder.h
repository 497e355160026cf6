// Builds a 3D working set from plain segment lists, as the engine's build step does from the
// document's paths ("paths info buffer" arrays, a "segs buffer" per path and side), and the 3D
// record of a style with its built-in defaults.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "suites/host_suites.h"
#include "geometry/path_engine_3d.h"

namespace kaleidon::testing {

struct SourcePath {
  std::vector<sdk::PathSegment> segments;
  bool closed = false;
};

inline sdk::RealRect ControlBounds(const std::vector<SourcePath>& paths) {
  sdk::RealRect r{1e300, -1e300, -1e300, 1e300};
  for (const SourcePath& path : paths)
    for (const sdk::PathSegment& s : path.segments)
      for (sdk::RealPoint p : {s.p, s.in, s.out}) {
        r.left = std::min(r.left, p.h);
        r.right = std::max(r.right, p.h);
        r.bottom = std::min(r.bottom, p.v);
        r.top = std::max(r.top, p.v);
      }
  return r;
}

// The working set of `paths`, its bounds those of their control points.
inline sdk::ErrorCode BuildPaths3D(const std::vector<SourcePath>& paths, PathsInfo3D& set) {
  set.pathCount = static_cast<int32_t>(paths.size());
  set.bounds = ControlBounds(paths);
  for (PathInfo3D** side : {&set.resultPaths, &set.sourcePaths}) {
    void* block = nullptr;
    if (sdk::ErrorCode error = sBlocks->allocateBlock(sizeof(PathInfo3D) * paths.size(), "paths info buffer", &block))
      return error;
    *side = static_cast<PathInfo3D*>(block);
    std::fill_n(*side, paths.size(), PathInfo3D{});
    for (size_t p = 0; p < paths.size(); ++p) {
      PathInfo3D& info = (*side)[p];
      info.segmentCount = static_cast<int32_t>(paths[p].segments.size());
      info.closed = paths[p].closed;
      info.largestDepth = -sdk::kRealMax;
      if (sdk::ErrorCode error = AllocateSegmentBlock(info.segmentCount, "segs buffer", &info.segments))
        return error;
      std::memcpy(info.segments, paths[p].segments.data(), sizeof(sdk::PathSegment) * paths[p].segments.size());
    }
  }
  return sdk::kNoError;
}

// Built-in defaults of each style: a1..a4, x, y, z, X, Y, Z, perspective, centre H, V.
constexpr double k3DDefaults[12][13] = {
    {0, 0, 0, 0, -70, 0, 0, 0, 0, 0, 35, 0.5, -0.5},    {180, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0},
    {120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, -1.5},      {720, 0, 100, 0, 0, 0, 0, 30, 0, 0, 10, 0, 1.0},
    {60, 1, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0},          {20, 1, 20, 1, 0, 0, 0, 0, 0, 0, 10, 0, 0},
    {20, 1, 20, 1, 0, 0, 0, 0, 0, 0, 10, 0, 0},         {20, 1, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0},
    {360, 90, 90, 100, 0, 0, 0, 15, 0, 0, 10, 0, 2.0},  {360, 360, 0, 100, 0, 0, 0, 45, 0, 0, 10, 0.05, 2.0},
    {720, 360, 0, 200, 0, 0, 0, -45, 90, 45, 10, 0.1, 1.0}, {360, 100, 0, 0, 90, 0, 0, 0, -45, 0, 10, 0, 0.5},
};

inline _3DTFilterParams DefaultParams3D(int style) {
  _3DTFilterParams params{};
  const double* d = k3DDefaults[style];
  params.style = static_cast<int16_t>(style);
  std::copy(d, d + 4, params.styleParams);
  std::copy(d + 4, d + 7, params.inputAngles);
  std::copy(d + 7, d + 10, params.outputAngles);
  params.perspective = d[10];
  params.centreOffset = {d[11], d[12]};
  params.stage = style == 0 ? 0 : 1;
  return params;
}

}  // namespace kaleidon::testing
