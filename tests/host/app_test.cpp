// The host application object: one at a time, reachable by the suites, its deferred work and the
// art whose live effects wait to be made again.
#include "platform/host/app.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/host/effects.h"

namespace {

TEST(HostApp, OneRunsAtATime) {
  EXPECT_EQ(host::HostApp::current(), nullptr);
  {
    host::HostApp app{host::HostOptions{}};
    EXPECT_EQ(host::HostApp::current(), &app);
    EXPECT_THROW(host::HostApp{host::HostOptions{}}, std::logic_error);
    EXPECT_EQ(host::HostApp::current(), &app);
  }
  EXPECT_EQ(host::HostApp::current(), nullptr);
}

TEST(HostApp, WithoutAPluginWorkIsNotDeferredAndMessagesAreRefused) {
  host::HostApp app{host::HostOptions{}};
  int runs = 0;
  app.deferUntilPluginReturns([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  sdk::MessageHeader header;
  EXPECT_THROW(app.sendMessage("AI Menu", "AI Go", header), std::logic_error);
  EXPECT_THROW(app.startup(), std::logic_error);
}

TEST(HostEffects, StaleArtIsTakenOnceEachInTheOrderMarkedAndForgottenArtNotAtAll) {
  host::Effects effects;
  const auto art = [](std::uintptr_t n) { return reinterpret_cast<sdk::ArtHandle>(n); };
  for (const std::uintptr_t n : {1, 2, 3, 2, 4}) effects.markStale(art(n));
  effects.forget(art(3));
  effects.forget(art(1));
  effects.markStale(art(1));  // marked again after it was forgotten: it waits behind the others
  EXPECT_EQ(effects.takeStale(), (std::vector{art(2), art(4), art(1)}));
  EXPECT_TRUE(effects.takeStale().empty());

  effects.regenerating = true;  // edits of the results themselves mark nothing
  effects.markStale(art(5));
  effects.regenerating = false;
  effects.markStale(art(6));
  effects.clearStale();
  effects.markStale(art(6));
  EXPECT_EQ(effects.takeStale(), (std::vector{art(6)}));
}

}  // namespace
