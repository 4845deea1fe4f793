# Unit tests of the Windows platform's pure logic: the text conversions and the window procedure's
# input table. Windows only; they run like the other unit tests (under Wine when cross-built).
# include() this file to get the list; the executable links brightloom_win32 and GoogleTest.
set(BRIGHTLOOM_WIN32_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/win32_text_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_message_tests.cpp)
