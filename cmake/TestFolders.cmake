# Test programs are built to build fast, not to run fast: their own code
# runs briefly and mostly waits on real synthesis and servers, while -O2
# doubles the time it takes to compile the test macros, and every test file
# parses the same framework headers again. The code under test keeps the
# build's own flags, since it lives in the libraries.
set(TARNWELL_TEST_FLAGS -O0)

# An executable (so that its code model, -fPIE, is the tests') owning the
# precompiled `headers` of `libraries`, built with the test flags.
function(tarnwell_add_test_headers name libraries)
  add_executable(${name} EXCLUDE_FROM_ALL ${TARNWELL_TEST_HEADERS_ANCHOR})
  target_link_libraries(${name} PRIVATE ${libraries})
  target_compile_options(${name} PRIVATE ${TARNWELL_TEST_FLAGS})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# g++ only: clang refuses a precompiled header made under other macro
# definitions, and g++ falls back to the plain headers when it cannot use one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND TARNWELL_BUILD_TESTS)
  set(TARNWELL_TEST_HEADERS ON)
  set(TARNWELL_TEST_HEADERS_ANCHOR ${CMAKE_CURRENT_LIST_DIR}/test_headers_anchor.cpp)
  tarnwell_add_test_headers(tarnwell_gtest_headers GTest::gtest
    <gtest/gtest.h> <algorithm> <filesystem> <map> <optional> <string> <string_view> <vector>)
endif()

# The Qt Test headers of the current folder: Qt Test defines the folder's
# own paths, and g++ takes no precompiled header made under other values.
function(tarnwell_folder_qt_test_headers out)
  get_directory_property(name TARNWELL_QT_TEST_HEADERS)
  if(NOT name)
    string(MAKE_C_IDENTIFIER "${CMAKE_CURRENT_SOURCE_DIR}" folder)
    string(MD5 folder "${folder}")
    string(SUBSTRING "${folder}" 0 8 folder)
    set(name tarnwell_qt_test_headers_${folder})
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    tarnwell_add_test_headers(${name} "Qt6::Widgets;Qt6::Test"
      <QApplication> <QMenu> <QSignalSpy> <QTest> <QTextEdit> <QWidget>
      <optional> <string> <vector>)
    set_directory_properties(PROPERTIES TARNWELL_QT_TEST_HEADERS ${name})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Gives each test program of the folder the framework headers, precompiled
# once, that it uses by what it links.
function(tarnwell_use_test_headers)
  if(NOT TARNWELL_TEST_HEADERS)
    return()
  endif()
  get_directory_property(targets BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if("${libraries}" MATCHES "tarnwell_window_fixture|tarnwell_x_window_test")
      tarnwell_folder_qt_test_headers(headers)
      target_precompile_headers(${target} REUSE_FROM ${headers})
    elseif("${libraries}" MATCHES "GTest::")
      target_precompile_headers(${target} REUSE_FROM tarnwell_gtest_headers)
    endif()
  endforeach()
endfunction()

# Called first in each folder of tests.
macro(tarnwell_test_folder)
  add_compile_options(${TARNWELL_TEST_FLAGS})
  cmake_language(DEFER CALL tarnwell_use_test_headers)
endmacro()
