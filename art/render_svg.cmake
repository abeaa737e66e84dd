# Renders one SVG picture to PNG with rsvg-convert and writes a make-style
# dependency file listing every SVG that the picture pulls in through
# href="other.svg", so that editing a shared part re-renders its users.
#
#   cmake -DRSVG=<rsvg-convert> -DSVG=<in.svg> -DPNG=<out.png> -DDEPFILE=<out.d> -P render_svg.cmake

cmake_minimum_required(VERSION 3.25)

set(pending "${SVG}")
set(seen "")
while(pending)
  list(POP_FRONT pending file)
  if(file IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${file}")
  get_filename_component(dir "${file}" DIRECTORY)
  file(READ "${file}" text)
  string(REGEX MATCHALL "href=\"[^\"#]+\\.svg" refs "${text}")
  foreach(ref IN LISTS refs)
    string(REGEX REPLACE "^href=\"" "" ref "${ref}")
    get_filename_component(ref "${dir}/${ref}" ABSOLUTE)
    list(APPEND pending "${ref}")
  endforeach()
endwhile()

set(deps "")
foreach(file IN LISTS seen)
  string(REPLACE " " "\\ " file "${file}")
  string(APPEND deps " ${file}")
endforeach()
string(REPLACE " " "\\ " target "${PNG}")
file(WRITE "${DEPFILE}" "${target}:${deps}\n")

get_filename_component(out_dir "${PNG}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(
  COMMAND "${RSVG}" --format=png --output "${PNG}" "${SVG}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${PNG}")
  message(FATAL_ERROR "rsvg-convert failed on ${SVG}")
endif()
