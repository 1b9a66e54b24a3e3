# qvdict_add_resource_module(<target> OUTPUT <file> IMAGES <id>=<image> ...)
#
# Packs numbered PNG or BMP images into a resource module at build time with tools/pack-resources
# (the format is in platform/system/README.md). Image paths are relative to the calling
# CMakeLists.txt's folder; OUTPUT relative to the install folder. The module is part of `all`
# and is rebuilt when an image or the packer changes. Example:
#
#   qvdict_add_resource_module(ag_module OUTPUT ag.dll IMAGES 4=ag/4.png 800=ag/800.png)
function(qvdict_add_resource_module target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT" "IMAGES")
  if(NOT ARG_OUTPUT OR NOT ARG_IMAGES)
    message(FATAL_ERROR "qvdict_add_resource_module(${target}): OUTPUT and IMAGES are required")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qvdict_add_resource_module(${target}): unexpected ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  cmake_path(ABSOLUTE_PATH ARG_OUTPUT BASE_DIRECTORY ${QVDICT_INSTALL_DIR} OUTPUT_VARIABLE output)
  set(pairs)
  set(files)
  foreach(image IN LISTS ARG_IMAGES)
    if(NOT image MATCHES "^([0-9]+)=(.+)$")
      message(FATAL_ERROR "qvdict_add_resource_module(${target}): '${image}' is not ID=FILE")
    endif()
    set(id ${CMAKE_MATCH_1})
    cmake_path(ABSOLUTE_PATH CMAKE_MATCH_2 BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE file)
    list(APPEND pairs "${id}=${file}")
    list(APPEND files ${file})
  endforeach()
  cmake_path(GET output FILENAME name)
  add_custom_command(
    OUTPUT ${output}
    COMMAND pack-resources ${output} ${pairs}
    DEPENDS pack-resources ${files}
    COMMENT "Packing resource module ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
