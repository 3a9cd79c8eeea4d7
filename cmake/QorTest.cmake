# Registers a GoogleTest program with CTest, one CTest test per case, so that cases run in
# parallel and a failure names its case. The cases are listed when CTest starts (PRE_TEST):
# the PostgreSQL cases exist only when QOR_TEST_PG is set at that moment.
#
#   qor_add_test(NAME test_ui
#                SOURCES GuardTest.cpp GridTest.cpp
#                LIBS qor_ui
#                LABELS ui)
#
# RESOURCE_LOCK names something the cases share outside their own process (a file beside the
# program, say): CTest then never runs two of them at once.
#
# Every program links the shared fixtures (tests/support: TestDb, the database helpers and a
# main() with an offscreen QApplication unless the program has its own) and runs on the
# offscreen platform.
include_guard(GLOBAL)
include(GoogleTest)
include(QorPch)

function(qor_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;RESOURCE_LOCK" "SOURCES;LIBS;LABELS")
  if(NOT arg_NAME OR NOT arg_SOURCES OR NOT arg_LABELS)
    message(FATAL_ERROR "qor_add_test needs NAME, SOURCES and LABELS")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qor_add_test: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(lock)
  if(arg_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK "${arg_RESOURCE_LOCK}")
  endif()
  add_executable(${arg_NAME} ${arg_SOURCES})
  target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBS} qor_test_support Qt6::Test GTest::gtest)
  qor_precompile(${arg_NAME} tests)
  # CTest keeps the list until the program is rebuilt; list again when QOR_TEST_PG was set or
  # unset since, so that the PostgreSQL cases neither vanish nor linger.
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}[1]_tests.cmake")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_listed_with_pg.txt")
  set(check "${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_pg_check.cmake")
  file(WRITE "${check}" "
set(now \"\$ENV{QOR_TEST_PG}\")
set(before \"-\")
if(EXISTS \"${stamp}\")
  file(READ \"${stamp}\" before)
endif()
if(NOT before STREQUAL now)
  file(REMOVE \"${listed}\")
  file(WRITE \"${stamp}\" \"\${now}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${check}")
  gtest_discover_tests(${arg_NAME}
    TEST_PREFIX "${arg_NAME}:"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS "${arg_LABELS}" ${lock})
endfunction()
