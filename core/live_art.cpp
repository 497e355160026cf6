/*
 * Stores a live object's parameter record as text in the plug-in group art's data, and reads it
 * back, through a temporary host block. The text is written by the codec of the filter in
 * `editPG`. Releasing or expanding a live object copies the contents of its edit group or result
 * group above it and then disposes of it. Legacy objects are moved to their current group only
 * after the user agrees. Host calls in the public functions go through sdk::check inside
 * FirstHostError, and each function returns that wrapper's result.
 */
#include "core/live_art.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/art_access.h"
#include "core/host_call.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "core/pg_filters.h"
#include "presets/param_codecs.h"
#include "presets/records.h"

namespace kaleidon {
namespace {

constexpr char kConvertQuestion[] =
    "選択中のオブジェクトの中に旧KALEIDON4で作成されたLiveオブジェクトがあります。KALEIDON6用にコンバートしますがよろし"
    "いですか。\nコンバート後は旧KALEIDON4での編集はできなくなります。";

// Valid indices are 0 through kPGCount - 1. The -1 that `editPG` holds for another group fails
// this test.
bool IsPGIndex(int16_t index) { return index >= 0 && index < kPGCount; }

const ParamsCodec* CodecOf(int16_t editPG) {
  // With no valid filter there is no codec, so WriteLiveArtData stores empty text and
  // DecodeLiveArtData leaves the record alone.
  return IsPGIndex(editPG) ? FindParamsCodecOfFile(PGRecord(static_cast<PGIndex>(editPG)).presetFileName) : nullptr;
}

// A host block for the life of the object.
class ScopedBlock {
 public:
  // If the allocation fails, check throws from the constructor, so the destructor never runs for a
  // block that was never allocated.
  ScopedBlock(std::size_t size, const char* name) { sdk::check(sBlocks->allocateBlock(size, name, &block_)); }
  ~ScopedBlock() { sBlocks->freeBlock(block_); }
  ScopedBlock(const ScopedBlock&) = delete;
  ScopedBlock& operator=(const ScopedBlock&) = delete;
  char* bytes() const { return static_cast<char*>(block_); }

