# Compiles SOURCE once for each case in CASES with -DREFUSED_CASE=<case>;
# each compilation must fail and its diagnostics must hold MESSAGE.
# Called as: cmake -DCOMPILER=... -DSOURCE=... -DINCLUDE=... -DCASES=1,2 -DMESSAGE=... -P expect_refused.cmake
string(REPLACE "," ";" cases "${CASES}")
foreach(refused_case IN LISTS cases)
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE} -DREFUSED_CASE=${refused_case} ${SOURCE}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(status EQUAL 0)
    message(FATAL_ERROR "case ${refused_case} compiled, but must be refused")
  endif()
  string(FIND "${output}" "${MESSAGE}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "case ${refused_case} failed without \"${MESSAGE}\":\n${output}")
  endif()
  message(STATUS "case ${refused_case} refused with the message")
endforeach()
