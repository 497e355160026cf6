// Shared set-up of the geometry tests: the host's real-math and Bezier tables, a named-block table
// that can fail on request and reports what is still allocated, and small path builders.
#pragma once

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "suites/host_suites.h"
#include "geometry/fast_trig.h"
#include "geometry/path_segment.h"
#include "platform/host/suites/real_bezier.h"
#include "platform/host/suites/real_math.h"

namespace kaleidon::testing {

// Named blocks from malloc, with failure on request.
class TestBlocks {
 public:
  static TestBlocks& instance() {
    static TestBlocks blocks;
    return blocks;
  }
  const sdk::BlocksSuite& table() const { return table_; }
  void reset() {
    for (auto& [pointer, name] : live_) std::free(pointer);
    live_.clear();
    allocations_ = 0;
    failAt_ = 0;
  }
  // Allocation `number` (from 1) fails with `code`; with 0 it answers success and no block.
  void failAllocation(int number, sdk::ErrorCode code = sdk::kOutOfMemory) {
    failAt_ = number;
    failCode_ = code;
  }
  int allocations() const { return allocations_; }
  std::vector<std::string> liveNames() const {
    std::vector<std::string> names;
    for (const auto& [pointer, name] : live_) names.push_back(name);
    return names;
  }

 private:
  static sdk::ErrorCode allocate(size_t size, const char* name, void** block) {
    TestBlocks& self = instance();
    if (++self.allocations_ == self.failAt_) {
      *block = nullptr;
      return self.failCode_;
    }
    *block = std::malloc(size == 0 ? 1 : size);
    self.live_[*block] = name;
    return sdk::kNoError;
  }
  static sdk::ErrorCode release(void* block) {
    if (!block) return sdk::kNoError;
    TestBlocks& self = instance();
    if (self.live_.erase(block) == 0) return sdk::kBadParameter;
    std::free(block);
    return sdk::kNoError;
  }
  sdk::BlocksSuite table_{allocate, release};
  std::map<void*, std::string> live_;
  int allocations_ = 0;
  int failAt_ = 0;
  sdk::ErrorCode failCode_ = sdk::kOutOfMemory;
};

// Installs the host tables; every test ends with no block left.
class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sRealMath = &host::realMathSuiteTable();
    sRealBezier = &host::realBezierSuiteTable();
    TestBlocks::instance().reset();
    sBlocks = &TestBlocks::instance().table();
  }
  void TearDown() override {
    EXPECT_TRUE(TestBlocks::instance().liveNames().empty()) << "blocks left allocated";
    TestBlocks::instance().reset();
  }
};

inline sdk::PathSegment Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, false}; }
inline sdk::PathSegment Smooth(double x, double y, double inX, double inY, double outX, double outY) {
  return {{x, y}, {inX, inY}, {outX, outY}, false};
}

// How a trace names the packs a many-point map ran in.
inline const char* PackWidthName(PackWidth width) {
  return width == PackWidth::kFull ? ", full packs" : width == PackWidth::kWide ? ", wide packs" : ", narrow packs";
}

inline bool IsFinite(sdk::RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); }
inline bool IsFinite(const sdk::PathSegment& s) { return IsFinite(s.p) && IsFinite(s.in) && IsFinite(s.out); }

}  // namespace kaleidon::testing
