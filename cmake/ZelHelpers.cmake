# Shared build helpers.

function(zel_subdir dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# The warnings of every target; ZEL_WERROR makes them errors.
function(zel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow
    $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
  if(ZEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A unity batch includes its files the way it would headers: g++ then
# takes a file's own classes in an anonymous namespace, used by a class of
# the file (a test's fixture), for a header's. Said of the targets whose
# files do that.
function(zel_unity_file_locals target)
  if(ZEL_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()

# zel_library(NAME DIRS d1 d2 ... [DEPS a b ...] [PRIVATE_DEPS ...]
#             [EXCLUDE regex ...] [ANCHORS symbol ...])
# Sources are every .cpp/.c below the given folders (relative to the
# current source dir), so a new file needs no edit here. A folder listed
# for another library is that library's (see docs/layers.md), so DIRS
# here must not take it in twice: EXCLUDE drops it.
# ANCHORS: symbols of files that only register hooks with a lower layer;
# every program linking the library is made to pull them in.
function(zel_library name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS;PRIVATE_DEPS;EXCLUDE;ANCHORS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  foreach(x ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${x}")
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  foreach(sym ${A_ANCHORS})
    target_link_options(${name} INTERFACE "LINKER:--undefined=${sym}")
  endforeach()
  zel_warnings(${name})
  if(ZEL_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# The from-scratch build (ZEL_UNITY) of a test program: its files in unity
# batches, GoogleTest's header parsed once for all of them. The first
# program makes the precompiled header, the others take it (their flags are
# the same). Left out of the incremental build: a shared ccache cannot keep
# what uses a precompiled header.
function(zel_test_batches name)
  if(NOT ZEL_UNITY)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  zel_unity_file_locals(${name})
  # Line tables and function names only, for the test bodies: a backtrace
  # still names every frame's function, file and line; the code under test
  # keeps its whole debug information.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-g1>)
  get_property(owner GLOBAL PROPERTY ZEL_TEST_PCH_OWNER)
  if(owner)
    target_precompile_headers(${name} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <memory> <functional> <map>)
    set_property(GLOBAL PROPERTY ZEL_TEST_PCH_OWNER ${name})
  endif()
endfunction()

# zel_test_area(NAME DIRS d1 ... LIBS l1 ...)
# One GoogleTest executable per area, from every *.cpp below the folders
# (relative to tests/), excluding folders that are areas of their own
# (EXCLUDE regexes). Areas with no sources yet are skipped.
function(zel_test_area name)
  cmake_parse_arguments(A "APART" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  # Tests beside the code they test whose global tables must not meet their
  # folder's other tests are named *_apart_test.cpp and run in a program of
  # their own (an area marked APART over the same folders).
  if(A_APART)
    list(FILTER srcs INCLUDE REGEX "_apart_test\\.cpp$")
  else()
    list(FILTER srcs EXCLUDE REGEX "_apart_test\\.cpp$")
  endif()
  foreach(x ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${x}")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # Every program ends the singletons its tests leave (tests/support/ends,
  # compiled once).
  target_link_libraries(${name} PRIVATE ${A_LIBS} zel_test_ends zel_util GTest::gtest_main)
  zel_warnings(${name})
  # The test bodies themselves are not optimised: most of their compile
  # time went into optimising gtest's expansions, and the code they test
  # keeps its own flags.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O0>)
  zel_test_batches(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # One variable only: discovered tests take a single ENVIRONMENT entry.
    # scripts/test exports the rest (build dir, EGL and OpenAL back ends).
    PROPERTIES ENVIRONMENT "ZEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
