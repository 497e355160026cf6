// The host's in-memory document: layers, the art tree, symbols, custom colours and undo.
//
// Art is reached through `sdk::ArtHandle`s that carry a stable id, never a pointer: after "undo
// the current transaction" the handles of art that still exists stay valid, and the handles of art
// that no longer exists fail with DocError(sdk::kBadHandle). Children are ordered top first: the
// first child is the topmost in paint order.
//
// Every number the document holds is finite. A call that would store NaN or infinity (coordinates,
// stroke widths, colours, matrices, dictionary reals, or a transform or bounds that overflows)
// fails with DocError(sdk::kBadParameter) and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/doc/dictionary.h"
#include "platform/host/doc/image.h"
#include "platform/host/doc/style.h"
#include "platform/host/doc/text.h"
#include "platform/sdk/types.h"

namespace host::doc {

using sdk::ArtHandle;
using sdk::SymbolHandle;

// The host's art type codes.
enum class ArtType : int16_t {
  kGroup = 1,
  kPath = 2,
  kCompoundPath = 3,
  kPlaced = 7,  // an image of a linked file
  kRaster = 9,  // an image of embedded pixels
  kPluginArt = 10,
  kTextFrame = 12,
  kSymbolInstance = 13,
};
const char* artTypeName(ArtType type);  // "group", "path", ...
std::optional<ArtType> artTypeFromName(std::string_view name);

// Where new, duplicated or moved art goes relative to a reference art.
enum class PaintOrder : int16_t {
  kAbove = 1,           // just above the reference, in its container
  kBelow = 2,           // just below the reference
  kInsideOnTop = 3,     // first child of the reference container (topmost)
  kInsideOnBottom = 4,  // last child of the reference container
  kAboveAll = 5,        // topmost in the current layer (the reference is not used)
  kBelowAll = 6,        // bottommost in the current layer
};

// User attribute bits.
enum ArtAttribute : uint32_t {
  kArtSelected = 1,
  kArtLocked = 2,
  kArtHidden = 4,
};

enum class ColorModel : int16_t { kGray = 0, kThree = 1, kFour = 2 };

constexpr std::size_t kMaxPathSegments = 32000;

// A failed document operation; code() is what a host suite answers.
class DocError : public std::runtime_error {
 public:
  DocError(sdk::ErrorCode code, const std::string& what) : std::runtime_error(what), code_(code) {}
  sdk::ErrorCode code() const { return code_; }

 private:
  sdk::ErrorCode code_;
};

// The data block of plug-in art with its version.
struct PluginData {
  int32_t major = 0;
  int32_t minor = 0;
  Binary bytes;
  bool operator==(const PluginData&) const = default;
};

struct LayerColor {
  uint16_t red = 0, green = 0, blue = 0;  // 16-bit channels
  bool operator==(const LayerColor&) const = default;
};

struct LayerInfo {
  std::string name;
  LayerColor color{0x4f4f, 0x8080, 0xffff};  // light blue
  bool visible = true;
  bool locked = false;
  bool operator==(const LayerInfo&) const = default;
};

// A live effect on art: the effect's registered name and the instance's parameters.
struct EffectInstance {
  std::string effect;
  Dictionary parameters;
  bool operator==(const EffectInstance&) const = default;
};

// Which paint of the paths a transform moves with their geometry.
struct PaintToMove {
  bool gradients = false, fillPatterns = false, strokePatterns = false;
  bool any() const { return gradients || fillPatterns || strokePatterns; }
};

class Document {
 public:
  // A new document: one layer "Layer 1", a letter-size artboard (612 x 792 points) whose top-left
  // corner is the origin, the default path style.
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // ---- Document settings
  sdk::RealRect artboard() const;
  void setArtboard(const sdk::RealRect& rect);
  ColorModel colorModel() const;
  void setColorModel(ColorModel model);
  // The unit of the rulers, a code 1..11 (3: points); a view setting, not undone.
  int16_t rulerUnits() const;
  void setRulerUnits(int16_t units);
  // Whether the document's view shows its guides; a view setting, not undone. A new document
  // shows them.
  bool guidesShown() const;
  void setGuidesShown(bool shown);
  // The view's display style word (bit 0 outline, bit 1 preview; a new document previews), whether
  // it shows the edges of selected art, and how often it was asked to redraw; view settings.
  int32_t viewStyle() const;
  void setViewStyle(int32_t style);
  bool edgesShown() const;
  void setEdgesShown(bool shown);
  uint64_t redrawCount() const;
  void redraw();
  // The style new paths get.
  PathStyle currentPathStyle() const;
  void setCurrentPathStyle(const PathStyle& style);

