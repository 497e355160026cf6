/*
 * Publishes a constant suite table whose five entries forward straight to the ui functions that
 * format, read and evaluate numbers and lengths.
 */
#include "platform/host/suites/string_format_utils.h"

#include "platform/host/ui/units.h"

namespace host {
namespace {

constexpr sdk::StringFormatUtilsSuite kStringFormatUtilsSuite{ui::formatNumber, ui::formatLength, ui::readNumber, ui::readLength,
                                             ui::evaluateLength};

}  // namespace

const sdk::StringFormatUtilsSuite& stringFormatUtilsSuiteTable() { return kStringFormatUtilsSuite; }

}  // namespace host
