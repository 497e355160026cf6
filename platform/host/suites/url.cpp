/*
 * Backs the URL suite: one call reports gOpenable, which setWebAddressesOpenable changes, and the
 * other converts a non-empty address from the platform code page to UTF-16 and hands it to the
 * shell with the "open" verb.
 */
#include "platform/host/suites/url.h"

#include "platform/win/shell.h"
#include "platform/win/text.h"

namespace host {
namespace {

bool gOpenable = true;

bool canOpenWebAddresses() { return gOpenable; }

sdk::ErrorCode openWebAddress(const char* address) {
  if (address == nullptr || *address == '\0') return sdk::kBadParameter;
  auto text = win::toUtf16(win::kPlatformCodePage, address);
  if (!text) return sdk::kBadParameter;
  win::shellOpen({u"open", *text, u"", u""});
  return sdk::kNoError;
}

constexpr sdk::UrlSuite kUrlSuite{canOpenWebAddresses, openWebAddress};

}  // namespace

const sdk::UrlSuite& urlSuiteTable() { return kUrlSuite; }

void setWebAddressesOpenable(bool openable) { gOpenable = openable; }

}  // namespace host
