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
};

// The one function a plug-in library exports.
using PluginMainFn = ErrorCode (*)(const char* caller, const char* selector, void* message);
constexpr const char kPluginEntryName[] = "PluginMain";

}  // namespace sdk
