// The records the host passes with every message, and the basic suite through which a plug-in
// acquires every other suite.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct BasicSuite {
  // Looks a suite up by its exact name and version; the table stays valid until released.
  ErrorCode (*acquireSuite)(const char* name, int32_t version, const void** suite);
  ErrorCode (*releaseSuite)(const char* name, int32_t version);
};

constexpr int32_t kMessageCheckWord = fourCC("KLDN");

// The head of every message record. The host keeps `globals` for the plug-in between calls: it
// passes in what the plug-in left there after the previous call.
struct MessageHeader {
  int32_t checkWord = kMessageCheckWord;
  PluginRef self = nullptr;
  void* globals = nullptr;
  const BasicSuite* basic = nullptr;
};

// "AI Notifier" / "AI Notify": a notification of a type the plug-in subscribed to.
struct NotifierMessage {
  MessageHeader header;
  NotifierHandle notifier = nullptr;  // the subscription that receives it
  const char* type = nullptr;         // the notification type
  void* data = nullptr;               // what the sender attached, if anything
};

// "AI Plugin Group" / "AI Notify Edits" and "AI Update": plug-in group art to regenerate.
struct PluginGroupMessage {
  MessageHeader header;
  PluginGroupHandle group = nullptr;
  ArtHandle art = nullptr;
};

// "AI Menu" / "AI Go": the user chose a menu item of the plug-in.
struct MenuMessage {
  MessageHeader header;
  MenuItemHandle item = nullptr;
};

// "Action Manager" / "Do Action": a recorded action is played.
struct DoActionMessage {
  MessageHeader header;
  void* userData = nullptr;  // as given when the action was registered
  ActionParamsHandle parameters = nullptr;
  bool showDialog = false;  // the user asked for the action's dialog
};

// "AI Tool" / "AI Select", "AI Deselect", "AI Edit Options", "AI Track Cursor", "AI Mouse Down",
// "AI Mouse Drag", "AI Mouse Up": one of the plug-in's tools and the event.
constexpr int32_t kModifierCtrl = 0x0100;
constexpr int32_t kModifierShift = 0x0200;
constexpr int32_t kModifierAlt = 0x0800;
struct ToolMessage {
  MessageHeader header;
  ToolHandle tool = nullptr;
  RealPoint cursor;       // artwork coordinates
  int32_t modifiers = 0;  // kModifier... bits held during the event
  int32_t time = 0;       // event time in host ticks
};

// "AI Filter" / "AI Get Parameters" and "AI Go": the user chose a filter of the plug-in.
struct FilterMessage {
  MessageHeader header;
  FilterHandle filter = nullptr;
};

// "AI Live Effect" / "AI Live Effect Edit Parameters": the parameters of an effect instance are to
// be edited; `context` goes back to the live-effect suite's update call.
struct LiveEffectEditMessage {
  MessageHeader header;
  LiveEffectHandle effect = nullptr;
  DictionaryHandle parameters = nullptr;
  void* context = nullptr;
  bool newInstance = false;  // the effect is being applied, not re-edited
};

// "AI Live Effect" / "AI Live Effect Go Live": the instance's result is to be made from `art`,
// which the plug-in transforms in place; `instanceArt` carries the instance.
struct LiveEffectGoMessage {
  MessageHeader header;
  LiveEffectHandle effect = nullptr;
  DictionaryHandle parameters = nullptr;
  ArtHandle art = nullptr;
  ArtHandle instanceArt = nullptr;
};

// "AI Live Effect" / "AI Live Effect Interpolate Parameters": `output` is to receive the blend of
// `first` and `second` at `t` (0 gives the second, 1 the first).
struct LiveEffectInterpolateMessage {
  MessageHeader header;
  LiveEffectHandle effect = nullptr;
  DictionaryHandle first = nullptr;
  DictionaryHandle second = nullptr;
  DictionaryHandle output = nullptr;
  double t = 0;
};

// "AI Live Effect" / "AI Live Effect Scale Parameters": the instance's art was scaled by
// `scaleFactor`; the plug-in sets `scaled` when it adapted the parameters.
struct LiveEffectScaleMessage {
  MessageHeader header;
  LiveEffectHandle effect = nullptr;
  DictionaryHandle parameters = nullptr;
  double scaleFactor = 1;
  bool scaled = false;
};

// "AI Annotation" / "AI Draw" and "AI Invalidate": the annotator draws over `view` with `drawer`.
struct AnnotatorMessage {
  MessageHeader header;
  AnnotatorHandle annotator = nullptr;
  ViewHandle view = nullptr;
  DrawerHandle drawer = nullptr;
};

// The data of "AI Art Symbol Set Detailed Change Notifier": what happened to the listed symbols.
constexpr int32_t kSymbolsChanged = 3;  // the definitions of the listed symbols changed
struct SymbolSetChange {
  int32_t kind = 0;
  const SymbolHandle* symbols = nullptr;
  int32_t count = 0;
};

// The one function a plug-in library exports.
using PluginMainFn = ErrorCode (*)(const char* caller, const char* selector, void* message);
constexpr const char kPluginEntryName[] = "PluginMain";

}  // namespace sdk
