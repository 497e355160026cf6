// Messages the preset code shows the user through the host's alert.
#pragma once

#include <string>

namespace kaleidon {

// Shows `text` (UTF-8) in the host's error alert; nothing when the host cannot show it.
void ShowHostMessage(const std::string& text);

}  // namespace kaleidon