  // ---- Layers. A layer is known by its layer group, a group with no parent.
  std::vector<ArtHandle> layers() const;  // top first
  // A new empty layer above (or below) the reference layer; a null reference puts it on top.
  ArtHandle newLayer(const LayerInfo& info, PaintOrder order = PaintOrder::kAbove, ArtHandle reference = nullptr);
  LayerInfo layerInfo(ArtHandle layerGroup) const;
  void setLayerInfo(ArtHandle layerGroup, const LayerInfo& info);
  ArtHandle layerOf(ArtHandle art) const;  // the layer group the art lies in; null for symbol art
  bool isLayerGroup(ArtHandle art) const;
  ArtHandle currentLayer() const;
  void setCurrentLayer(ArtHandle layerGroup);

  // ---- Art life cycle
  bool isValid(ArtHandle art) const;
  // New empty art of a type (not a symbol instance). Plug-in art comes with its edit and result
  // groups. Paths start with no segments and the current path style.
  ArtHandle newArt(ArtType type, PaintOrder order, ArtHandle reference);
  // A new path with its segments, closing and style: what newArt, setSegments, setClosed and
  // setPathStyle make, in one call for readers that make many paths, and nothing when one fails.
  ArtHandle newPath(PaintOrder order, ArtHandle reference, std::span<const sdk::PathSegment> segments, bool closed,
                    const PathStyle& style);
  // A copy of the art and everything in it, with the same attributes, placed like new art.
  ArtHandle duplicate(ArtHandle art, PaintOrder order, ArtHandle reference);
  // Moves the art (with its contents); it keeps its attributes, selection included.
  void reorder(ArtHandle art, PaintOrder order, ArtHandle reference);
  // Removes the art with its contents. A layer group removes its layer, unless it is the last one.
  void dispose(ArtHandle art);

  // ---- Navigation (null when there is none)
  ArtType type(ArtHandle art) const;
  ArtHandle parent(ArtHandle art) const;
  ArtHandle firstChild(ArtHandle art) const;
  ArtHandle lastChild(ArtHandle art) const;
  ArtHandle nextSibling(ArtHandle art) const;
  ArtHandle previousSibling(ArtHandle art) const;
  std::vector<ArtHandle> children(ArtHandle art) const;  // top first
  // Every art named so, in document order (layers top first, containers before contents).
  std::vector<ArtHandle> findArtByName(std::string_view name) const;

  // ---- Attributes
  // The art's own bits: kArtSelected is art selected whole (see partlySelected for the rest).
  uint32_t attributes(ArtHandle art) const;
  // Sets the bits of `mask` to those of `values`. Selecting art selects it with what is selectable
  // inside it: never art that is locked or hidden, lies in a locked or hidden group or layer, or is
  // part of a live result (selecting such art itself does nothing), nor a container that holds such
  // art, which is selected only as a whole. Deselecting art deselects everything inside it and the
  // containers that hold it.
  void setAttributes(ArtHandle art, uint32_t mask, uint32_t values);
  std::string name(ArtHandle art) const;
  void setName(ArtHandle art, std::string name);
  double opacity(ArtHandle art) const;
  void setOpacity(ArtHandle art, double opacity);  // clamped to 0..1
  bool isClipGroup(ArtHandle group) const;
  void setClipGroup(ArtHandle group, bool clip);

  // ---- Selection
  // Entry 0 is the layer group that holds the selection; then the selected art in document order,
  // a container before its contents and, after a selected container, what can be selected inside
  // it: its contents but art that is locked or hidden and what such art holds. A container that
  // holds selected art but is not selected itself (partly selected: one with locked or hidden
  // members, or with members selected one by one) comes before its selected contents. A further
  // layer that holds selected art puts its layer group before its own selected art. Empty when
  // nothing is selected.
  std::vector<ArtHandle> selectedArt() const;
  // Whether the art is a container that holds selected art without being selected itself.
  bool partlySelected(ArtHandle art) const;
  void selectAll();  // everything selectable (see setAttributes) in every layer
  void deselectAll();
  // Deselects what a user could not have selected (see setAttributes), as a file may mark it:
  // locked or hidden art, art in a locked or hidden group or layer, and a container that holds such
  // art (its other contents stay selected).
  void deselectUnselectable();

