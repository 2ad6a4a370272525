# Two configurations compared control by control: the record bytes each
# control shows, the comparison and vkt410-cli diff, in-process.
add_executable(vkt_compare_tests test_record_compare.cpp)
target_link_libraries(vkt_compare_tests PRIVATE vkt_cli_lib vkt_localisation vkt_data Qt6::Core
                      GTest::gtest GTest::gtest_main)
gtest_discover_tests(vkt_compare_tests DISCOVERY_MODE PRE_TEST)

# File -> Compare with file in the window.
vkt_window_test(vkt_compare_window_tests test_compare_window.cpp vkt_app)
