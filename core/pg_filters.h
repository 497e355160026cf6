// The fifteen path-generator filters as the core knows them: the title, the plug-in group, the
// parameter record and its preset file of each PGIndex.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/globals.h"
#include "presets/records/record_common.h"

namespace kaleidon {

struct _3DTFilterParams;
struct BorderPGParams;
struct CirclePGParams;
struct CutoutPGParams;
struct EmbossPGParams;
struct ExplosionPGParams;
struct FramePGParams;
struct GalaxyPGParams;
struct GenerationPGParams;
struct MetaBrushPGParams;
struct NeonPGParams;
struct ReflectionsPGParams;
struct ShadowPGParams;
struct TilingPGParams;
struct TrailPGParams;

struct PGFilterIdentity {
  const char* title;        // menu text, default art name and undo text, e.g. "Live ボーダー"
  const char* groupPrefix;  // of the plug-in group's name, with its trailing blank
  const char* featureName;  // in the plug-in group's description, e.g. "ボーダー"
};

// By PGIndex.
const PGFilterIdentity& PGIdentity(PGIndex index);

// The titles by PGIndex, and an empty sixteenth entry that ends the table.
extern const std::array<const char*, kPGCount + 1> PGTitles;

// The order in which the plug-in groups are registered.
extern const std::array<PGIndex, kPGCount> kPGRegistrationOrder;

struct PGRecordInfo {
  PGIndex index;
  const char* blockName;       // the host block's name
  std::size_t size;
  const char* presetFileName;  // whose codec writes and reads the record (the 3D path: the prefix of its files)
  void (*setDefaults)(ParamsHeader& record);  // null for the 3D path, whose defaults depend on its style
};

// The plug-in groups of the previous format version ("ver4.5"), by their entry in the legacy handle
// tables: twelve groups of the older 3D transform filter, then the older groups of thirteen
// filters. `becomes` is the filter whose current group replaces the group when its live objects
// are converted.
struct LegacyGroup {
  const char* prefix;
  const char* description;  // UTF-8; the filter rows also get the legacy ending appended
  bool endingInDescription;
  PGIndex becomes;
};
extern const std::array<LegacyGroup, kLegacyGroupCount> LegacyGroupMap;
// The order in which the legacy groups are registered, by entry.
extern const std::array<int, kLegacyGroupCount> kLegacyRegistrationOrder;

// In the order of `pgParams` of the global record (alphabetical by block name).
extern const std::array<PGRecordInfo, kPGCount> kPGRecords;
const PGRecordInfo& PGRecord(PGIndex index);

// Allocates the fifteen records in the order of `pgParams`, each a host block named by its record
// name, into their slots: the built-in defaults with the record's preset file named in its header
// (the 3D path record cleared, its style -1). The first allocation error is returned.
sdk::ErrorCode AllocatePGParamBlocks();

// A record of a filter's type kept by the plug-in itself (a live object's parameters): a copy of
// the filter's record in `pgParams`, or its built-in defaults.
class PGRecordCopy {
 public:
  static PGRecordCopy OfCurrent(PGIndex index);
  static PGRecordCopy Defaults(PGIndex index);
  ParamsHeader& header() { return *reinterpret_cast<ParamsHeader*>(storage_.data()); }

 private:
  explicit PGRecordCopy(std::size_t size) : storage_((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)) {}
  std::vector<std::max_align_t> storage_;  // zeroed
};

// The filter's record in `pgParams`, or null before start-up.
ParamsHeader* PGParams(PGIndex index);

// The filter of each path-generator record type: a record is reached by its type alone.
template <class Record>
inline constexpr PGIndex kPGIndexOf = kNoPG;
template <> inline constexpr PGIndex kPGIndexOf<_3DTFilterParams> = kPG3DPath;
template <> inline constexpr PGIndex kPGIndexOf<BorderPGParams> = kPGBorder;
template <> inline constexpr PGIndex kPGIndexOf<CirclePGParams> = kPGCircle;
template <> inline constexpr PGIndex kPGIndexOf<CutoutPGParams> = kPGCutout;
template <> inline constexpr PGIndex kPGIndexOf<EmbossPGParams> = kPGEmboss;
template <> inline constexpr PGIndex kPGIndexOf<ExplosionPGParams> = kPGExplosion;
template <> inline constexpr PGIndex kPGIndexOf<FramePGParams> = kPGFrame;
template <> inline constexpr PGIndex kPGIndexOf<GalaxyPGParams> = kPGGalaxy;
template <> inline constexpr PGIndex kPGIndexOf<GenerationPGParams> = kPGGeneration;
template <> inline constexpr PGIndex kPGIndexOf<MetaBrushPGParams> = kPGSymbolPath;
template <> inline constexpr PGIndex kPGIndexOf<NeonPGParams> = kPGNeon;
template <> inline constexpr PGIndex kPGIndexOf<ReflectionsPGParams> = kPGReflections;
template <> inline constexpr PGIndex kPGIndexOf<ShadowPGParams> = kPGShadow;
template <> inline constexpr PGIndex kPGIndexOf<TilingPGParams> = kPGTiling;
template <> inline constexpr PGIndex kPGIndexOf<TrailPGParams> = kPGTrail;

// The record of type `Record` in `pgParams`, or null before start-up.
template <class Record>
Record* PGParamsAs() {
  static_assert(kPGIndexOf<Record> != kNoPG, "not a path generator's record");
  ParamsHeader* header = PGParams(kPGIndexOf<Record>);
  return header == nullptr ? nullptr : &RecordOf<Record>(*header);
}

}  // namespace kaleidon
