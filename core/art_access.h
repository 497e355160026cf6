// The host's art queries and the small art operations in the form the live-object, filter and
// tool code uses: a host error is thrown as sdk::HostError (bodies run by FirstHostError turn it
// into their result), and the selected-art list and art made for a while are given back to the
// host when they go.
#pragma once

#include <cstdint>

#include "platform/sdk/suites/art.h"
#include "platform/sdk/types.h"

namespace kaleidon {

int16_t ArtTypeOf(sdk::ArtHandle art);
sdk::ArtHandle ParentOf(sdk::ArtHandle art);
sdk::ArtHandle FirstChildOf(sdk::ArtHandle art);
sdk::ArtHandle NextSiblingOf(sdk::ArtHandle art);
sdk::PluginGroupHandle PluginGroupOf(sdk::ArtHandle art);
bool IsPluginArtOf(sdk::ArtHandle art, sdk::PluginGroupHandle group);
bool IsLayerGroup(sdk::ArtHandle art);
// Whether the art is selected whole; a container of which only some art is selected is not.
bool IsFullySelected(sdk::ArtHandle art);
// A path whose style makes it the clipping path of its clip group.
bool IsClippingPath(sdk::ArtHandle path);
// Sets the art's locked attribute and clears it again, so that the art ends unlocked.
void SetAndClearLocked(sdk::ArtHandle art);

// A copy of the art placed by `order` relative to `target`.
sdk::ArtHandle DuplicateArt(sdk::ArtHandle art, sdk::PaintOrder order, sdk::ArtHandle target);
// New empty art of `type` placed by `order` relative to `reference`.
sdk::ArtHandle NewArt(sdk::ArtType type, sdk::PaintOrder order, sdk::ArtHandle reference);
// The centre of the art's bounds without stroke; false when the host gives none or it is not
// finite (art without extent).
bool BoundsCentre(sdk::ArtHandle art, sdk::RealPoint& centre);

// Gives art made for a while back to the host when it goes, whatever happened meanwhile; nothing
// for null.
class DisposeOnExit {
 public:
  explicit DisposeOnExit(sdk::ArtHandle art) : art_(art) {}
  ~DisposeOnExit();
  DisposeOnExit(const DisposeOnExit&) = delete;
  DisposeOnExit& operator=(const DisposeOnExit&) = delete;

 private:
  sdk::ArtHandle art_;
};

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
