# Warnings are errors for our own targets; call maho_target(<name>) on each.
function(maho_target name)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 at -O3 reports overlapping copies inside std::string that cannot happen (a known false
  # positive of its -Wrestrict); it stays a warning so that it never fails a build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-error=restrict)
  endif()
endfunction()

# maho_library(<name> <folder> [DEPS ...]): a static library from every .cpp of a folder.
# Globbing with CONFIGURE_DEPENDS lets a new file join its library without editing lists.
function(maho_library name folder)
  cmake_parse_arguments(ML "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ML_DEPS} PRIVATE ${ML_PRIVATE_DEPS})
  maho_target(${name})
endfunction()

# maho_test(<name> <folder> [DEPS ...]): a GoogleTest program from every .cpp of a tests folder.
function(maho_test name folder)
  cmake_parse_arguments(MT "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${MT_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  maho_target(${name})
  # Under the sanitizers the software renderer keeps to four worker threads (instead of one per
  # core): LeakSanitizer stops every thread for its check at exit, and with dozens of them its
  # tracer has crashed on many-core machines (a signal 11 in the tracer, not a leak). Four are
  # plenty for headless frames of 640 x 1024.
  # (Each property takes one value here: the discovery's property list cannot hold a list.)
  set(threads "")
  if(MAHO_SANITIZE)
    set(threads ENVIRONMENT_MODIFICATION "LP_NUM_THREADS=set:4")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "MAHO_QUIET=1" ${threads})
endfunction()
