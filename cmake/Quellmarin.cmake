# Helpers shared by every folder's CMakeLists.txt.

# qm_stack_includes(target): the target's include path reaches exactly its own stack folder and
# the folders below it (a folder of symbolic links in the build tree), so an upward include does not
# compile. Includes are written from the repository root ("platform/core/MacTypes.h").
function(qm_stack_includes target)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  qm_stack_folder_of(${rel} folder)
  if(NOT folder)
    message(FATAL_ERROR "${rel} is not inside a folder of the stack (cmake/Stack.cmake)")
  endif()
  string(REPLACE "/" "_" farm_name ${folder})
  set(farm ${CMAKE_BINARY_DIR}/stack-include/${farm_name})
  qm_folders_below(${folder} below)
  foreach(f IN LISTS below folder)
    get_filename_component(parent ${farm}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${f} ${farm}/${f} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${farm})
endfunction()

# qm_add_library(name [SOURCES ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library (an interface library while it has no sources yet).
function(qm_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT A_SOURCES)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  qm_stack_folder_of(${rel} folder)
  if(folder)
    qm_stack_includes(${name})
  else()
    # Tools, tests and benchmarks stand above the stack and see the whole tree.
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
endfunction()

# qm_add_test(name SOURCES ... LIBS ... [LABELS ...] [UNLOADED_LIBRARY_LEAKS])
# A GoogleTest binary registered with ctest; tests run from the build folder and find fixtures
# and the built application folder through QM_SOURCE_DIR and QM_BINARY_DIR (compiled in).
# LABELS say what its cases need (default `unit`); every case found in the binary carries them.
# A test added with add_test sets its LABELS itself (the ctest test `test_labels` checks that
# every test has labels from this list).
#   unit     in the process or a script check, no outside service: the quick run, `ctest -L unit`
#   program  starts the built program and drives it end to end
#   xvfb     starts a virtual X server for an SDL window
#   ime      a real input method (IBus with Mozc)
#   cups     a private CUPS scheduler (cupsd)
#   scan     SANE's test scanner
# UNLOADED_LIBRARY_LEAKS turns the leak check off for a binary whose system libraries leak from
# modules they unload again (video drivers), where no suppression can name them.
set(QM_TEST_LABELS unit program xvfb ime cups scan)
function(qm_add_test name)
  cmake_parse_arguments(A "UNLOADED_LIBRARY_LEAKS" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_LABELS)
    set(A_LABELS unit)
  endif()
  foreach(label IN LISTS A_LABELS)
    if(NOT label IN_LIST QM_TEST_LABELS)
      message(FATAL_ERROR "qm_add_test(${name}): unknown label ${label} (known: ${QM_TEST_LABELS})")
    endif()
  endforeach()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} qm_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # One LABELS pair a label: ctest adds them up, where a list would lose all but its first on the
  # way through the discovery script.
  set(props "")
  foreach(label IN LISTS A_LABELS)
    list(APPEND props LABELS ${label})
  endforeach()
  if(A_UNLOADED_LIBRARY_LEAKS)
    list(APPEND props ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES ${props})
endfunction()

# qm_add_benchmark(name SOURCES ... LIBS ...): a Google Benchmark binary, built but not run by ctest.
function(qm_add_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QM_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# The bundle runs wherever it is put: what it holds finds its libraries relative to itself
# ($ORIGIN), never through a folder of the machine that built it. Tests keep their build rpaths.

# qm_bundle_shared_library(target): a shared library of the application bundle, in
# Quellmarin.app/Contents/Frameworks, exporting only what it marks visible; it needs only the
# system's libraries, so it has no RUNPATH.
function(qm_bundle_shared_library target)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${QM_FRAMEWORKS_DIR}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "")
endfunction()

# qm_bundle_executable(target): the application's executable, finding the bundle's shared
# libraries through its RUNPATH, $ORIGIN/../Frameworks and nothing else.
function(qm_bundle_executable target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${QM_EXE_DIR}
    OUTPUT_NAME Quellmarin
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "\$ORIGIN/../Frameworks")
endfunction()

# $<LINK_LIBRARY:QM_LOADED,lib>: the library is NEEDED by what links it, called or not, even where
# the linker drops unused libraries by default (--as-needed).
set(CMAKE_LINK_LIBRARY_USING_QM_LOADED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_QM_LOADED_SUPPORTED TRUE)

# qm_add_tool(name SOURCES ... LIBS ...): a build-time tool in build/tools/bin (build/tools
# itself is the tools folder's build directory).
function(qm_add_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QM_TOOLS_DIR}/bin)
endfunction()
