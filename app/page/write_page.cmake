# Writes the page's index.html and service-worker.js beside the program,
# once it is linked: the page names each file's size, which its progress bar
# counts against, and the service worker keeps every file of the page in a
# cache named after their contents, so that each build's page is kept whole
# and apart from the last.
#
#   cmake -DSOURCE=app/page -DFOLDER=<page folder> -DVERSION=1.0.0
#         -DFILES="name;..." -DLOADED="name;..." -P write_page.cmake
#
# FILES are every file of the page, as the server has them; LOADED the few
# that the loader fetches and counts.

set(sizes "")
set(hashes "")
foreach(name IN LISTS FILES)
  file(SHA256 ${FOLDER}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
endforeach()
foreach(name IN LISTS LOADED)
  file(SIZE ${FOLDER}/${name} size)
  list(APPEND sizes "\"${name}\": ${size}")
endforeach()
list(JOIN sizes ", " PAGE_FILE_SIZES)
set(PAGE_FILE_SIZES "{ ${PAGE_FILE_SIZES} }")
configure_file(${SOURCE}/index.html.in ${FOLDER}/index.html @ONLY)

# The page itself, under both the names it is opened at, is kept with the rest.
file(SHA256 ${FOLDER}/index.html hash)
string(APPEND hashes "index.html ${hash}\n")
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 build)
set(PAGE_CACHE_NAME "dollwick-${VERSION}-${build}")
set(listed "'./'" "'index.html'")
foreach(name IN LISTS FILES)
  list(APPEND listed "'${name}'")
endforeach()
list(JOIN listed ", " PAGE_FILE_LIST)
set(PAGE_FILE_LIST "[${PAGE_FILE_LIST}]")
configure_file(${SOURCE}/service-worker.js.in ${FOLDER}/service-worker.js @ONLY)
