// Fuzz target: any bytes as record text, through the field reader of every value code and the
// reader of every feature's record. A record a reader filled is written as text that reads back
// to the same text, with no number that could not be read again, and to the same record, whatever
// the record read into held before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/host/suites/character_encoding.h"
#include "platform/win/window.h"
#include "presets/param_codecs.h"
#include "presets/preset_files.h"
#include "presets/preset_globals.h"
#include "presets/record_table.h"
#include "presets/record_text.h"
#include "presets/records.h"
#include "suites/host_suites.h"

namespace {

using namespace kaleidon;

void Require(bool holds) {
  if (!holds) std::abort();
}

constexpr size_t kLargestRecord =
    std::max({sizeof(FractalizeParams), sizeof(WarpEffectParams), sizeof(WaveEffectParams), sizeof(LensEffectParams),
              sizeof(WarpToolParams), sizeof(WaveToolParams), sizeof(LensToolParams), sizeof(CraftToolParams),
              sizeof(RoughToolParams), sizeof(BroomToolParams), sizeof(_3DTFilterParams), sizeof(BorderPGParams),
              sizeof(CirclePGParams), sizeof(CutoutPGParams), sizeof(EmbossPGParams), sizeof(ExplosionPGParams),
              sizeof(FramePGParams), sizeof(GalaxyPGParams), sizeof(GenerationPGParams), sizeof(MetaBrushPGParams),
              sizeof(NeonPGParams), sizeof(ReflectionsPGParams), sizeof(ShadowPGParams), sizeof(TilingPGParams),
              sizeof(TrailPGParams), sizeof(PrefsData)});

struct alignas(std::max_align_t) RecordStorage {
  unsigned char bytes[kLargestRecord];
  ParamsHeader& header() { return *reinterpret_cast<ParamsHeader*>(bytes); }
};

bool HoldsUnreadableNumber(std::string_view text) {
  for (std::string_view word : {"nan", "inf", "NAN", "INF"}) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// A 3D path record read with another style goes to that style's file, as the 3D panel moves it.
void FollowStyle(RecordStorage& record, bool path3D) {
  if (!path3D) return;
  const int16_t style = RecordOf<_3DTFilterParams>(record.header()).style;
  *GetPresetGlobals().current3DStyle = style;
  const char* file = PresetFileOf3DStyle(style);
  Require(file != nullptr);
  SetPresetFileName(record.header(), file);
}

// An empty record of the feature, and of the style for a 3D path record.
RecordStorage EmptyRecord(const char* presetFileName, int16_t style) {
  RecordStorage record{};
  SetPresetFileName(record.header(), presetFileName);
  if (style >= 0) RecordOf<_3DTFilterParams>(record.header()).style = style;
  FollowStyle(record, style >= 0);
  return record;
}

// One feature's reader on the text, then its writer, its reader again and its writer again. The
// record starts as one read from the text as a user preset, which brings every field of an empty
// record through its row's gate, as a record loaded from a file is. The written text reads back
// to the same text, and to the same record read into a copy of the record it came from and into
// an empty one.
void RoundTrip(std::string_view text, const char* presetFileName, int16_t style, PresetIndex index) {
  RecordStorage record = EmptyRecord(presetFileName, style);
  Require(DecodeParams(text, record.header(), kLiveObjectRecord));
  FollowStyle(record, style >= 0);
  Require(DecodeParams(text, record.header(), index));
  FollowStyle(record, style >= 0);
  std::string written;
  Require(EncodeParams(written, record.header()));
  RecordStorage again = record;
  Require(DecodeParams(written, again.header(), kLiveObjectRecord));
  std::string rewritten;
  Require(EncodeParams(rewritten, again.header()));
  RecordStorage fresh =
      EmptyRecord(presetFileName, style >= 0 ? RecordOf<_3DTFilterParams>(again.header()).style : -1);
  Require(DecodeParams(written, fresh.header(), kLiveObjectRecord));
  const bool sameRecord = std::memcmp(again.bytes, fresh.bytes, sizeof again.bytes) == 0;
  if (HoldsUnreadableNumber(written) || rewritten != written || !sameRecord) {
    std::fprintf(stderr, "%s, preset index %d%s:\n--- written\n%s\n--- read and written again\n%s\n", presetFileName,
                 index, sameRecord ? "" : ", read into another record", written.c_str(), rewritten.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  win::resetSystem();
  *GetPresetGlobals().current3DStyle = -1;
  sCharacterEncoding = &host::characterEncodingSuiteTable();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RecordTextWithinLimits(text);
  for (std::string_view key : {"", "A", "B"}) {
    for (int type = RecordLong; type <= RecordColor; ++type) {
      alignas(std::max_align_t) unsigned char field[sizeof(HostColor) + 256] = {};
      ReadRecordField(text, key, static_cast<RecordFieldType>(type), field);
    }
  }
  if (text.empty() || text.front() != '$') return 0;
  const PresetIndex index = static_cast<PresetIndex>(size % 5) - 3;  // -3 .. 1
  for (size_t i = 0; i < kPresetFileNames.size(); ++i) {
    if (FindParamsCodecOfFile(kPresetFileNames[i]) == nullptr) continue;  // the file no feature reads
    const int16_t style = i >= 11 && i <= 22 ? static_cast<int16_t>(i - 11) : -1;
    RoundTrip(text, kPresetFileNames[i], style, index);
  }
  RoundTrip(text, kPrefsFileName, -1, index);
  return 0;
}
