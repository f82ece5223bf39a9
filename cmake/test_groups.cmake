# One ctest entry per GoogleTest suite of a test program, instead of one per case: a process per case spent
# most of the suite's time starting processes (each maps and relocates every library the game links).
#
#   twinroll_add_test_groups(<target> [SPLIT_BY <regex>])
#
# After each build of <target>, its cases are listed (--gtest_list_tests) and grouped by suite; each group
# becomes the entry "<target>:<Suite>", which runs "<target> --gtest_filter=<Suite>.*". With SPLIT_BY, a
# value-parameterised suite whose value names all start with a match of <regex> is split by that match:
# with "Level[0-9]+", "test_content:Levels/LevelGatesTest/Level20" runs the suite's cases for Level20Red and
# Level20Blue, so long suites of the same cases over many levels still spread over the cores. Each entry is
# labelled with its program (ctest -L test_content). A failing case is named in the entry's output
# ("[  FAILED  ] Suite.Case"), which --output-on-failure prints.
set(TWINROLL_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/test_groups_list.cmake)

function(twinroll_add_test_groups target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SPLIT_BY" "")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${list_file}"
    COMMAND "${CMAKE_COMMAND}"
            -D "TEST_TARGET=${target}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "TEST_SPLIT_BY=${ARG_SPLIT_BY}"
            -D "TEST_LIST_FILE=${list_file}"
            -P "${TWINROLL_TEST_GROUPS_SCRIPT}"
    VERBATIM)
  # A change to the listing script lists again (the list is written after each link).
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${TWINROLL_TEST_GROUPS_SCRIPT}")
  # ctest reads the list when it exists (the program has been built at least once).
  file(WRITE "${include_file}"
    "if(EXISTS \"${list_file}\")\n"
    "  include(\"${list_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
