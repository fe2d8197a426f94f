# cmake -DQM_SCRATCH=<folder> -P CheckIncludesSelfTest.cmake
# The include test must fail on planted includes: upward, sideways between the dictionary libraries
# and the platform, from the platform into the framework's users; and pass on a sound tree.
cmake_minimum_required(VERSION 3.25)
if(NOT QM_SCRATCH)
  message(FATAL_ERROR "QM_SCRATCH not given")
endif()
set(check ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

function(write_tree root)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/platform/core/MacTypes.h "#pragma once\n")
  file(WRITE ${root}/platform/print/Printing.h "#pragma once\n#include \"platform/core/MacTypes.h\"\n")
  file(WRITE ${root}/platform/framework/LPane.h "#pragma once\n#include \"platform/print/Printing.h\"\n")
  file(WRITE ${root}/lantrex/base/LBase.h "#pragma once\n")
  file(WRITE ${root}/lantrex/engine/Lantrex.h "#pragma once\n#include \"lantrex/base/LBase.h\"\n")
  file(WRITE ${root}/address/CAddressDoc.h "#pragma once\n#include \"platform/framework/LPane.h\"\n")
  file(WRITE ${root}/card/CSite.h "#pragma once\n#include \"address/CAddressDoc.h\"\n#include \"lantrex/engine/Lantrex.h\"\n")
  file(WRITE ${root}/card/CSite.cpp "#include \"card/CSite.h\"\n#include \"CSite.h\"\n")
  file(WRITE ${root}/app/CApplication.h "#pragma once\n#include \"card/CSite.h\"\n")
endfunction()

function(expect_result root should_pass needle)
  execute_process(COMMAND ${CMAKE_COMMAND} -DQM_ROOT=${root} -P ${check}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(should_pass AND NOT rc EQUAL 0)
    message(FATAL_ERROR "sound tree refused:\n${out}${err}")
  endif()
  if(NOT should_pass)
    if(rc EQUAL 0)
      message(FATAL_ERROR "planted include not found: ${needle}")
    endif()
    string(FIND "${err}" "${needle}" at)
    if(at LESS 0)
      message(FATAL_ERROR "expected \"${needle}\" in:\n${err}")
    endif()
  endif()
endfunction()

set(root ${QM_SCRATCH}/tree)
write_tree(${root})
expect_result(${root} TRUE "")

set(cases
  "card/Bad.cpp|app/CApplication.h|card/Bad.cpp:3: includes \"app/CApplication.h\""
  "address/Bad.h|card/CSite.h|address/Bad.h:3: includes \"card/CSite.h\""
  "lantrex/engine/Bad.cpp|platform/core/MacTypes.h|lantrex/engine/Bad.cpp:3:"
  "platform/core/Bad.cpp|lantrex/base/LBase.h|platform/core/Bad.cpp:3:"
  "platform/print/Bad.cpp|platform/framework/LPane.h|platform/print may not use platform/framework"
  "platform/framework/Bad.cpp|address/CAddressDoc.h|platform/framework/Bad.cpp:3:"
  "lantrex/base/Bad.cpp|lantrex/engine/Lantrex.h|lantrex/base may not use lantrex/engine"
  "card/Bad.cpp|tests/support/TestSupport.h|outside the stack")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 included)
  list(GET parts 2 needle)
  write_tree(${root})
  file(WRITE ${root}/${file} "// planted\n#include <cstdint>\n#include \"${included}\"\n")
  expect_result(${root} FALSE "${needle}")
endforeach()
message(STATUS "every planted include was found")
