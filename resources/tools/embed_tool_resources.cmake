# Writes OUTPUT, a C++ source holding the tool icons and cursors of this folder as window-layer
# resources of the plug-in: for every "ID FILE" line of MAP an icon resource (ids from 20000) or a
# cursor resource (the others) with the SVG file's bytes, and the lines themselves as the text
# resource "IDTOFILE" (id 1). Lines starting with "#" are comments.
function(hex_bytes out text_or_file is_file)
  if(is_file)
    file(READ "${text_or_file}" hex HEX)
  else()
    string(HEX "${text_or_file}" hex)
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

get_filename_component(folder "${MAP}" DIRECTORY)
file(STRINGS "${MAP}" lines)
set(files "")
set(entries "")
set(map_text "")
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+) ([A-Za-z0-9_.]+\\.svg)$")
    message(FATAL_ERROR "${MAP}: not an \"ID FILE\" line: ${line}")
  endif()
  set(id "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  list(FIND files "${name}" index)
  if(index EQUAL -1)
    list(LENGTH files index)
    list(APPEND files "${name}")
  endif()
  if(id GREATER_EQUAL 20000)
    set(kind Icon)
  else()
    set(kind Cursor)
  endif()
  string(APPEND entries "    {win::ResourceKind::${kind}, ${id}, kFile${index}, sizeof kFile${index}},\n")
  string(APPEND map_text "${id} ${name}\n")
endforeach()

set(body "")
set(index 0)
foreach(name IN LISTS files)
  hex_bytes(bytes "${folder}/${name}" TRUE)
  string(APPEND body "const unsigned char kFile${index}[] = {${bytes}};  // ${name}\n")
  math(EXPR index "${index} + 1")
endforeach()
hex_bytes(map_bytes "${map_text}" FALSE)

file(WRITE "${OUTPUT}.tmp" "// Generated from resources/tools by resources/tools/embed_tool_resources.cmake. Do not edit.
#include \"tools/tool_resources.h\"

#include \"platform/sdk/suites/tool.h\"

namespace kaleidon {
namespace {
${body}const unsigned char kIdToFile[] = {${map_bytes}};

const win::ResourceEntry kEntries[] = {
${entries}    {win::ResourceKind::Text, sdk::kIdToFileResourceId, kIdToFile, sizeof kIdToFile},
};
}  // namespace

std::span<const win::ResourceEntry> ToolResources() { return kEntries; }

}  // namespace kaleidon
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
