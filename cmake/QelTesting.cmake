# qel_add_test_suite(<name> [GUI] SOURCES ... LIBS ...)
# One GoogleTest executable per library. GUI suites get a QApplication and
# run on the offscreen platform; the others a QCoreApplication.
include(GoogleTest)

function(qel_add_test_suite name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GuiTestMain.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/CoreTestMain.cpp)
  endif()
  target_link_libraries(${name} PRIVATE qel_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
               TIMEOUT 600)
endfunction()
