/*
 * Keeps the document's symbols, custom colours and gradients, each under an id from newId. Symbols
 * sit in a list beside a table of their places that findSymbol rebuilds when it goes stale, and
 * instances refer to their symbol by id with their own matrix. Gradients are checked (type, at
 * least two stops, finite numbers, custom colours that exist) before being added or replaced, then
 * stored with their stops clamped into the ramp's ranges. Names stay unique through numbered
 * names, whose search skips numbers already tried for a stem, and unusedGradients walks all layers
 * and symbol art to drop candidates still painted.
 */
#include "platform/host/doc/document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/host/doc/document_state.h"

namespace host::doc {

// ---- Symbols

// The symbol of `id`, or null. Each instance placed or measured asks for its symbol, and a file
// may hold thousands: they are found by a table of their places in the list, which a new symbol
// joins. A place that no longer holds its id (an undo or redo gave back another list), or an id
// the table lacks, makes the table anew.
const SymbolRecord* Document::Impl::findSymbol(Id id) const {
  const auto held = [&] {
    const auto it = symbolPlaces.find(id);
    // A place that now holds another id, or lies past the end of the list, gives null, which sends
    // the caller to rebuild the table.
    return it != symbolPlaces.end() && it->second < state.symbols.size() && state.symbols[it->second].id == id
               ? &state.symbols[it->second]
               : nullptr;
  };
  if (const SymbolRecord* record = held()) return record;
  // The rebuild costs one pass over the list; an id still absent after it gives null.
  symbolPlaces.clear();
  for (std::size_t i = 0; i < state.symbols.size(); ++i) symbolPlaces.emplace(state.symbols[i].id, i);
  return held();
}

const SymbolRecord& Document::Impl::symbol(SymbolHandle handle) const {
  if (const SymbolRecord* record = findSymbol(toId(handle))) return *record;
  fail(sdk::kBadHandle, "the symbol no longer exists");
}

SymbolHandle Document::newSymbol(std::string name) {
  // The symbol's art is a group created with no parent or place among siblings.
  Id group = impl_->create(ArtType::kGroup, 0, 0);
  Id id = newId();
  impl_->state.symbols.push_back(SymbolRecord{id, std::move(name), group});
  // A new symbol goes at the end, so its place is the last index and the table needs no rebuild.
  impl_->symbolPlaces.insert_or_assign(id, impl_->state.symbols.size() - 1);
  return toHandle<SymbolHandle>(id);
}

std::vector<SymbolHandle> Document::symbols() const {
  std::vector<SymbolHandle> result;
  for (const auto& s : impl_->state.symbols) result.push_back(toHandle<SymbolHandle>(s.id));
  return result;
}

bool Document::isValidSymbol(SymbolHandle symbol) const { return impl_->findSymbol(toId(symbol)) != nullptr; }
std::string Document::symbolName(SymbolHandle symbol) const { return impl_->symbol(symbol).name; }
ArtHandle Document::symbolArt(SymbolHandle symbol) const { return toHandle<ArtHandle>(impl_->symbol(symbol).art); }

ArtHandle Document::newSymbolInstance(SymbolHandle symbol, const sdk::RealMatrix& matrix, PaintOrder order,
                                      ArtHandle reference) {
  // The symbol is looked up first, so a stale handle fails as a bad handle before the matrix is
  // checked.
  Id symbolId = impl_->symbol(symbol).id;
  requireFinite(isFinite(matrix), "a matrix");
  Impl::Place place = impl_->placement(ArtType::kSymbolInstance, order, reference);
  Id id = impl_->create(ArtType::kSymbolInstance, place.parent, place.before);
  ArtRecord& instance = impl_->edit(id);
  instance.extras.forWrite().symbol = symbolId;
  instance.extras.forWrite().matrix = matrix;
  impl_->notifyEdit(id);
  return toHandle<ArtHandle>(id);
}

SymbolHandle Document::instanceSymbol(ArtHandle instance) const {
  return toHandle<SymbolHandle>(impl_->getTyped(instance, ArtType::kSymbolInstance).extras.get().symbol);
}
sdk::RealMatrix Document::instanceMatrix(ArtHandle instance) const {
  return impl_->getTyped(instance, ArtType::kSymbolInstance).extras.get().matrix;
}
void Document::setInstanceMatrix(ArtHandle instance, const sdk::RealMatrix& matrix) {
  // getTyped is called for its check alone: art that is not an instance fails before anything is
  // written.
  impl_->getTyped(instance, ArtType::kSymbolInstance);
  requireFinite(isFinite(matrix), "a matrix");
  impl_->edit(toId(instance)).extras.forWrite().matrix = matrix;
  impl_->notifyEdit(toId(instance));
}

// ---- Custom colours

uint64_t Document::addCustomColor(CustomColor color) {
  // Whichever process colour is held is wrapped in Color so the one isFinite check covers every
  // kind.
  requireFinite(std::visit([](const auto& process) { return isFinite(Color(process)); }, color.process),
                "a colour");
  Id id = newId();
  impl_->state.customColors.emplace_back(id, std::move(color));
  impl_->changed();
  return id;
}

std::vector<uint64_t> Document::customColorIds() const {
  std::vector<uint64_t> ids;
  for (const auto& [id, color] : impl_->state.customColors) ids.push_back(id);
  return ids;
}

CustomColor Document::customColor(uint64_t id) const {
  // Custom colours are searched in the order they were added, one by one.
  for (const auto& [colorId, color] : impl_->state.customColors)
    if (colorId == id) return color;
  fail(sdk::kBadHandle, "no such custom colour");
}

// ---- Gradients

namespace {

void checkGradient(const Gradient& gradient, const std::vector<std::pair<Id, CustomColor>>& customColors) {
  if (gradient.type != GradientType::kLinear && gradient.type != GradientType::kRadial)
    fail(sdk::kBadParameter, "a gradient is linear or radial");
  // A ramp needs two ends, so one stop or none is refused.
  if (gradient.stops.size() < 2) fail(sdk::kBadParameter, "a gradient has at least two stops");
  for (const GradientStop& stop : gradient.stops) {
    requireFinite(std::isfinite(stop.midPoint) && std::isfinite(stop.rampPoint) && std::isfinite(stop.opacity) &&
                      isFinite(stop.color),
                  "a gradient stop");
    switch (colorKind(stop.color)) {
      case ColorKind::kGray:
      case ColorKind::kFour:
      case ColorKind::kThree:
        break;
      case ColorKind::kCustom: {
        const Id id = std::get<CustomColorRef>(stop.color).id;
        // A custom stop must name a colour already added with addCustomColor.
        if (std::none_of(customColors.begin(), customColors.end(), [&](const auto& c) { return c.first == id; }))
          fail(sdk::kBadHandle, "no such custom colour");
        break;
      }
      default:
        fail(sdk::kBadParameter, "a gradient stop's colour is gray, four-colour, three-colour or custom");
    }
  }
}

// Stops are kept in the ranges of the ramp.
Gradient normalised(Gradient gradient) {
  for (GradientStop& stop : gradient.stops) {
    // The numbers are already known finite here. For example a ramp point of 120 becomes 100, a
    // midpoint of 5 becomes 13, and an opacity of -0.2 becomes 0.
    stop.rampPoint = std::clamp(stop.rampPoint, 0.0, 100.0);
    stop.midPoint = std::clamp(stop.midPoint, 13.0, 87.0);
    stop.opacity = std::clamp(stop.opacity, 0.0, 1.0);
  }
  return gradient;
}

}  // namespace

uint64_t Document::addGradient(Gradient gradient) {
  checkGradient(gradient, impl_->state.customColors);
  State& state = impl_->state;
  // An empty name becomes a numbered "Gradient" name, and a taken name gets a number after it
  // instead of failing.
  if (gradient.name.empty() || state.gradients.hasName(gradient.name))
    gradient.name = newGradientName(gradient.name.empty() ? "Gradient" : gradient.name);
  Id id = newId();
  state.gradients.add(id, normalised(std::move(gradient)));
  impl_->changed();
  return id;
}

std::size_t Document::gradientCount() const { return impl_->state.gradients.size(); }

std::vector<uint64_t> Document::gradientIds() const {
  std::vector<uint64_t> ids;
  ids.reserve(impl_->state.gradients.size());
  impl_->state.gradients.forEachId([&](Id id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());  // ids grow as gradients are added
  return ids;
}

bool Document::isValidGradient(uint64_t id) const { return impl_->state.gradients.find(id) != nullptr; }

Gradient Document::gradient(uint64_t id) const {
  const Gradient* found = impl_->state.gradients.find(id);
  if (!found) fail(sdk::kBadHandle, "no such gradient");
  return *found;
}

void Document::setGradient(uint64_t id, Gradient gradient) {
  State& state = impl_->state;
  const Gradient* found = state.gradients.find(id);
  if (!found) fail(sdk::kBadHandle, "no such gradient");
  checkGradient(gradient, state.customColors);
  // Unlike addGradient, a name is not made up here: an empty one fails, while keeping the
  // gradient's own name is allowed.
  if (gradient.name.empty()) fail(sdk::kBadParameter, "a gradient has a name");
  if (gradient.name != found->name && state.gradients.hasName(gradient.name))
    fail(sdk::kBadParameter, "another gradient has the name \"" + gradient.name + "\"");
  state.gradients.replace(id, normalised(std::move(gradient)));
  impl_->changed();
}

void Document::deleteGradient(uint64_t id) {
  State& state = impl_->state;
  if (!state.gradients.find(id)) fail(sdk::kBadHandle, "no such gradient");
  state.gradients.erase(id);
  impl_->changed();
}

std::string Document::newGradientName(std::string_view base) const {
  const GradientTable& gradients = impl_->state.gradients;
  // A base no gradient uses is returned as it is.
  if (!base.empty() && !gradients.hasName(base)) return std::string(base);
  // "Name 12" counts on from 12; the numbers already taken after the stem are skipped in one pass.
  std::string_view stem = base;
  uint64_t number = 1;
  // "Blue 12" gives stem "Blue" and number 12, so the search starts at 13; "Blue" gives stem
  // "Blue" and starts at 2; "Blue 12x" fails the parse and keeps the whole base as stem. A number
  // of 2^53 or more stays in the stem, which keeps number + 1 far from overflowing.
  if (std::size_t space = base.rfind(' '); space != std::string_view::npos && space + 1 < base.size()) {
    std::string_view digits = base.substr(space + 1);
    uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc() && end == digits.data() + digits.size() && value < (uint64_t{1} << 53)) {
      stem = base.substr(0, space);
      number = value;
    }
  }
  // The numbers tried before for the stem are passed over at once, so that naming many gradients
  // after one costs no more than naming one.
  std::string prefix = std::string(stem) + " ";
  // The hint starts at zero for a new prefix and is kept across calls; after "Blue 13" is
  // returned, the next search for that prefix starts at 13 and steps on to 14 if 13 is now taken.
  uint64_t& hint = impl_->nameHints[prefix];
  for (number = std::max(number + 1, hint);; ++number) {
    std::string name = prefix + std::to_string(number);
    if (!gradients.hasName(name)) {
      hint = number;
      return name;
    }
  }
}

std::vector<uint64_t> Document::unusedGradients(std::span<const uint64_t> candidates) const {
  // The set also collapses duplicate candidates.
  std::unordered_set<Id> unused(candidates.begin(), candidates.end());
  auto use = [&](const Color& color) {
    if (const auto* g = std::get_if<GradientRef>(&color)) unused.erase(g->id);
  };
  const State& state = impl_->state;
  // The current style's paint counts as a use, so its gradient is never reported as unused.
  use(state.currentStyle->style.fill.color);
  use(state.currentStyle->style.stroke.color);
  std::vector<Id> pending;
  for (const auto& layer : state.layers) pending.push_back(layer.group);
  for (const auto& symbol : state.symbols) pending.push_back(symbol.art);
  // The walk stops as soon as every candidate is found in use.
  while (!pending.empty() && !unused.empty()) {
    const ArtRecord& record = impl_->get(pending.back());
    pending.pop_back();
    if (record.type == ArtType::kPath) {
      use(record.style().get().fill.color);
      use(record.style().get().stroke.color);
    }
    for (Id child = record.firstChild(); child; child = impl_->get(child).next()) pending.push_back(child);
    if (record.type == ArtType::kPluginArt) {
      // The edit and result groups of plug-in art are searched as well, so paint held only there
      // counts as a use.
      pending.push_back(record.editGroup());
      pending.push_back(record.resultGroup());
    }
  }
  // Each unused candidate once, in the order given: taken from the set as it is answered.
  std::vector<uint64_t> result;
  for (uint64_t id : candidates)
    if (unused.erase(id) != 0) result.push_back(id);
  return result;
}

}  // namespace host::doc
