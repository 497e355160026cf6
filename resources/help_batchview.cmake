# Writes the help's all-pages view: the body of every page of the help panel's table (TABLE, the
# source that holds it), in the table's order, under one heading, so that it never drifts from the
# pages themselves. Each page's title becomes a section heading; its link back to the contents is
# left out. Run with -DTABLE=... -DPAGES=<folder of the pages> -DOUTPUT=<the page to write>.
file(READ ${TABLE} source)
string(REGEX MATCH "HelpRowTable = {[^}]*}" table "${source}")
if(NOT table)
  message(FATAL_ERROR "No help table in ${TABLE}")
endif()
string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" names "${table}")

set(back "<p><a href=\"index.html\">目次へ戻る</a></p>")
set(view [=[<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<title>KALEIDON6 ヘルプ 全ページ</title>
<link rel="stylesheet" href="help.css">
</head>
<body>
<h1>KALEIDON6 ヘルプ 全ページ</h1>
<p>すべてのページを1つにまとめました。ブラウザの検索で語句を探せます。</p>
]=])
get_filename_component(own ${OUTPUT} NAME_WE)
foreach(quoted ${names})
  string(REPLACE "\"" "" name ${quoted})
  if(name STREQUAL "index" OR name STREQUAL own)
    continue()
  endif()
  file(READ ${PAGES}/${name}.html page)
  string(FIND "${page}" "<h1>" start)
  string(FIND "${page}" "${back}" end)
  if(start EQUAL -1 OR end LESS start)
    message(FATAL_ERROR "${name}.html has no title or no link back to the contents")
  endif()
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${page}" ${start} ${length} body)
  string(REPLACE "<h1>" "<h2>" body "${body}")
  string(REPLACE "</h1>" "</h2>" body "${body}")
  string(APPEND view "${body}")
endforeach()
string(APPEND view "${back}\n</body>\n</html>\n")
file(WRITE ${OUTPUT}.new "${view}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
