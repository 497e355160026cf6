/*
 * Checks, stores and replaces the text of text-frame art. checkText refuses a frame with a
 * non-finite matrix, too many bytes of text in total, text that is not UTF-8, or a run whose
 * place, size, weight or style is out of range. newTextFrame checks the text before finding its
 * place, then stores it in a new record as a shared const frame. textFrame reads that frame back,
 * and setTextFrame swaps in a new one.
 */
#include "platform/host/doc/document.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/host/doc/document_state.h"
#include "platform/host/utf.h"

namespace host::doc {

namespace {

// Returned by reference when a text frame's record holds no text, so the caller still gets a frame
// with no runs.
const TextFrame kNoText;

// Refuses what a frame may not hold (see newTextFrame), changing nothing.
void checkText(const TextFrame& text) {
  requireFinite(isFinite(text.matrix), "a text frame's matrix");
  // The limit is on the frame's total, not on each run: with a limit of 100, runs of 60 and 50
  // bytes fail on the second run.
  std::size_t bytes = 0;
  for (const TextRun& run : text.runs) {
    bytes += run.text.size();
    if (bytes > kMaxTextBytes)
      fail(sdk::kBadParameter, "a text frame holds at most " + std::to_string(kMaxTextBytes) + " bytes of text");
    if (!utf8ToUtf16(run.text)) fail(sdk::kBadParameter, "a text frame's text must be UTF-8");
    requireFinite(std::isfinite(run.x) && std::isfinite(run.y) && std::isfinite(run.size) &&
                      std::isfinite(run.letterSpacing),
                  "a text run's place, size and spacing");
    if (!(run.size >= 0 && run.size <= kMaxFontSize))
      fail(sdk::kBadParameter, "a font size lies between 0 and " + std::to_string(int(kMaxFontSize)) + " points");
    if (run.weight < 1 || run.weight > 1000) fail(sdk::kBadParameter, "a font weight lies between 1 and 1000");
    requireFiniteStyle(run.style);
  }
}

}  // namespace

ArtHandle Document::newTextFrame(PaintOrder order, ArtHandle reference, TextFrame text) {
  checkText(text);
  Impl::Place place = impl_->placement(ArtType::kTextFrame, order, reference);
  auto record = Shared<ArtRecord>::make(ArtType::kTextFrame);
  record->extras.forWrite().text = std::make_shared<const TextFrame>(std::move(text));
  const Id id = impl_->create(std::move(record), place.parent, place.before);
  impl_->notifyEdit(id);
  return toHandle<ArtHandle>(id);
}

const TextFrame& Document::textFrame(ArtHandle frame) const {
  const auto& text = impl_->getTyped(frame, ArtType::kTextFrame).extras.get().text;
  return text ? *text : kNoText;
}

void Document::setTextFrame(ArtHandle frame, TextFrame text) {
  Shared<ArtRecord>& slot = impl_->slotOf(frame, ArtType::kTextFrame);
  // The handle and type are checked before the text, so a bad handle is reported even when the
  // text is also bad.
  checkText(text);
  impl_->own(slot).extras.forWrite().text = std::make_shared<const TextFrame>(std::move(text));
  impl_->notifyEdit(toId(frame));
}

}  // namespace host::doc
