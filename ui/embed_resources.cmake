# Writes OUTPUT, a C++ source holding the resource files given in INPUTS as a table of
# win::ResourceEntry. The resource id is the number the file name starts with ("645_about.dlg");
# KIND is the win::ResourceKind of every file.
set(body "")
set(entries "")
set(index 0)
foreach(file IN LISTS INPUTS)
  get_filename_component(name "${file}" NAME)
  string(REGEX MATCH "^[0-9]+" id "${name}")
  if(id STREQUAL "")
    message(FATAL_ERROR "${file}: a resource file name must start with its id")
  endif()
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kData${index}[] = {${bytes}};  // ${name}\n")
  string(APPEND entries "    {win::ResourceKind::${KIND}, ${id}, kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from resources/${FOLDER} by ui/embed_resources.cmake. Do not edit.
#include <span>

#include \"platform/win/resources.h\"

namespace kaleidon {
namespace {
${body}
const win::ResourceEntry kEntries[] = {
${entries}};
}  // namespace

std::span<const win::ResourceEntry> ${TABLE}() { return kEntries; }

}  // namespace kaleidon
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
