// The host's suite registry: exact name and version, withholding, late appearance and counting.
#include "platform/host/suite_registry.h"

#include <gtest/gtest.h>

#include "platform/sdk/suites/acquired_only.h"
#include "platform/sdk/suites/art.h"
#include "platform/sdk/suites/user.h"

namespace {

// Only the address of this constant matters: provide stores it and acquire hands it back.
constexpr int kTable = 0;

TEST(SuiteRegistry, AcquiresByExactNameAndVersion) {
  host::SuiteRegistry registry;
  registry.provide("AI Test Suite", 3, &kTable);
  // The pointer starts non-null, so the test can see that a failed acquire resets it to nullptr.
  const void* table = &kTable;
  EXPECT_EQ(registry.acquire("AI Test Suite", 2, &table), sdk::kSuiteNotFound);
  EXPECT_EQ(table, nullptr);
  // Names match case-sensitively: a difference of one letter's case is not found.
  EXPECT_EQ(registry.acquire("AI Test suite", 3, &table), sdk::kSuiteNotFound);
  EXPECT_EQ(registry.acquire("AI Test Suite", 3, &table), sdk::kNoError);
  EXPECT_EQ(table, &kTable);
}

TEST(SuiteRegistry, CountsAcquisitionsAndReleases) {
  host::SuiteRegistry registry;
  registry.provide("AI Test Suite", 3, &kTable);
  const void* table = nullptr;
  registry.acquire("AI Test Suite", 3, &table);
  registry.acquire("AI Test Suite", 3, &table);
  // outstanding counts acquires minus releases. acquisitions keeps the total of all acquires,
  // which is why it is still 2 after both releases.
  EXPECT_EQ(registry.outstanding("AI Test Suite", 3), 2);
  EXPECT_EQ(registry.stillAcquired(), std::vector<std::string>{"AI Test Suite (3)"});
  EXPECT_EQ(registry.release("AI Test Suite", 3), sdk::kNoError);
  EXPECT_EQ(registry.release("AI Test Suite", 3), sdk::kNoError);
  // stillAcquired lists each suite with its version in parentheses, and only while acquires
  // outnumber releases.
  EXPECT_EQ(registry.stillAcquired(), std::vector<std::string>{});
  EXPECT_EQ(registry.acquisitions("AI Test Suite", 3), 2);

  // A release of a suite that is not acquired fails, whether it was released too often or never
  // provided. Each such release is counted, giving 2.
  EXPECT_EQ(registry.release("AI Test Suite", 3), sdk::kBadParameter);
  EXPECT_EQ(registry.release("AI Other Suite", 1), sdk::kBadParameter);
  EXPECT_EQ(registry.unbalancedReleases(), 2);
}

TEST(SuiteRegistry, AWithheldSuiteAppearsLater) {
  host::SuiteRegistry registry;
  registry.withhold<sdk::ArtSuite>();  // before it is provided: stays withheld
  // A withheld suite stays unavailable to acquire even after it is provided, until makeAvailable
  // lifts the withholding.
  registry.provideEmpty(sdk::ArtSuite::kName, sdk::ArtSuite::kVersion);
  const void* table = nullptr;
  EXPECT_EQ(registry.acquire(sdk::ArtSuite::kName, sdk::ArtSuite::kVersion, &table), sdk::kSuiteNotFound);
  registry.makeAvailable<sdk::ArtSuite>();
  EXPECT_EQ(registry.acquire(sdk::ArtSuite::kName, sdk::ArtSuite::kVersion, &table), sdk::kNoError);
  EXPECT_NE(table, nullptr);
}

TEST(SuiteRegistry, StandardSuitesCoverEveryNameThePluginAsksFor) {
  host::SuiteRegistry registry;
  // Every name in both lists the plug-in asks for must be acquirable after installing the standard
  // suites.
  host::installStandardSuites(registry);
  const void* table = nullptr;
  for (const sdk::SuiteName& suite : sdk::kTextEngineSuites) {
    EXPECT_EQ(registry.acquire(suite.name, suite.version, &table), sdk::kNoError) << suite.name;
  }
  for (const sdk::SuiteName& suite : sdk::kAcquiredOnlySuites) {
    EXPECT_EQ(registry.acquire(suite.name, suite.version, &table), sdk::kNoError) << suite.name;
  }
  EXPECT_EQ(registry.acquire(sdk::UserSuite::kName, sdk::UserSuite::kVersion, &table), sdk::kNoError);
  // The user suite's table has its errorAlert function filled in, not left null.
  EXPECT_NE(static_cast<const sdk::UserSuite*>(table)->errorAlert, nullptr);
  // 56 suites the plug-in calls, 16 it only acquires and the text engine's 92.
  EXPECT_EQ(registry.size(), 56u + 16u + 92u);
}

}  // namespace
