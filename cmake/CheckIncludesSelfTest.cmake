# cmake -DQM_SCRATCH=<folder> -P CheckIncludesSelfTest.cmake
# The include test must fail on planted includes: upward, sideways between the dictionary libraries
# and the platform, from the platform into the framework's users, an outside library's header
# outside its home or with no home at all; and pass on a sound tree, where each library stays home.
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
  # Outside libraries at home, standard and system headers anywhere.
  file(WRITE ${root}/platform/backend/sdl/SDLBackend.cpp "#include <SDL.h>\n#include <SDL2/SDL_syswm.h>\n#include <vector>\n")
  file(WRITE ${root}/platform/qd/Text.cpp "#include <ft2build.h>\n#include FT_FREETYPE_H\n#include <hb-ft.h>\n#include <pixman.h>\n")
  file(WRITE ${root}/platform/print/Cups.cpp "#include <cups/cups.h>\n#include <isa-l/igzip_lib.h>\n#include <zlib.h>\n")
  file(WRITE ${root}/card/CPixMap.cpp "#include <cstdint>\n#include <string.h>\n#include <sys/stat.h>\n#include <unistd.h>\n")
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
  "card/Bad.cpp|tests/support/TestSupport.h|outside the stack"
  "card/CPixMap.cpp|<SDL2/SDL.h>|card/CPixMap.cpp:3: includes <SDL2/SDL.h> (SDL2 belongs to platform/backend/sdl only)"
  "platform/backend/Platform.cpp|<SDL.h>|SDL2 belongs to platform/backend/sdl only"
  "platform/toolbox/Printing.cpp|<cups/cups.h>|CUPS belongs to platform/print only"
  "design/Scan.cpp|<sane/sane.h>|SANE belongs to platform/scan only"
  "platform/media/Glyphs.cpp|FT_FREETYPE_H|includes FT_FREETYPE_H (FreeType belongs to platform/qd only)"
  "widgets/Shape.cpp|<hb.h>|HarfBuzz belongs to platform/qd only"
  "app/Image.cpp|<png.h>|libpng belongs to platform/qd only"
  "crop/Image.cpp|<tiffio.h>|libtiff belongs to platform/media only"
  "address/Text.cpp|<iconv.h>|iconv belongs to platform/text only"
  "design/Xml.cpp|<libxml/parser.h>|libxml2 is for the tests only"
  "lantrex/engine/Zip.cpp|<zlib.h>|zlib belongs to platform/print only"
  "card/Net.cpp|<curl/curl.h>|includes <curl/curl.h> (an outside header with no home"
  "card/Bad.cpp|<app/CApplication.h>|a file of the tree is included in quotes")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 included)
  list(GET parts 2 needle)
  write_tree(${root})
  # Written as given when it has its own brackets or is a macro, else in quotes.
  if(included MATCHES "^<" OR included MATCHES "^[A-Z_]+$")
    set(line "#include ${included}")
  else()
    set(line "#include \"${included}\"")
  endif()
  file(WRITE ${root}/${file} "// planted\n#include <cstdint>\n${line}\n")
  expect_result(${root} FALSE "${needle}")
endforeach()
message(STATUS "every planted include was found")
