# qel_add_test_suite(<name> [GUI] [LONG] SOURCES ... LIBS ...)
# One GoogleTest executable per library. GUI suites get a QApplication and
# run on the offscreen platform; the others a QCoreApplication.
#
# CTest runs each executable whole, in one process and in a shuffled order,
# so that a test that leaves state behind for the next one fails here and
# not only in the running program. Its output lists the failures only and
# the seed that repeats the order (tests/support/TestMain.h). To run one
# test: <binary> --gtest_filter=Suite.Name.
#
# LONG marks a suite that takes minutes: CTest starts it before the short
# ones, so that the run does not end waiting on one late-started suite (a
# fresh build has no timings of an earlier run to order by).
function(qel_add_test_suite name)
  cmake_parse_arguments(ARG "GUI;LONG" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GuiTestMain.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/CoreTestMain.cpp)
  endif()
  target_link_libraries(${name} PRIVATE qel_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 1500)
  qel_set_test_cost(${name} "${ARG_LONG}")
endfunction()

function(qel_set_test_cost name long)
  if(long)
    set_tests_properties(${name} PROPERTIES COST 100)
  endif()
endfunction()

# qel_add_x11_test_suite(<name> [LONG] SOURCES ... LIBS ...)
# A GoogleTest executable that runs whole, shuffled, on a virtual X server of
# its own with a window manager (scripts/with-x11.sh): for what the offscreen
# platform cannot show (stacking, focus, frames, the clipboard) and for tests
# that drive the program with real X events (tests/support/X11Session.h).
function(qel_add_x11_test_suite name)
  cmake_parse_arguments(ARG "LONG" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/GuiTestMain.cpp)
  target_link_libraries(${name} PRIVATE qel_test_support qel_test_support_x11 ${ARG_LIBS}
                        Qt6::Widgets GTest::gtest GTest::gmock)
  add_test(NAME ${name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/with-x11.sh $<TARGET_FILE:${name}> --gtest_shuffle)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 1500)
  qel_set_test_cost(${name} "${ARG_LONG}")
endfunction()
