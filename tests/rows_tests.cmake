# Row operations of the channel table: on the record (insert, delete,
# move, sort, each undone byte for byte), then in the window (the context
# menu of every grid, Find, the row keys) on Qt's offscreen platform.
add_executable(vkt_channel_rows_edit_tests test_channel_rows_edit.cpp)
target_link_libraries(vkt_channel_rows_edit_tests PRIVATE vkt_data GTest::gtest GTest::gtest_main)
gtest_discover_tests(vkt_channel_rows_edit_tests DISCOVERY_MODE PRE_TEST)

vkt_window_test(vkt_row_ops_window_tests test_row_ops_window.cpp vkt_app)
