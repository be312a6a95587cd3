include(${CMAKE_CURRENT_LIST_DIR}/IncludeRoots.cmake)

# quarnel_library(NAME [TOP] [DIRS dir...] [DEPS lib...])
# One static library per source folder group: TOP takes the .cpp files of this folder itself,
# DIRS every .cpp under the subfolders given. It compiles against its own include root
# (IncludeRoots.cmake), which holds only what cmake/layers.txt lets it include; the programs
# and tests above the libraries write their includes against the project root.
function(quarnel_library name)
  cmake_parse_arguments(ARG "TOP" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  if(ARG_TOP)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  endif()
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  quarnel_include_roots(${name} ${name} ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# quarnel_tests(NAME LABEL label [TOPS dir...] [DIRS dir...] DEPS lib...)
# TOPS takes the .cpp files of a folder itself, DIRS everything under a folder.
# One GoogleTest executable per library; every test case is its own CTest test (own process),
# and the support library's main resets every subsystem before each case, so a program also
# passes when its cases run in one process.
function(quarnel_tests name)
  cmake_parse_arguments(ARG "" "LABEL" "TOPS;DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_TOPS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE quarnel_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  # Fixtures beside the tests are found through the source folder, not __FILE__, which a
  # compiler cache or a prefix map may make relative.
  target_compile_definitions(${name} PRIVATE QUARNEL_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    QUARNEL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

# Links static libraries whole, so that objects registered by static initialisers
# (tunables, console commands, data files) are kept even when nothing names them.
function(quarnel_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
