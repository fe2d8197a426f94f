# cmake -DQM_ROOT=<tree> -P CheckIncludes.cmake
# Fails, naming file and line, on every include of a stack folder that reaches a folder above it,
# beside it (the dictionary libraries and the platform), or outside the stack; and on every include
# of an outside library's header (in angle brackets, or through a macro such as FT_FREETYPE_H)
# outside the library's one home. The headers of the C and C++ standard libraries and of the
# system's C library may be included anywhere; any other header is refused until the table below
# gives it a home. The stack is the one of cmake/Stack.cmake (of this script's tree, so a scratch
# tree is checked by the same rules).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Stack.cmake)
if(NOT QM_ROOT)
  message(FATAL_ERROR "QM_ROOT not given")
endif()

# The outside libraries, each with its one home (a folder of the tree; "" for none in the stack)
# and the regular expressions its header names (or include macros) match. A platform manager
# wraps each library; nothing above it sees the library.
set(outside_libraries "")
macro(qm_outside_library name home)
  list(APPEND outside_libraries ${name})
  set(outside_home_${name} "${home}")
  set(outside_patterns_${name} ${ARGN})
endmacro()
qm_outside_library(SDL2 platform/backend/sdl "^SDL2?/" "^SDL[A-Za-z0-9_]*\\.h$")
qm_outside_library(CUPS platform/print "^cups/")
qm_outside_library(SANE platform/scan "^sane/")
qm_outside_library(FreeType platform/qd "^ft2build\\.h$" "^freetype2?/" "^FT_[A-Z0-9_]+_H$")
qm_outside_library(fontconfig platform/qd "^fontconfig/")
qm_outside_library(HarfBuzz platform/qd "^harfbuzz/" "^hb(-[a-z0-9]+)*\\.h$")
qm_outside_library(pixman platform/qd "^pixman(-1)?/" "^pixman(-version)?\\.h$")
qm_outside_library(libpng platform/qd "^libpng[0-9]*/" "^png(conf|libconf)?\\.h$")
qm_outside_library(libjpeg platform/qd "^(jpeglib|jerror|jconfig|jmorecfg|turbojpeg)\\.h$")
qm_outside_library(giflib platform/media "^gif_lib\\.h$")
qm_outside_library(libtiff platform/media "^tiff(io|conf|vers)?\\.h(xx)?$")
qm_outside_library(zlib platform/print "^z(lib|conf)\\.h$")
qm_outside_library(ISA-L platform/print "^isa-l/" "^(isa-l|igzip_lib)\\.h$")
qm_outside_library(iconv platform/text "^iconv\\.h$")
# Only the tests read XML back.
qm_outside_library(libxml2 "" "^libxml/")

# Headers every folder may include: the C++ and C standard libraries, the system's C library
# (POSIX and Linux), the compiler's own.
set(standard_cxx
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
  cinttypes ciso646 climits clocale cmath codecvt compare complex concepts condition_variable
  coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
  cwctype deque exception execution expected filesystem flat_map flat_set format forward_list
  fstream functional future generator initializer_list iomanip ios iosfwd iostream istream
  iterator latch limits list locale map mdspan memory memory_resource mutex new numbers numeric
  optional ostream print queue random ranges ratio regex scoped_allocator semaphore set
  shared_mutex source_location span spanstream sstream stack stacktrace stdexcept stdfloat
  stop_token streambuf string string_view syncstream system_error thread tuple type_traits
  typeindex typeinfo unordered_map unordered_set utility valarray variant vector version)
set(standard_c_regex
  "^(assert|complex|ctype|errno|fenv|float|inttypes|iso646|limits|locale|math|setjmp|signal|stdalign|stdarg|stdatomic|stdbit|stdbool|stdckdint|stddef|stdint|stdio|stdlib|stdnoreturn|string|tgmath|threads|time|uchar|wchar|wctype)\\.h$")
set(system_regex
  "^(sys|arpa|net|netinet|linux|asm|bits|sanitizer)/|^(aio|byteswap|cpio|dirent|dlfcn|elf|endian|err|error|execinfo|fcntl|features|fnmatch|getopt|glob|grp|ifaddrs|langinfo|libgen|link|malloc|monetary|netdb|nl_types|paths|poll|pthread|pwd|sched|search|semaphore|spawn|strings|syslog|termios|ucontext|unistd|utime|wordexp|cpuid|arm_neon|arm_acle|[a-z0-9]*intrin)\\.h$")

