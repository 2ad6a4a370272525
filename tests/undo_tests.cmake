# Random sequences of project steps with undo and redo (the data and
# localisation layers, no widgets; the same runs as fuzz/fuzz_undo.cpp).
add_executable(vkt_undo_sequence_tests test_undo_sequences.cpp)
target_link_libraries(vkt_undo_sequence_tests PRIVATE vkt_localisation GTest::gtest vkt_core_main)
gtest_discover_tests(vkt_undo_sequence_tests DISCOVERY_MODE PRE_TEST)