 private:
  void* block_ = nullptr;
};

// Copies `first` and every art after it, each directly above `art`, so that they keep their order.
void CopyChainAbove(sdk::ArtHandle first, sdk::ArtHandle art) {
  // A null `first` copies nothing.
  for (sdk::ArtHandle child = first; child != nullptr; child = NextSiblingOf(child)) {
    sdk::ArtHandle copy = nullptr;
    sdk::check(sArt->duplicateArt(child, sdk::kPlaceAbove, art, &copy));
  }
}

bool IsSourceWrapper(sdk::ArtHandle art) {
  // The buffer is one byte larger than the expected value and its terminator. A stored value that
  // fills it, or that does not fit, cannot be the wrapper's.
  char value[sizeof kWrapperTagValue + 1] = {};
  const sdk::ErrorCode error = sTag->getTag(art, kWrapperTagName, kWrapperTagType, value, sizeof value);
  // A longer value is some other tag's.
  if (error == sdk::kTagNotFound || error == sdk::kBufferTooSmall) return false;
  sdk::check(error);
  // The zero-initialised buffer stays terminated even when the host writes no terminator.
  return std::strcmp(value, kWrapperTagValue) == 0;
}

// The current group that replaces a group of the previous format, or kNoPG.
PGIndex ConversionTarget(sdk::PluginGroupHandle group) {
  if (group == nullptr) return kNoPG;
  for (int entry = 0; entry < kLegacyGroupCount; ++entry) {
    // An entry matches if either the Mac or the Windows legacy handle table holds the group at
    // that entry.
    if (gGlobals->legacyGroupsMac[entry] == group || gGlobals->legacyGroupsWin[entry] == group) {
      return LegacyGroupMap[entry].becomes;
    }
  }
  return kNoPG;
}

}  // namespace

sdk::ErrorCode WriteLiveArtData(sdk::ArtHandle art, ParamsHeader& record) {
  return FirstHostError([&] {
    ScopedBlock block(kLiveArtBlockSize, kLiveArtBlockName);
    std::string text;
    if (const ParamsCodec* codec = CodecOf(gGlobals->editPG)) codec->write(text, record, false);
    // The text is copied without a terminator, so it must be shorter than the block. For example,
    // 32767 bytes fit and 32768 bytes fail with kBufferTooSmall before anything is stored.
    if (text.size() >= kLiveArtBlockSize) throw sdk::HostError(sdk::kBufferTooSmall);
    std::memcpy(block.bytes(), text.data(), text.size());
    // The version is stored before the data, and ReadLiveArtData checks it before it reads any
    // data.
    sdk::check(sPluginGroup->setDataVersion(art, kLiveArtDataMajor, kLiveArtDataMinor));
    sdk::check(sPluginGroup->setDataCount(art, text.size()));
    sdk::check(sPluginGroup->setDataRange(art, block.bytes(), 0, text.size()));
  });
}

sdk::ErrorCode ReadLiveArtData(sdk::ArtHandle art, ParamsHeader& record) {
  return FirstHostError([&] {
    ScopedBlock block(kLiveArtBlockSize, kLiveArtBlockName);
    int32_t major = 0;
    int32_t minor = 0;
    sdk::check(sPluginGroup->getDataVersion(art, &major, &minor));
    // A version mismatch throws before any data is read, so the record is left unchanged.
    if (major != kLiveArtDataMajor || minor != kLiveArtDataMinor) throw sdk::HostError(kForeignLiveArtData);
    std::size_t count = 0;
    sdk::check(sPluginGroup->getDataCount(art, &count));
    // The clamp leaves a byte for the terminator. For example, a stored count of 40000 reads only
    // 32767 bytes.
    count = std::min(count, kLiveArtBlockSize - 1);
    sdk::check(sPluginGroup->getDataRange(art, block.bytes(), 0, count));
    block.bytes()[count] = '\0';
    // The text becomes a string_view up to the first null byte, so data after an embedded null is
    // not decoded.
    DecodeLiveArtData(block.bytes(), record);
  });
}

void DecodeLiveArtData(std::string_view text, ParamsHeader& record) {
  if (const ParamsCodec* codec = CodecOf(gGlobals->editPG)) codec->read(text, record, kLiveObjectRecord);
}

sdk::ErrorCode ReleaseLiveArt(sdk::ArtHandle art, bool unwrap) {
  return FirstHostError([&] {
    SetAndClearLocked(art);
    sdk::ArtHandle editGroup = nullptr;
    sdk::check(sPluginGroup->getEditArt(art, &editGroup));
    sdk::ArtHandle source = FirstChildOf(editGroup);
    // With a wrapper as the first child, only the wrapper's own children are copied. Any siblings
    // that follow the wrapper are dropped along with the object.
    if (unwrap && source != nullptr && IsSourceWrapper(source)) source = FirstChildOf(source);
    CopyChainAbove(source, art);
    // The object is disposed of only after every copy has succeeded. A failed copy throws first,
    // so the object stays.
    sdk::check(sArt->disposeArt(art));
  });
}

sdk::ErrorCode ExpandLiveArt(sdk::ArtHandle art) {
  return FirstHostError([&] {
    SetAndClearLocked(art);
    sdk::ArtHandle resultGroup = nullptr;
    sdk::check(sPluginGroup->getResultArt(art, &resultGroup));
    CopyChainAbove(FirstChildOf(resultGroup), art);
    sdk::check(sArt->disposeArt(art));
  });
}

LegacyConversion ConfirmConvertLegacyLiveArt(sdk::ArtHandle art, sdk::PluginGroupHandle& group) {
  const PGIndex target = ConversionTarget(group);
  // Groups that are not legacy return here without asking the user.
  if (target == kNoPG) return kNotLegacy;
  const HostString question(kConvertQuestion);
  bool yes = false;
  // If the question itself fails, the result counts as declined.
  if (sUser->yesNoQuestion(question.handle(), &yes) != sdk::kNoError || !yes) return kConversionDeclined;
  const sdk::PluginGroupHandle current = gGlobals->groupHandles[target];
  // When the switch fails, `group` keeps its old value.
  if (sPluginGroup->setArtPluginGroup(art, current) != sdk::kNoError) return kNotLegacy;
  group = current;
  return kConverted;
}

}  // namespace kaleidon
