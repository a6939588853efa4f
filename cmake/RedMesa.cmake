# Build helpers shared by every folder: one library target per source folder,
# one test program per test folder. Sources are globbed so adding a class is
# adding its two files.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
find_program(LLD_PROGRAM ld.lld)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
elseif(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

set(REDMESA_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
if(DEFINED ENV{CI})
  list(APPEND REDMESA_WARNINGS -Werror)
endif()

if(REDMESA_SANITIZE)
  add_compile_options(-fsanitize=${REDMESA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${REDMESA_SANITIZE})
endif()

if(REDMESA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "REDMESA_FUZZ needs clang (scripts/fuzz configures it)")
  endif()
  # Coverage for libFuzzer in every library; the fuzz programs link its main.
  # clang 14 cannot place the function sanitizer's prologue data beside the
  # coverage sections ("Cannot represent a difference across sections"), so
  # that one check stays off here; address and undefined stay on.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# redmesa_library(NAME DEPS a b c [PRIVATE_DEPS d e])
function(redmesa_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${REDMESA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# redmesa_test(NAME DEPS a b c [TIMEOUT seconds]): every *.cpp of the folder,
# linked with gtest_main. Every test gets a ctest timeout (300 s unless
# given), so a hang fails fast instead of holding CI.
function(redmesa_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${REDMESA_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Escaped semicolons: the property takes a list, the call would split a plain one.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "REDMESA_DATA_DIR=${CMAKE_SOURCE_DIR}/data\\;ALSOFT_DRIVERS=null\\;SDL_AUDIODRIVER=dummy")
endfunction()

# Add a subdirectory only when it exists, so folders can land one at a time.
# A folder that exists but cannot be built, and a folder of sources nobody
# listed, are named rather than passed over in silence.
function(redmesa_optional_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    elseif(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(WARNING "Skipping ${CMAKE_CURRENT_SOURCE_DIR}/${dir}: it has no CMakeLists.txt")
    endif()
  endforeach()
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(unlisted)
  foreach(src ${sources})
    get_filename_component(folder ${src} DIRECTORY)
    if(folder STREQUAL "")
      continue()
    endif()
    set(listed FALSE)
    foreach(dir ${ARGN})
      string(FIND "${folder}/" "${dir}/" at)
      if(at EQUAL 0)
        set(listed TRUE)
      endif()
    endforeach()
    if(NOT listed)
      list(APPEND unlisted ${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES unlisted)
  foreach(folder ${unlisted})
    message(WARNING "Skipping ${CMAKE_CURRENT_SOURCE_DIR}/${folder}: its sources are in no list of folders to build")
  endforeach()
endfunction()

# redmesa_no_false_restrict(FILE...): GCC 12 at -O3 takes `"literal" +
# std::string` for an overlapping memcpy and warns -Wrestrict (a known
# false alarm); with -Werror a Release build stops on code that is fine. The
# warning is switched off for the files where it fires, and only there.
function(redmesa_no_false_restrict)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()
