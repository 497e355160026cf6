// The recordable actions of the path-generator filters: each action's name, title, ActionId and
// parameter keys, and their registration with the host's action manager.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/host_call.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"

namespace kaleidon {

struct ActionKey {
  uint32_t key;    // four characters
  uint32_t type;   // sdk::kActionInteger, ...
  const char* label;
  bool shown;
};

struct ActionDescription {
  const char* name;
  const char* localizedName;
  ActionId id;
  std::span<const ActionKey> keys;
};

// The filters' actions in the order the start-up registers them: border, circle, cut-out, emboss,
// explosion, frame, galaxy, generation, neon, reflections, shadow. Each key's label and types are
// its record row's (RecordKey::Action).
std::span<const ActionDescription* const> PGActions();

// An action's keys made from its rows: those `order` lists first, in its order, then the rows'
// other action keys in the rows' order, each with its row's label and the type its row declares
// (else records). A listed key that no row carries is "reproduce random".
std::vector<ActionKey> ActionKeysOfRows(std::span<const RecordKey> rows, std::span<const uint32_t> order = {});

// The action of `id`, or null.
const ActionDescription* FindPGAction(ActionId id);

// Registers the action when the host has an action manager: its keys in order, each with its label
// as a host string, the ActionId written into its slot of `actionIds` and that slot's address as
// the action's user data. The first error is returned, also that of a label the host cannot take.
sdk::ErrorCode RegisterAction(const ActionDescription& action, sdk::PluginRef self);

// Calls `each` with the row of every key of the action, in the action's order, that the record
// carries now: a key whose row waits for a flag (RecordKey::ActionWhile) while that flag of the
// record is 0, and a key without a row, are passed over. A replay fills the record as it goes, so
// a flag read earlier decides for the keys after it.
template <class Each>
void ForEachActionRow(const ActionDescription& action, std::span<const RecordKey> rows, const ParamsHeader& record,
                      Each&& each) {
  for (const ActionKey& key : action.keys) {
    const RecordKey* row = RowOfAction(rows, key.key);
    if (row == nullptr) continue;
    if (row->actionWhile) {
      const auto* flag = reinterpret_cast<const unsigned char*>(&record) + *row->actionWhile;
      if (*reinterpret_cast<const int32_t*>(flag) == 0) continue;
    }
    each(*row);
  }
}

// Runs `record` when the host is recording actions: the first host error, the action manager's
// or one `record` throws, is the result. Without an action manager nothing is recorded.
template <class Body>
sdk::ErrorCode RecordWhileRecording(Body&& record) {
  if (sActionManager == nullptr) return sdk::kNoError;
  return FirstHostError([&] {
    bool recording = false;
    sdk::check(sActionManager->inRecordMode(&recording));
    if (recording) record();
  });
}

// Reads a replayed action into a copy of `block` by `play(copy)`, which throws the first host
// error, and commits the copy only when every key was read: a refused replay leaves the block.
template <class Record, class Play>
sdk::ErrorCode PlayIntoCopy(Record& block, Play&& play) {
  Record replayed = block;
  if (const sdk::ErrorCode error = FirstHostError([&] { play(replayed); })) return error;
  block = replayed;
  return sdk::kNoError;
}

// A parameter value being recorded, given back to the host when it goes. Errors are thrown as
// sdk::HostError.
class ActionRecording {
 public:
  ActionRecording();
  ~ActionRecording();
  ActionRecording(const ActionRecording&) = delete;
  ActionRecording& operator=(const ActionRecording&) = delete;

  // The row's field as its action type carries it: a real shown in percent or degrees as shown,
  // with the unit of its kind (a length in '#Pxl'), a flag as a boolean, a choice enumerated with
  // `enumName`, a count as an integer.
  void Put(const RecordKey& row, const ParamsHeader& record, const char* enumName = "");
  void PutText(uint32_t key, const std::string& text);
  // A real as given, with its unit.
  void PutUnitReal(uint32_t key, uint32_t unit, double number);
  // Records the event; `withDialog` asks a replay to show the feature's dialog.
  void Record(const char* actionName, bool withDialog = false);

 private:
  sdk::ActionParamsHandle value_ = nullptr;
};

// The readers of a played value. Errors are thrown as sdk::HostError.
class PlayedAction {
 public:
  explicit PlayedAction(sdk::ActionParamsHandle value) : value_(value) {}

  // The row's number as the record keeps it (from percent and degrees), through the row's gate. A
  // missing key gives the row's `whenMissing` when it has one and otherwise ends the replay with
  // the host's error, as a key of another type does; a number the gate refuses (not finite, a
  // choice its filter names no other value of) ends it with sdk::kBadParameter.
  double Number(const RecordKey& row) const;
  // The same, stored into the record's field.
  void Read(const RecordKey& row, ParamsHeader& record) const { StoreField(record, row, Number(row)); }
  // The same where its failure is not looked at: a key that cannot be read leaves the field.
  void ReadIfReadable(const RecordKey& row, ParamsHeader& record) const {
    static_cast<void>(FirstHostError([&] { Read(row, record); }));
  }
  // The row's number as recorded, from percent and degrees, without the gate or `whenMissing`; the
  // host's error when the key cannot be read as the row's type.
  sdk::ErrorCode Recorded(const RecordKey& row, double& number) const;
  // The real of the key as recorded, without conversion or gate.
  double Real(uint32_t key) const;
  std::string Text(uint32_t key) const;

 private:
  sdk::ActionParamsHandle value_;
};

// The number the row's gate admits; a refused one ends the replay with sdk::kBadParameter.
double AdmittedOrRefused(const RecordKey& row, double value);

// A step count recorded as text: its leading whole number, held to 32 bits, through the row's
// gate; text that starts with no number ends the replay with sdk::kBadParameter.
int32_t ParseStepCountText(const std::string& text, const RecordKey& row);
// What a border or neon action records for an automatic step count: the name of its density
// (0 high, 1 medium, 2 low; another mode is held to those).
std::string AutomaticStepsText(int32_t density);

// The step rows of a border or neon action: the count goes as text (the number in the mode that
// gives it, else the automatic density's name) and comes back as that number, or as the row's
// default in an automatic mode; the mode is read when it can be.
template <class R>
struct StepRows {
  int32_t R::*mode;
  int32_t R::*count;
  size_t modeOffset;
  size_t countOffset;
  int32_t givenMode;

  std::string CountText(const R& r) const {
    return r.*mode == givenMode ? std::to_string(r.*count) : AutomaticStepsText(r.*mode);
  }
  // Whether `row` is the count, recorded.
  bool Record(ActionRecording& value, const RecordKey& row, const R& r) const {
    if (row.offset != countOffset) return false;
    value.PutText(row.action, CountText(r));
    return true;
  }
  // Whether `row` is the mode or the count, played.
  bool Play(const PlayedAction& value, const RecordKey& row, R& r) const {
    if (row.offset == modeOffset) {
      value.ReadIfReadable(row, r.header);
    } else if (row.offset == countOffset) {
      r.*count = r.*mode == givenMode ? ParseStepCountText(value.Text(row.action), row)
                                      : static_cast<int32_t>(*row.byDefault);
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace kaleidon
