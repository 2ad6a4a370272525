# Backups of radio reads and the image-to-record map a verify names
# controls by.
add_executable(vkt_backup_tests test_backups.cpp)
target_link_libraries(vkt_backup_tests PRIVATE vkt_data GTest::gtest GTest::gtest_main)
gtest_discover_tests(vkt_backup_tests DISCOVERY_MODE PRE_TEST)
