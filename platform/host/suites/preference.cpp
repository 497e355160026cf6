/*
 * Reads and stores integer points in the host's preferences, keyed by a prefix and suffix pair,
 * through a two-entry suite table.
 */
#include "platform/host/suites/preference.h"

#include "platform/host/app.h"

namespace host {
namespace {

sdk::ErrorCode getPoint(const char* prefix, const char* suffix, sdk::IntPoint* value) {
  HostApp* app = HostApp::current();
  if (app == nullptr || prefix == nullptr || suffix == nullptr || value == nullptr) return sdk::kBadParameter;
  const std::optional<sdk::IntPoint> stored = app->preferences().point(prefix, suffix);
  // When no point is stored under the key, *value is left untouched and kNotFound is returned, so
  // a caller's default survives.
  if (!stored) return sdk::kNotFound;
  *value = *stored;
  return sdk::kNoError;
}

sdk::ErrorCode putPoint(const char* prefix, const char* suffix, sdk::IntPoint value) {
  HostApp* app = HostApp::current();
  if (app == nullptr || prefix == nullptr || suffix == nullptr) return sdk::kBadParameter;
  // Once the arguments pass, this call always reports kNoError.
  app->preferences().putPoint(prefix, suffix, value);
  return sdk::kNoError;
}

constexpr sdk::PreferenceSuite kPreferenceSuite{getPoint, putPoint};

}  // namespace

const sdk::PreferenceSuite& preferenceSuiteTable() { return kPreferenceSuite; }

}  // namespace host
