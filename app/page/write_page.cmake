# Writes the page's index.html beside the program, once it is linked: the
# page names each file's size, which its progress bar counts against.
#
#   cmake -DSOURCE=app/page -DFOLDER=<page folder> -DLOADED="name;..." -P write_page.cmake
#
# LOADED are the few files that the loader fetches and counts.

set(sizes "")
foreach(name IN LISTS LOADED)
  file(SIZE ${FOLDER}/${name} size)
  list(APPEND sizes "\"${name}\": ${size}")
endforeach()
list(JOIN sizes ", " PAGE_FILE_SIZES)
set(PAGE_FILE_SIZES "{ ${PAGE_FILE_SIZES} }")
configure_file(${SOURCE}/index.html.in ${FOLDER}/index.html @ONLY)

