# Compresses one file the way Debian packages want it: gzip -9, without the
# file's name and time stamp, so the same input gives the same package.
#
#   cmake -DIN=<file> -DOUT=<file.gz> -P gzip_file.cmake
execute_process(COMMAND gzip -9 -n -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "gzip failed on ${IN}")
endif()
