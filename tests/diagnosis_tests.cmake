# Help when the radio does not answer: the cause of a Communication False
# found by the serial line and the exchange, its texts, the exchange's port
# and activity, and the command line's second line and port details.
add_executable(vkt_diagnosis_tests test_diagnosis.cpp)
target_link_libraries(vkt_diagnosis_tests PRIVATE vkt_radio_link_qt vkt_localisation GTest::gtest vkt_core_main)
gtest_discover_tests(vkt_diagnosis_tests DISCOVERY_MODE PRE_TEST)

vkt_cli_process_test(vkt_cli_diagnosis_tests test_cli_diagnosis.cpp vkt_localisation)

vkt_window_test(vkt_port_window_tests test_port_window.cpp vkt_dialogs)
