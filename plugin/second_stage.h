// The second stage of the plug-in's initialisation, run on first use (KALEIDON4Plugin::
// LateInitialize): the installation check and the preset folders. Start-up itself touches no file.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// The host major version the plug-in is made for.
constexpr int32_t kSupportedHostMajor = 31;

// The host version and the preset files: on another host version a warning, `initialised` clear
// and 0 (the caller goes on; the next trigger checks again); without usable presets (and no
// override) the required-files alert, `initialised` clear and 'InvI'; otherwise the user's preset
// folder is prepared again (its error is thrown as sdk::HostError) and `initialised` set.
sdk::ErrorCode CheckInstallation();

// The default-settings folder beside the plug-in: without it presets become unusable and nothing
// is copied. Otherwise the user's preset folder is made when needed; a folder without presets of
// this version is first offered the previous version's presets (one question), then the default
// preset files it lacks are copied. Answers 0 or the error of preparing the user's folder.
sdk::ErrorCode MigratePresets();

}  // namespace kaleidon
