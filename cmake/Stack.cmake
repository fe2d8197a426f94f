# The one-way stack of source folders, bottom first. A folder includes and links only folders
# below it: a platform folder the platform folders before it; the dictionary libraries only their
# own base, nothing of the platform; an application folder the whole platform, the dictionary
# libraries and the application folders before it. Used by the build (each target's include path
# reaches only what it may use) and by the include test (cmake/CheckIncludes.cmake).
set(QM_PLATFORM_STACK
  platform/core platform/text platform/files platform/resources platform/qd platform/media
  platform/toolbox platform/backend platform/print platform/scan platform/process
  platform/framework)
set(QM_LIBRARY_STACK lantrex/base lantrex/engine harvol)
set(QM_APP_STACK PowerPlantLibX widgets address card addressee design crop app)
set(QM_STACK_FOLDERS ${QM_PLATFORM_STACK} ${QM_LIBRARY_STACK} ${QM_APP_STACK})

# qm_folders_below(folder out): the folders that `folder` may include besides itself.
function(qm_folders_below folder out)
  set(below "")
  list(FIND QM_PLATFORM_STACK ${folder} i)
  if(i GREATER_EQUAL 0)
    if(i GREATER 0)
      list(SUBLIST QM_PLATFORM_STACK 0 ${i} below)
    endif()
  elseif(folder STREQUAL "lantrex/engine" OR folder STREQUAL "harvol")
    set(below lantrex/base)
  elseif(NOT folder STREQUAL "lantrex/base")
    list(FIND QM_APP_STACK ${folder} i)
    if(i LESS 0)
      message(FATAL_ERROR "${folder} is not a folder of the stack")
    endif()
    set(below ${QM_PLATFORM_STACK} ${QM_LIBRARY_STACK})
    if(i GREATER 0)
      list(SUBLIST QM_APP_STACK 0 ${i} apps)
      list(APPEND below ${apps})
    endif()
  endif()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

# qm_stack_folder_of(path out): the stack folder that holds a repository-relative path, or "".
function(qm_stack_folder_of path out)
  set(found "")
  foreach(folder IN LISTS QM_STACK_FOLDERS)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}/" 0 ${n} head)
    if(head STREQUAL "${folder}/")
      set(found ${folder})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
