// The failure-report filter: silent codes, and the same code again within the repeat window, do not
// reach the default report. The default report is seen as the host's user suite being acquired
// and released, which it does while the plug-in holds no user suite.
#include "plugin/kaleidon4_plugin.h"
#include "platform/win/machine.h"
#include "tests/core/core_test_support.h"

namespace kaleidon::testing {
namespace {

class ReportFilter : public HostSuitesTest {
 protected:
  ReportFilter() {
    sUser = nullptr;
    win::setCalendarTime(kStart);
  }

  int reports() const { return app.suites().acquisitions(sdk::UserSuite::kName, sdk::UserSuite::kVersion); }
  void report(sdk::ErrorCode code) { plugin.ReportFailure(code, "AI Menu", "AI Go", &message); }

  static constexpr int64_t kStart = 1800000000;
  sdk::MessageHeader message;
  KALEIDON4Plugin plugin{&message};
};

TEST_F(ReportFilter, SameCodeWithinFiveSecondsIsReportedOnce) {
  const sdk::ErrorCode code = sdk::fourCC("SEGM");
  report(code);
  EXPECT_EQ(reports(), 1);
  report(code);
  win::setCalendarTime(kStart + 4);
  report(code);
  EXPECT_EQ(reports(), 1);
  win::setCalendarTime(kStart + 5);
  report(code);
  EXPECT_EQ(reports(), 2);
  // The window starts again from the last report.
  win::setCalendarTime(kStart + 9);
  report(code);
  EXPECT_EQ(reports(), 2);
}

TEST_F(ReportFilter, DifferentCodesAreAlwaysReported) {
  report(sdk::fourCC("SEGM"));
  report(sdk::fourCC("CANT"));
  report(sdk::fourCC("SEGM"));
  EXPECT_EQ(reports(), 3);
}

TEST_F(ReportFilter, SilentCodesAreNeverReported) {
  for (sdk::ErrorCode code : {sdk::fourCC("FMT?"), sdk::fourCC("pFls"), sdk::fourCC("!Acq"), sdk::fourCC("STOP"),
                              sdk::ErrorCode{361}}) {
    report(code);
    DefaultReportFailure(code);
  }
  EXPECT_EQ(reports(), 0);
  // A silent code between two reports of one code does not end the first one's window.
  report(sdk::fourCC("EPN "));
  report(sdk::fourCC("STOP"));
  win::setCalendarTime(kStart + 1);
  report(sdk::fourCC("EPN "));
  EXPECT_EQ(reports(), 1);
}

TEST_F(ReportFilter, DefaultReportDoesNothingWhileTheUserSuiteIsHeld) {
  sUser = &host::userSuiteTable();
  report(sdk::fourCC("SEGM"));
  EXPECT_EQ(reports(), 0);
  EXPECT_EQ(app.alerts().log().size(), 0u);
}

}  // namespace
}  // namespace kaleidon::testing
