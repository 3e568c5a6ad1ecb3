# idle_library(NAME SOURCES ... DEPS ...): a static library whose headers are
# included from the repository root ("engine/core/Node.h").
function(idle_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# idle_test(NAME SOURCES ... DEPS ...): a GoogleTest executable, cases discovered by ctest.
function(idle_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE IDLE_ASSETS_DIR="${IDLE_ASSETS_OUT}"
                                             IDLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             IDLE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(TARGET idle_assets)
    add_dependencies(${name} idle_assets)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# idle_bench(NAME SOURCES ... DEPS ...): a Google Benchmark executable (not run by ctest).
function(idle_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE IDLE_ASSETS_DIR="${IDLE_ASSETS_OUT}")
  if(TARGET idle_assets)
    add_dependencies(${name} idle_assets)
  endif()
endfunction()
