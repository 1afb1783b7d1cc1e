# Per-target include roots. Each target gets a folder in the build tree that holds links to its
# own headers only, at their paths from the project root, so sources keep writing
# "folder/file.h" and a target sees exactly its own headers and those of the targets it links:
# an include that points up a layer does not compile.
set(NORMDIALOG_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# normdialog_headers(<target> <PUBLIC|INTERFACE|PRIVATE> <header or folder/*.h pattern>...)
function(normdialog_headers target scope)
  set(root ${NORMDIALOG_INCLUDE_ROOTS}/${target})
  file(REMOVE_RECURSE ${root}) # no link survives a header's removal
  set(headers)
  foreach(pattern IN LISTS ARGN)
    file(GLOB matched CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${pattern})
    if(NOT matched)
      message(FATAL_ERROR "normdialog_headers(${target}): nothing matches ${pattern}")
    endif()
    list(APPEND headers ${matched})
  endforeach()
  foreach(header IN LISTS headers)
    get_filename_component(folder ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
