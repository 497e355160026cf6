// The host's in-memory document.
#pragma once

namespace host::doc {

class Document {};

}  // namespace host::doc
