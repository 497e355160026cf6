// Live objects: plug-in group art of one of the path-generator groups whose edit group holds the
// source art, whose result group holds the generated art and whose data holds the filter's
// parameters (LiveArtData). These are the services every filter uses on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sdk/types.h"
#include "presets/records/record_common.h"

namespace kaleidon {

// Live-object data of another version.
constexpr sdk::ErrorCode kForeignLiveArtData = sdk::fourCC("GRP?");

// LiveArtData: the record text of the filter's parameters with an empty record name, in the
// plug-in group art's data of version 1.0. It is built in (and read into) a host block of this size
// and name.
constexpr int32_t kLiveArtDataMajor = 1;
constexpr int32_t kLiveArtDataMinor = 0;
constexpr std::size_t kLiveArtBlockSize = 32768;
constexpr char kLiveArtBlockName[] = "blockData";

// The codec of live-object data is the filter's of `editPG` in the global record, not the one the
// record's header names.

// Stores the record as the art's data. A text that does not fit the block is not stored
// (sdk::kBufferTooSmall).
sdk::ErrorCode WriteLiveArtData(sdk::ArtHandle art, ParamsHeader& record);
// Reads the art's data into the record: kForeignLiveArtData, with the record unchanged, for data of
// another version; at most kLiveArtBlockSize - 1 bytes are read.
sdk::ErrorCode ReadLiveArtData(sdk::ArtHandle art, ParamsHeader& record);
// Reads record text into the record with the codec of `editPG`; a missing key leaves its field
// alone, and every number passes its row's gate as it does from a preset file (a stored value that
// is not finite is not taken, one the panel would not offer is kept unless its row guards it).
void DecodeLiveArtData(std::string_view text, ParamsHeader& record);

// The tag of the wrapper group that the 3D path filter puts around the sources of a live object.
constexpr char kWrapperTagName[] = "ZvBT_KALEIDON4_TagName";
constexpr char kWrapperTagType[] = "string";
constexpr char kWrapperTagValue[] = "ZvBT_KALEIDON4_PG_WGr";

// Puts copies of the edit group's contents directly above the live object, in their order, and
// disposes of the object. With `unwrap`, a wrapper group that the 3D path filter put around the
// sources gives its contents instead.
sdk::ErrorCode ReleaseLiveArt(sdk::ArtHandle art, bool unwrap);
// The same with the contents of the result group: the generated art stays, the object goes.
sdk::ErrorCode ExpandLiveArt(sdk::ArtHandle art);

// Live objects of the previous format: after the user agreed, the art is switched to the current
// group of its filter, its data kept (the current readers read the older text).
enum LegacyConversion : int {
  kNotLegacy = 0,  // not a group of the previous format, or the switch failed
  kConversionDeclined = 1,
  kConverted = 2,  // `group` now names the current group
};
LegacyConversion ConfirmConvertLegacyLiveArt(sdk::ArtHandle art, sdk::PluginGroupHandle& group);

}  // namespace kaleidon
