# Checks one source of platform/ against the house's one-way rule: platform/ never includes a header
# of the system. The compiler itself lists what the source includes (-MM), so every spelling counts:
# "script/X.h", <foundation/X.h>, "../../foundation/X.h", a link planted inside platform/.
#
#   cmake -DCXX=c++ -DSRC=file.cpp -DROOT=<source root> -DINCLUDES="dir1|dir2" [-DOUT=stamp] -P CheckLayer.cmake
#
# With OUT, a stamp is written and OUT.d lists the headers, so the check runs again when any changes.
cmake_minimum_required(VERSION 3.25)
foreach(var CXX SRC ROOT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckLayer.cmake needs -D${var}=...")
  endif()
endforeach()
set(system_folders foundation script startup net dungeon ui audio channel app tools)

set(flags -std=c++20)
if(INCLUDES)
  string(REPLACE "|" ";" dirs "${INCLUDES}")
  foreach(d ${dirs})
    list(APPEND flags "-I${d}")
  endforeach()
endif()
execute_process(COMMAND ${CXX} ${flags} -MM ${SRC}
                OUTPUT_VARIABLE deps ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Cannot list what ${SRC} includes:\n${err}")
endif()

string(REPLACE "\\\n" " " deps "${deps}")
string(REGEX REPLACE "^[^:]*:" "" deps "${deps}")
string(STRIP "${deps}" deps)
separate_arguments(deps UNIX_COMMAND "${deps}")

file(REAL_PATH "${ROOT}" root)
file(RELATIVE_PATH src_rel "${root}" "${SRC}")
set(bad "")
foreach(dep ${deps})
  if(NOT IS_ABSOLUTE "${dep}")
    set(dep "${CMAKE_CURRENT_SOURCE_DIR}/${dep}")  # relative to where the compiler ran
  endif()
  file(REAL_PATH "${dep}" real)
  file(RELATIVE_PATH rel "${root}" "${real}")
  string(REGEX MATCH "^[^/]+" top "${rel}")
  if(top IN_LIST system_folders)
    string(APPEND bad "\n  ${rel}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "${src_rel} includes headers of the system, which platform/ never does:${bad}")
endif()

if(OUT)
  list(JOIN deps " " dep_list)
  file(WRITE "${OUT}.d" "${OUT}: ${dep_list}\n")
  file(TOUCH "${OUT}")
endif()