# The library whose header (or include macro) this is, or "".
function(qm_outside_library_of header out)
  foreach(lib IN LISTS outside_libraries)
    foreach(pattern IN LISTS outside_patterns_${lib})
      if(header MATCHES "${pattern}")
        set(${out} ${lib} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Why the file may not include the outside header, or "" when it may.
function(qm_outside_fault source header out)
  set(why "")
  qm_outside_library_of("${header}" lib)
  if(lib)
    set(home "${outside_home_${lib}}")
    if(home STREQUAL "")
      set(why "${lib} is for the tests only")
    else()
      string(LENGTH "${home}/" n)
      string(SUBSTRING "${source}" 0 ${n} head)
      if(NOT head STREQUAL "${home}/")
        set(why "${lib} belongs to ${home} only")
      endif()
    endif()
  elseif(NOT (header IN_LIST standard_cxx OR header MATCHES "${standard_c_regex}" OR header MATCHES "${system_regex}"))
    set(why "an outside header with no home in cmake/CheckIncludes.cmake")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

set(faults "")
set(checked 0)
foreach(folder IN LISTS QM_STACK_FOLDERS)
  if(NOT IS_DIRECTORY ${QM_ROOT}/${folder})
    continue()
  endif()
  qm_folders_below(${folder} allowed)
  list(APPEND allowed ${folder})
  file(GLOB_RECURSE sources RELATIVE ${QM_ROOT}
    ${QM_ROOT}/${folder}/*.h ${QM_ROOT}/${folder}/*.hpp ${QM_ROOT}/${folder}/*.c
    ${QM_ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    # A file of a nested stack folder (lantrex/engine inside lantrex/) is checked as that folder's.
    qm_stack_folder_of(${source} owner)
    if(NOT owner STREQUAL folder)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${QM_ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<A-Za-z_]")
    if(NOT lines)
      continue()
    endif()
    # file(STRINGS) drops line numbers; find them again only for the files that fail. A fault is
    # kept as the include's own text, for finding its line, and why.
    set(file_faults "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(included "${CMAKE_MATCH_1}")
        set(written "\"${included}\"")
        get_filename_component(dir ${source} DIRECTORY)
        if(EXISTS ${QM_ROOT}/${dir}/${included} AND NOT included MATCHES "/")
          continue()  # a file beside it
        endif()
        qm_stack_folder_of(${included} target)
        if(NOT target)
          list(APPEND file_faults "${written}|outside the stack")
        elseif(NOT target IN_LIST allowed)
          list(APPEND file_faults "${written}|${folder} may not use ${target}")
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
        set(included "${CMAKE_MATCH_1}")
        set(written "<${included}>")
        qm_stack_folder_of(${included} target)
        if(target)
          list(APPEND file_faults "${written}|a file of the tree is included in quotes")
          continue()
        endif()
        qm_outside_fault(${source} "${included}" why)
        if(why)
          list(APPEND file_faults "${written}|${why}")
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
        set(written "${CMAKE_MATCH_1}")
        qm_outside_fault(${source} "${written}" why)
        if(why)
          list(APPEND file_faults "${written}|${why}")
        endif()
      endif()
    endforeach()
    if(file_faults)
      file(STRINGS ${QM_ROOT}/${source} all_lines)
      foreach(fault IN LISTS file_faults)
        string(FIND "${fault}" "|" bar REVERSE)
        string(SUBSTRING "${fault}" 0 ${bar} written)
        math(EXPR bar "${bar} + 1")
        string(SUBSTRING "${fault}" ${bar} -1 why)
        string(REGEX REPLACE "([][.*+?^$()|\\\\{}])" "\\\\\\1" written_regex "${written}")
        set(n 0)
        set(where 0)
        foreach(l IN LISTS all_lines)
          math(EXPR n "${n} + 1")
          if(l MATCHES "#[ \t]*include[ \t]*${written_regex}")
            set(where ${n})
            break()
          endif()
        endforeach()
        string(APPEND faults "${source}:${where}: includes ${written} (${why})\n")
      endforeach()
    endif()
  endforeach()
endforeach()

if(faults)
  # Printed unformatted, one fault a line, so editors can jump to them.
  message("${faults}")
  message(FATAL_ERROR "Includes against the stack of folders (cmake/Stack.cmake) or outside a library's home found")
endif()
message(STATUS "${checked} files checked, every include stays inside the stack and every outside library in its home")
