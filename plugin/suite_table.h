// SuiteTable, the host suites the plug-in acquires at start-up, and HostSuites, one acquisition of
// them. The basic and main lists are required: the first suite missing fails the acquisition. The
// optional suites may be missing; they are tried again at every later message, and their users test
// the pointer before use.
#pragma once

#include <cstdint>
#include <span>

#include "platform/sdk/types.h"

namespace kaleidon {

struct SuiteRow {
  const char* name;
  int32_t version;
  // Stores the acquired table (null when released) in the module-level pointer that the plug-in's
  // code uses; null for a suite that only has to be there.
  void (*publish)(const void* table);
};

std::span<const SuiteRow> BasicSuiteRows();
std::span<const SuiteRow> MainSuiteRows();
std::span<const SuiteRow> OptionalSuiteRows();

class HostSuites {
 public:
  // Acquires the suites through `sBasic`, unless another HostSuites holds them already.
  HostSuites();
  // Gives the suites back when this is the last holder.
  ~HostSuites();
  HostSuites(const HostSuites&) = delete;
  HostSuites& operator=(const HostSuites&) = delete;

  // 0 when every required suite was acquired, else the error of the first that was not.
  sdk::ErrorCode acquisitionError() const { return acquisitionError_; }

  // Tries again the optional suites that are still missing.
  void RetryOptional();

  // The count of HostSuites holding the suites, shared by all of them.
  static void SetNestingCount(int16_t count);

 private:
  void AcquireMissingOptional();

  sdk::ErrorCode acquisitionError_ = sdk::kNoError;
  int16_t optionalAcquired_ = 0;
};

}  // namespace kaleidon
