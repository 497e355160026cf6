// The life cycle of the live objects of every path-generator filter, written once and bound to a
// filter by its PGFilter: making live objects from the selection, releasing and expanding them,
// writing the panel's parameters onto them and regenerating one when the host asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/globals.h"
#include "presets/records/record_common.h"

namespace kaleidon {

// The most output one regeneration may make, counted as path segments plus art objects (so that
// copies of empty art count too). A few million segments make a document too slow to work with
// and to save, so a regeneration that would pass this makes nothing more and tells the user.
constexpr int64_t kMaxRegenerationOutput = 2'000'000;
// The code a regeneration past the cap stops with; shown as the overflow alert.
constexpr sdk::ErrorCode kOutputOverflow = sdk::fourCC("!oVf");

// The output of one regeneration so far. A generator reserves its copies before it makes them,
// so that a setting however large costs no work past the cap.
class OutputBudget {
 public:
  // Reserves `copies` copies of `art` (its segments and art objects, itself included); throws
  // sdk::HostError(kOutputOverflow) when the regeneration's output would pass the cap.
  void ReserveCopies(int64_t copies, sdk::ArtHandle art);
  // The same for `copies` copies of art of output size `size` (OutputSize).
  void ReserveOutput(int64_t copies, int64_t size);

 private:
  int64_t reserved_ = 0;
};

// The art as output: its path segments and its art objects, itself and what plug-in art holds
// included.
int64_t OutputSize(sdk::ArtHandle art);

// What a generator gets: the live object's result group, the new group inside it that receives
// the generated art, the converted copy of the source to work from, and the regeneration's budget.
struct GenerationTarget {
  sdk::ArtHandle resultGroup;
  sdk::ArtHandle newGroup;
  sdk::ArtHandle source;
  OutputBudget& budget;
};
using GenerateFn = sdk::ErrorCode (*)(const GenerationTarget& target, ParamsHeader& record);

// A filter's hook as the life cycle holds it, on the filter's record kept untyped: the hook itself
// takes the record's own type (`const BorderPGParams&`; without const, a hook that changes it), and
// this is the one cast to it. A row of the filter table names `OnRecord<BorderGenerateArt>`.
template <auto Hook>
struct RecordHook;
template <class Record, sdk::ErrorCode (*Generate)(const GenerationTarget&, Record&)>
struct RecordHook<Generate> {
  static sdk::ErrorCode Call(const GenerationTarget& target, ParamsHeader& record) {
    return Generate(target, RecordOf<Record>(record));
  }
};
template <class Record, void (*Seed)(Record&)>
struct RecordHook<Seed> {
  static void Call(ParamsHeader& record) { Seed(RecordOf<Record>(record)); }
};
template <auto Hook>
inline constexpr auto OnRecord = &RecordHook<Hook>::Call;

// Where the regeneration puts the copy of the edit group's first art that the generator works from.
enum class SourceCopy {
  kInsideNewGroup,        // on top inside the new group; disposed of after the generator
  kKeptInsideNewGroup,    // on top inside the new group, where it stays as part of the result
  kBelowSource,           // directly below the source in the edit group; disposed of after the generator
  kBelowSourceEachArt,    // as kBelowSource; the generator runs on the copy and on every art below it
};

struct PGFilter {
  PGIndex index;
  bool skipsLegacyText;  // a group holding legacy text is not made live
  bool locksSource;      // the wrapped source's locked attribute is set and cleared again
  SourceCopy sourceCopy;
  GenerateFn generate;   // null: nothing is generated, the new group stays empty
  // Records the filter's action after Apply while the host records; null for a filter without one.
  sdk::ErrorCode (*recordAction)() = nullptr;
  // Gives a record copied from the panel's block, before it is written onto a live object, the
  // seed that object keeps (NewLiveObjectSeed); null for a filter without randomness.
  void (*seedRecord)(ParamsHeader& record) = nullptr;
  // Once a group holding legacy text was passed over, every later group of the selection is passed
  // over too, uncounted; other art is still wrapped.
  bool legacyTextPassesOverLaterGroups = false;
  // Gives a live object just made what the filter keeps beside its record (the symbol path's
  // symbols); null for a filter that keeps nothing more.
  sdk::ErrorCode (*madeLiveObject)(sdk::ArtHandle liveObject) = nullptr;
  // Legacy text anywhere in the selection makes Apply wrap nothing.
  bool legacyTextStopsApply = false;
};

// The scroll code (0-8) of the previous horizontal-scroll message of a path-generator panel's
// slider; a panel sets it to 8 (end of scroll) when it opens.
extern int32_t lastScrollCode;

// What CountArtInGroup found inside a container besides art to count.
constexpr sdk::ErrorCode kForeignLiveObjectInside = -1;  // a live object of another filter
constexpr sdk::ErrorCode kLegacyTextInside = -2;         // legacy text, for a filter that skips it
// Counts the art in a container into `count`, entering groups and compound paths: 0, a host error,
// kForeignLiveObjectInside or kLegacyTextInside.
sdk::ErrorCode CountArtInGroup(const PGFilter& filter, sdk::ArtHandle container, int32_t& count);
// The host's warning that a live object of another filter must be expanded before it can be made
// part of a new one. Throws sdk::HostError.
void ShowForeignLiveObjectWarning();
// Wraps the selected art (from entry 1 of the selected-art list) into new live objects of the
// filter; a live object of another filter in the selection stops it with a warning. A group or
// compound path only partly selected is not wrapped whole: its selected art is, entry by entry.
sdk::ErrorCode MakeLiveArtFromSelection(const PGFilter& filter);
// Moves `source` into the edit group of `liveObject`; a null `liveObject` is made first above the
// source, with the filter's current parameters copied into `record` and stored on it. The live
// object is selected when the source was.
sdk::ErrorCode MakeLiveArt(const PGFilter& filter, sdk::ArtHandle& liveObject, ParamsHeader& record,
                           sdk::ArtHandle source);
enum class LiveArtEnd { kRelease = 0, kExpand = 1 };
// Releases or expands the filter's live objects in the selection.
sdk::ErrorCode ReleaseOrExpandLiveArt(const PGFilter& filter, LiveArtEnd end);

// Writes `record` onto `art`, one of the filter's live objects, with the filter's codec; then, by
// the panel's last scroll code, marks the object changed (a released slider thumb) and keeps the
// undo step silent while a thumb is tracked. Answers the first host error.
sdk::ErrorCode StoreParamsInLiveArt(const PGFilter& filter, sdk::ArtHandle art, ParamsHeader& record);
// Rebuilds the result group of one of the filter's live objects from its edit group and data.
// Output past kMaxRegenerationOutput stops it with the overflow alert; it then answers 0 and the
// result holds what was made before the cap.
sdk::ErrorCode RegenerateLiveArt(const PGFilter& filter, sdk::ArtHandle art);

// A new seed for one live object: the shared seedAccumulator grows by a random amount below 10000
// and the seed is the tick count plus it, both with bit 31 cleared.
int32_t NewLiveObjectSeed();
// A PGFilter's seedRecord for a record with `reproduceRandom` and `seed`: while the panel reproduces
// its random numbers the record keeps the block's seed; otherwise ("乱数列変更") it gets a new one
// and reproduces it from then on.
template <class Record>
void SeedLiveObjectRecord(Record& record) {
  if (record.reproduceRandom != 0) return;
  record.seed = NewLiveObjectSeed();
  record.reproduceRandom = 1;
}

// The panel's operations, each inside a pushed application context; they report nothing.
// Releases the filter's live objects in the selection and makes new ones, labelled with the title.
void ApplyPGFilter(const PGFilter& filter);
void ReleasePGFilter(const PGFilter& filter);
// Expands them, labelled "拡張".
void ExpandPGFilter(const PGFilter& filter);
// Stores the current parameters on every selected live object of the filter; while a slider's
// thumb is tracked the undo step stays silent.
void LiveUpdatePGFilter(const PGFilter& filter);

// The host's colour picker, opened in the document's colour model and, when `startFromIt`, on the
// colour's own components; false when it is cancelled or the host has none, the colour unchanged.
bool PickHostColor(HostColor& color, bool startFromIt);

}  // namespace kaleidon