  // ---- Paths
  std::size_t segmentCount(ArtHandle path) const;
  // Grows with copies of the last segment (or zero segments), or shrinks; at most kMaxPathSegments.
  void setSegmentCount(ArtHandle path, std::size_t count);
  std::vector<sdk::PathSegment> segments(ArtHandle path) const;
  void getSegments(ArtHandle path, std::size_t first, std::span<sdk::PathSegment> out) const;
  void setSegments(ArtHandle path, std::vector<sdk::PathSegment> segments);
  // Writes from `first`; writing past the end grows the path (first must not leave a gap).
  void setSegments(ArtHandle path, std::size_t first, std::span<const sdk::PathSegment> segments);
  bool closed(ArtHandle path) const;
  void setClosed(ArtHandle path, bool closed);
  // A compound path answers the style of its first path and sets the style of every path in it.
  // Valid until the art's style next changes.
  const PathStyle& pathStyle(ArtHandle art) const;
  void setPathStyle(ArtHandle art, const PathStyle& style);

  // ---- Text frames. A text frame answers the style of its first run as its path style, and
  // setting one sets every run's (its stroke width and dashes are the frame's, see TextRun).
  // A new text frame holding `text`, placed like new art. Text past kMaxTextBytes, type larger
  // than kMaxFontSize, text that is not UTF-8 or a number that is not finite is refused.
  ArtHandle newTextFrame(PaintOrder order, ArtHandle reference, TextFrame text);
  const TextFrame& textFrame(ArtHandle frame) const;  // valid until the frame next changes
  void setTextFrame(ArtHandle frame, TextFrame text);

  // ---- Geometry
  // Geometric bounds, from the exact extrema of every curve, of the art transformed by `matrix`
  // when given; `withStroke` adds what stroked paths paint (addStrokedPath). A clip group answers
  // the bounds of its clipping paths, plug-in art those of its result group, a text frame the box of
  // its lines (each run's advance by its font's ascent and descent). Empty art has no bounds.
  std::optional<sdk::RealRect> bounds(ArtHandle art, const sdk::RealMatrix* matrix = nullptr,
                                      bool withStroke = false) const;
  // Transforms the art and its contents; stroke widths are multiplied by `strokeScale`, and the
  // paint `paint` names moves too (as transformPaint). Plug-in art transforms its edit and its
  // result group; a text frame's matrix takes the transform. Nothing changes when any coordinate, width or paint would overflow. The art with
  // effects inside it is told (the effect art observer), members before the art that holds them.
  void transform(ArtHandle art, const sdk::RealMatrix& matrix, double strokeScale = 1.0, PaintToMove paint = {});

  // ---- Plug-in art
  std::string pluginGroup(ArtHandle art) const;  // the registered plug-in group's name
  void setPluginGroup(ArtHandle art, std::string groupName);
  ArtHandle editGroup(ArtHandle art) const;
  ArtHandle resultGroup(ArtHandle art) const;
  PluginData pluginData(ArtHandle art) const;
  void setPluginData(ArtHandle art, PluginData data);
  // Called with the plug-in art when it is created, its group or data is written, or the art in
  // its edit group is created, changed, moved or removed: the host queues its regeneration.
  using PluginArtObserver = std::function<void(ArtHandle pluginArt)>;
  void setPluginArtObserver(PluginArtObserver observer);

  // ---- Dictionaries and tags
  Dictionary dictionary(ArtHandle art) const;
  void setDictionary(ArtHandle art, Dictionary dictionary);
  std::optional<DictionaryValue> dictionaryEntry(ArtHandle art, std::string_view key) const;
  void setDictionaryEntry(ArtHandle art, std::string key, DictionaryValue value);
  bool eraseDictionaryEntry(ArtHandle art, std::string_view key);
  std::map<std::string, Tag> tags(ArtHandle art) const;
  std::optional<Tag> tag(ArtHandle art, std::string_view name) const;
  void setTag(ArtHandle art, std::string name, Tag tag);
  bool eraseTag(ArtHandle art, std::string_view name);

