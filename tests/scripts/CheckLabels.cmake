# Every ctest test carries one of the known labels and no other: a test without one would drop
# out of `ctest -L unit` unseen.
#   cmake -DCTEST=... -DBUILD=... -DKNOWN="unit;program;..." -P CheckLabels.cmake
cmake_policy(SET CMP0057 NEW)
list(JOIN KNOWN "|" alternatives)
execute_process(COMMAND ${CTEST} -N -LE "^(${alternatives})$" WORKING_DIRECTORY ${BUILD}
  OUTPUT_VARIABLE unlabelled RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${rc})")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" unlabelled "${unlabelled}")
execute_process(COMMAND ${CTEST} --print-labels WORKING_DIRECTORY ${BUILD} OUTPUT_VARIABLE printed)
string(REGEX MATCHALL "\n  [^\n]+" printed "${printed}")
set(unknown "")
foreach(line IN LISTS printed)
  string(STRIP "${line}" label)
  if(NOT label IN_LIST KNOWN)
    list(APPEND unknown ${label})
  endif()
endforeach()
if(unlabelled OR unknown)
  list(JOIN unlabelled "\n  " unlabelled)
  message(FATAL_ERROR "known labels: ${KNOWN}\nunknown labels: ${unknown}\n"
    "tests without a known label:\n  ${unlabelled}")
endif()
