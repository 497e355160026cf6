/*
 * Wraps the host's art, plug-in group, path style and matching-art calls so that each one returns
 * its value directly and turns a failed call into sdk::HostError through sdk::check. DisposeOnExit
 * and SelectedArt give art, and the host's selected-art list, back to the host in their
 * destructors.
 */
#include "core/art_access.h"

#include <cmath>

#include "suites/host_suites.h"

namespace kaleidon {

int16_t ArtTypeOf(sdk::ArtHandle art) {
  int16_t type = 0;
  // The zero default is never returned after a failure, because the check throws first.
  sdk::check(sArt->getArtType(art, &type));
  return type;
}

sdk::ArtHandle ParentOf(sdk::ArtHandle art) {
  sdk::ArtHandle parent = nullptr;
  sdk::check(sArt->getArtParent(art, &parent));
  return parent;
}

sdk::ArtHandle FirstChildOf(sdk::ArtHandle art) {
  sdk::ArtHandle child = nullptr;
  sdk::check(sArt->getArtFirstChild(art, &child));
  return child;
}

sdk::ArtHandle NextSiblingOf(sdk::ArtHandle art) {
  sdk::ArtHandle sibling = nullptr;
  sdk::check(sArt->getArtSibling(art, &sibling));
  return sibling;
}

sdk::PluginGroupHandle PluginGroupOf(sdk::ArtHandle art) {
  sdk::PluginGroupHandle group = nullptr;
  sdk::check(sPluginGroup->getArtPluginGroup(art, &group));
  return group;
}

bool IsPluginArtOf(sdk::ArtHandle art, sdk::PluginGroupHandle group) {
  return ArtTypeOf(art) == sdk::kArtPlugin && PluginGroupOf(art) == group;
}

bool IsLayerGroup(sdk::ArtHandle art) {
  bool layerGroup = false;
  sdk::check(sArt->isArtLayerGroup(art, &layerGroup));
  return layerGroup;
}

bool IsFullySelected(sdk::ArtHandle art) {
  uint32_t attributes = 0;
  sdk::check(sArt->getArtUserAttributes(art, sdk::kArtFullySelected, &attributes));
  // Only the fully-selected bit of the requested attributes decides the answer.
  return (attributes & sdk::kArtFullySelected) != 0;
}

bool IsClippingPath(sdk::ArtHandle path) {
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(path, &style));
  return style.clip;
}

void SetAndClearLocked(sdk::ArtHandle art) {
  sdk::check(sArt->setArtUserAttributes(art, sdk::kArtLocked, sdk::kArtLocked));
  // The lock is set before it is cleared; if setting throws, the clear never runs.
  sdk::check(sArt->setArtUserAttributes(art, sdk::kArtLocked, 0));
}

sdk::ArtHandle DuplicateArt(sdk::ArtHandle art, sdk::PaintOrder order, sdk::ArtHandle target) {
  sdk::ArtHandle copy = nullptr;
  sdk::check(sArt->duplicateArt(art, order, target, &copy));
  return copy;
}

sdk::ArtHandle NewArt(sdk::ArtType type, sdk::PaintOrder order, sdk::ArtHandle reference) {
  sdk::ArtHandle art = nullptr;
  sdk::check(sArt->newArt(type, order, reference, &art));
  return art;
}

bool BoundsCentre(sdk::ArtHandle art, sdk::RealPoint& centre) {
  sdk::RealRect box;
  if (sArt->getArtTransformBounds(art, nullptr, sdk::kBoundsWithoutStroke, &box) != sdk::kNoError) return false;
  // The halves are added rather than the sum halved, which keeps very large coordinates from
  // overflowing. For example, left 0, right 100, top 50, bottom -50 give (50, 0).
  centre = {box.left / 2 + box.right / 2, box.top / 2 + box.bottom / 2};
  // A non-finite centre answers false but has already been written into `centre`; on a host
  // failure it is left untouched.
  return std::isfinite(centre.h) && std::isfinite(centre.v);
}

DisposeOnExit::~DisposeOnExit() {
  // The result of disposeArt is ignored, since a destructor has nowhere to report it.
  if (art_ != nullptr) sArt->disposeArt(art_);
}

// If the query throws, no object exists and the destructor disposes of nothing.
SelectedArt::SelectedArt() { sdk::check(sMatchingArt->getSelectedArt(&arts_, &count_)); }

SelectedArt::~SelectedArt() { sMemory->disposeMemory(arts_); }

}  // namespace kaleidon
