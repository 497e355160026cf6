// The host's art queries in the form the live-object code uses: a host error is thrown as
// sdk::HostError (bodies run by FirstHostError turn it into their result), and the selected-art
// list is given back to the host when it goes.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace kaleidon {

int16_t ArtTypeOf(sdk::ArtHandle art);
sdk::ArtHandle ParentOf(sdk::ArtHandle art);
sdk::ArtHandle FirstChildOf(sdk::ArtHandle art);
sdk::ArtHandle NextSiblingOf(sdk::ArtHandle art);
sdk::PluginGroupHandle PluginGroupOf(sdk::ArtHandle art);
bool IsPluginArtOf(sdk::ArtHandle art, sdk::PluginGroupHandle group);
bool IsLayerGroup(sdk::ArtHandle art);
// A path whose style makes it the clipping path of its clip group.
bool IsClippingPath(sdk::ArtHandle path);
// Sets the art's locked attribute and clears it again, so that the art ends unlocked.
void SetAndClearLocked(sdk::ArtHandle art);

class SelectedArt {
 public:
  SelectedArt();
  ~SelectedArt();
  SelectedArt(const SelectedArt&) = delete;
  SelectedArt& operator=(const SelectedArt&) = delete;

  int32_t count() const { return count_; }
  sdk::ArtHandle operator[](int32_t index) const { return arts_[index]; }

 private:
  sdk::ArtHandle* arts_ = nullptr;
  int32_t count_ = 0;
};

}  // namespace kaleidon
