// How a colour of the document shows on screen.
#pragma once

#include <optional>

#include "platform/host/doc/document.h"

namespace host::io {

// The RGB colour a paint shows as; nullopt for no colour. Patterns and gradients, whose contents
// this host does not keep, show as middle gray.
std::optional<doc::ThreeColor> displayColor(const doc::Color& color, const doc::Document& document);

}  // namespace host::io
