# wr745n_add_test_suite(NAME SOURCES file... [LIBRARIES lib...] [TIMEOUT seconds]
#                       [LOADS_MODULE] [SLOW_TESTS gtest-filter])
#
# One GoogleTest executable whose tests each run in a private network
# namespace (the shared test main) and are registered one by one with ctest,
# each with TIMEOUT seconds (default 60). LOADS_MODULE: the suite loads the
# built plug-in through dlopen() from WR745N_MODULE_PATH. SLOW_TESTS: the
# tests that filter matches carry the label "slow", so that a quick run
# leaves them out (ctest -LE slow).
find_package(GTest REQUIRED)
include(GoogleTest)

function(wr745n_add_test_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 suite "LOADS_MODULE" "TIMEOUT;SLOW_TESTS" "SOURCES;LIBRARIES")
  if(NOT suite_TIMEOUT)
    set(suite_TIMEOUT 60)
  endif()
  add_executable(${name} ${suite_SOURCES})
  target_compile_features(${name} PRIVATE cxx_std_20)
  target_link_libraries(${name} PRIVATE wr745n_test_main wr745n_warnings ${suite_LIBRARIES})
  if(suite_LOADS_MODULE)
    target_compile_definitions(${name} PRIVATE WR745N_MODULE_PATH="$<TARGET_FILE:Zolvex_WR745N>")
    target_link_libraries(${name} PRIVATE ZolvexWR745N::ZolvexWR745N)
    add_dependencies(${name} Zolvex_WR745N)
  endif()
  if(suite_SLOW_TESTS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${suite_SLOW_TESTS}"
      PROPERTIES TIMEOUT ${suite_TIMEOUT})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${suite_SLOW_TESTS}"
      PROPERTIES TIMEOUT ${suite_TIMEOUT} LABELS slow)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${suite_TIMEOUT})
  endif()
endfunction()

# wr745n_add_script_test(NAME SCRIPT [TIMEOUT seconds] [ARGS arg...])
#
# A test that runs SCRIPT, a file of the calling folder, with ARGS (generator
# expressions allowed), and is stopped after TIMEOUT seconds (default 60).
function(wr745n_add_script_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 test "" "TIMEOUT" "ARGS")
  if(NOT test_TIMEOUT)
    set(test_TIMEOUT 60)
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${test_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${test_TIMEOUT})
endfunction()
