# jex_check_layer(target): every source of a platform target is checked by cmake/CheckLayer.cmake as
# part of the default build, so a platform source that includes a system header fails the build,
# naming the file. The checks run again when a source or any header it includes changes.
function(jex_check_layer target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  set(stamps "")
  foreach(src ${srcs})
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${src_dir}/${src}")
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(stamp ${CMAKE_BINARY_DIR}/layer-check/${id}.ok)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSRC=${src} -DROOT=${CMAKE_SOURCE_DIR}
              "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,|>" -DOUT=${stamp}
              -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
      DEPENDS ${src} ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
      DEPFILE ${stamp}.d
      COMMENT "Layer check: ${rel}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${target}_layer_check ALL DEPENDS ${stamps})
endfunction()