  // ---- Live effects. The art stays the effects' source; what they make of it is the live result,
  // a group kept with the art (its parent is the art, but it is none of its children) that holds
  // one transformed copy of the art as it is shown: art inside it with a live result of its own is
  // copied as that result shows it. A copy of art with effects has no live result until one is
  // made.
  std::vector<EffectInstance> effects(ArtHandle art) const;
  void setEffects(ArtHandle art, std::vector<EffectInstance> effects);
  // The live result group, or null.
  ArtHandle liveResult(ArtHandle art) const;
  // Replaces the live result by a new one holding an unselected copy of the art as it is shown,
  // carrying no effects (see above: the members' live results are made first); answers the copy,
  // which the effects then transform in place.
  ArtHandle renewLiveResult(ArtHandle art);
  void clearLiveResult(ArtHandle art);
  // Every art of the layers with effects, in document order, also inside plug-in art's edit and
  // result groups (not inside live results, which are the effects' own).
  std::vector<ArtHandle> artWithEffects() const;
  // The art and the art inside it with effects, in document order (as artWithEffects).
  std::vector<ArtHandle> artWithEffectsIn(ArtHandle art) const;
  // Called with art with effects when they or the art in it change (not its live result).
  using EffectArtObserver = std::function<void(ArtHandle art)>;
  void setEffectArtObserver(EffectArtObserver observer);
  // Grows with every change (undo included).
  uint64_t revision() const;

  // ---- Symbols
  // A new symbol whose definition is an empty group outside every layer; art placed inside it
  // (new, duplicated or moved there) is what the symbol shows.
  SymbolHandle newSymbol(std::string name);
  std::vector<SymbolHandle> symbols() const;
  bool isValidSymbol(SymbolHandle symbol) const;
  std::string symbolName(SymbolHandle symbol) const;
  ArtHandle symbolArt(SymbolHandle symbol) const;  // the definition group, outside every layer
  ArtHandle newSymbolInstance(SymbolHandle symbol, const sdk::RealMatrix& matrix, PaintOrder order,
                              ArtHandle reference);
  SymbolHandle instanceSymbol(ArtHandle instance) const;
  sdk::RealMatrix instanceMatrix(ArtHandle instance) const;
  void setInstanceMatrix(ArtHandle instance, const sdk::RealMatrix& matrix);

  // ---- Images: placed or raster art (type), placed by `matrix` from the image's own space.
  ArtHandle newImage(ArtType type, std::shared_ptr<const Image> image, const sdk::RealMatrix& matrix,
                     PaintOrder order, ArtHandle reference);
  const Image& image(ArtHandle art) const;
  std::shared_ptr<const Image> sharedImage(ArtHandle art) const;  // shared by the art's copies
  sdk::RealMatrix imageMatrix(ArtHandle art) const;

  // ---- Custom colours
  uint64_t addCustomColor(CustomColor color);
  std::vector<uint64_t> customColorIds() const;
  CustomColor customColor(uint64_t id) const;

  // ---- Gradients. Names are unique; a gradient has at least two stops, of gray, four-colour,
  // three-colour or custom colours of the document.
  uint64_t addGradient(Gradient gradient);
  std::size_t gradientCount() const;
  std::vector<uint64_t> gradientIds() const;  // in the order they were added
  bool isValidGradient(uint64_t id) const;
  Gradient gradient(uint64_t id) const;
  void setGradient(uint64_t id, Gradient gradient);
  void deleteGradient(uint64_t id);
  // A name no gradient has: `base` itself when it is free, else `base` with a number after it (a
  // number `base` already ends in is replaced).
  std::string newGradientName(std::string_view base) const;
  // Those of `candidates` that no paint uses: no path anywhere (layers, live objects' groups and
  // symbol definitions) and not the current style.
  std::vector<uint64_t> unusedGradients(std::span<const uint64_t> candidates) const;
  // Moves the gradient paint and the fill and stroke pattern paint (as asked) of the paths in the
  // art by `matrix`, leaving the geometry as it is.
  void transformPaint(ArtHandle art, const sdk::RealMatrix& matrix, PaintToMove paint);

  // ---- Undo. One transaction per user action; transactions nest, the outermost one counts.
  void beginTransaction();
  // Restores the document to where the outermost transaction began; the transaction goes on.
  void undoCurrentTransaction();
  // Ends a transaction; the outermost one becomes an undo step when it changed the document.
  void endTransaction();
  bool inTransaction() const;
  // Ends the outermost transaction keeping its changes in the document but making no undo step of
  // them and leaving the redo steps (the live results made again after an undo).
  void endTransactionWithoutStep();
  void setTransactionTexts(std::string undoText, std::string redoText);
  // Whether the open transaction has been given its texts.
  bool transactionLabelled() const;
  // A silent transaction makes no undo step of its own: when it ends, its changes join the undo
  // step before it (they become a step of their own only when there is none).
  void setTransactionSilent(bool silent);
  bool canUndo() const;
  bool canRedo() const;
  void undo();
  void redo();
  // The texts of the step undo() (redo()) would revert (reapply); empty when there is none.
  std::string undoText() const;
  std::string redoText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host::doc
