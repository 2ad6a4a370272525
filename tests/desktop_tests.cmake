# The desktop conventions of the main window: recent files, the window's
# size and place, a first start that shows every channel column. The
# offscreen platform gets two screens: a wide one and a small one beside it.
add_executable(vkt_desktop_tests test_desktop.cpp)
target_link_libraries(vkt_desktop_tests PRIVATE vkt_app Qt6::Test GTest::gtest vkt_offscreen_main)
gtest_discover_tests(vkt_desktop_tests DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/desktop_screens.json")
