# Help when the radio does not answer: the cause of a Communication False
# found by the serial line and the exchange, its texts, the exchange's port
# and activity, and the command line's second line and port details.
add_executable(vkt_diagnosis_tests test_diagnosis.cpp)
target_link_libraries(vkt_diagnosis_tests PRIVATE vkt_radio_link_qt vkt_localisation GTest::gtest vkt_core_main)
gtest_discover_tests(vkt_diagnosis_tests DISCOVERY_MODE PRE_TEST)

add_executable(vkt_cli_diagnosis_tests test_cli_diagnosis.cpp)
target_link_libraries(vkt_cli_diagnosis_tests PRIVATE vkt_localisation GTest::gtest GTest::gtest_main)
target_compile_definitions(vkt_cli_diagnosis_tests PRIVATE VKT_CLI_PATH="$<TARGET_FILE:vkt410-cli>")
add_dependencies(vkt_cli_diagnosis_tests vkt410-cli)
gtest_discover_tests(vkt_cli_diagnosis_tests DISCOVERY_MODE PRE_TEST)

vkt_window_test(vkt_port_window_tests test_port_window.cpp vkt_dialogs)
