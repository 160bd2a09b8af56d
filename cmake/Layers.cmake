# tarnwell_layer_headers(TARGET)
# Exports the headers of TARGET's folder, and nothing else, to whatever links
# it: includes name the layer ("speech/espeak_engine.h"), and a target that
# does not link a layer's library cannot include that layer's headers.
# The public include directory is a generated folder holding only a link named
# after the layer's top folder (the libraries of one folder share it).
function(tarnwell_layer_headers target)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" layer "${relative}")
  set(exported ${PROJECT_BINARY_DIR}/layers/${layer})
  set(link ${exported}/${layer})
  set(points_to "")
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} points_to)
  endif()
  # Made again when the source tree has moved.
  if(NOT points_to STREQUAL ${PROJECT_SOURCE_DIR}/${layer})
    file(REMOVE ${link})
    file(MAKE_DIRECTORY ${exported})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${exported})
endfunction()
