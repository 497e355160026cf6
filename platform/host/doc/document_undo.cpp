/*
 * Gives the document undo and redo by whole-state snapshots. Transactions nest by a depth count,
 * and only the outermost one copies the state and revision. When it ends, that copy becomes an
 * undo step only if the revision moved. A silent transaction adds to the step before it instead.
 * undo and redo swap the document's state with a step's and move the step to the other stack.
 */
#include "platform/host/doc/document.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/doc/document_state.h"

namespace host::doc {

// ---- Undo

void Document::beginTransaction() {
  // Only the outermost call takes the snapshot; inner ones just count.
  if (impl_->transactionDepth++ > 0) return;
  impl_->transactionStart = impl_->state;
  impl_->revisionAtStart = impl_->revision;
  impl_->pendingUndoText.clear();
  impl_->pendingRedoText.clear();
  impl_->silent = false;
}

void Document::undoCurrentTransaction() {
  if (!impl_->transactionDepth) fail(sdk::kBadParameter, "no transaction is open");
  // The transaction stays open. Since the revision is reset too, the endTransaction that follows
  // records no step.
  impl_->state = *impl_->transactionStart;
  impl_->revision = impl_->revisionAtStart;
}

void Document::endTransaction() {
  if (!impl_->transactionDepth) fail(sdk::kBadParameter, "no transaction is open");
  if (--impl_->transactionDepth > 0) return;
  if (impl_->revision != impl_->revisionAtStart) {
    // A silent transaction with a step already present records nothing. The previous step still
    // restores the state from before both, so the changes join it, and pending texts are dropped.
    if (!impl_->silent || impl_->undoSteps.empty()) {
      impl_->undoSteps.push_back(UndoStep{std::move(*impl_->transactionStart), std::move(impl_->pendingUndoText),
                                          std::move(impl_->pendingRedoText)});
    }
    impl_->redoSteps.clear();
  }
  impl_->transactionStart.reset();
}

bool Document::inTransaction() const { return impl_->transactionDepth > 0; }

// Drops the snapshot with no step, and the redo steps are left as they are.
void Document::endTransactionWithoutStep() {
  if (impl_->transactionDepth != 1) fail(sdk::kBadParameter, "only the outermost transaction can end without a step");
  impl_->transactionDepth = 0;
  impl_->transactionStart.reset();
}

void Document::setTransactionSilent(bool silent) {
  if (!impl_->transactionDepth) fail(sdk::kBadParameter, "no transaction is open");
  impl_->silent = silent;
}

void Document::setTransactionTexts(std::string undoText, std::string redoText) {
  // Outside a transaction this relabels the latest step; with no steps it does nothing.
  if (impl_->transactionDepth) {
    impl_->pendingUndoText = std::move(undoText);
    impl_->pendingRedoText = std::move(redoText);
  } else if (!impl_->undoSteps.empty()) {
    impl_->undoSteps.back().undoText = std::move(undoText);
    impl_->undoSteps.back().redoText = std::move(redoText);
  }
}

bool Document::transactionLabelled() const {
  return impl_->transactionDepth && !(impl_->pendingUndoText.empty() && impl_->pendingRedoText.empty());
}

bool Document::canUndo() const { return !impl_->undoSteps.empty(); }
bool Document::canRedo() const { return !impl_->redoSteps.empty(); }

namespace {
// Moves the top step of `from` into the document and the document's state onto `to`.
void swapStep(State& state, std::vector<UndoStep>& from, std::vector<UndoStep>& to) {
  UndoStep step = std::move(from.back());
  from.pop_back();
  // The step leaves holding the state it replaced, so the same step, with its texts, undoes or
  // redoes the swap.
  std::swap(state, step.state);
  to.push_back(std::move(step));
}
}  // namespace

void Document::undo() {
  if (impl_->transactionDepth) fail(sdk::kBadParameter, "undo inside a transaction");
  if (!canUndo()) fail(sdk::kBadParameter, "nothing to undo");
  swapStep(impl_->state, impl_->undoSteps, impl_->redoSteps);
  impl_->changed();
}

void Document::redo() {
  if (impl_->transactionDepth) fail(sdk::kBadParameter, "redo inside a transaction");
  if (!canRedo()) fail(sdk::kBadParameter, "nothing to redo");
  swapStep(impl_->state, impl_->redoSteps, impl_->undoSteps);
  impl_->changed();
}

std::string Document::undoText() const { return canUndo() ? impl_->undoSteps.back().undoText : std::string(); }
std::string Document::redoText() const { return canRedo() ? impl_->redoSteps.back().redoText : std::string(); }

}  // namespace host::doc
