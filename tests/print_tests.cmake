# The printed channel list: vkt410-cli print as a separate process, its PDF
# read back with poppler-utils (pdftotext, pdffonts, pdfinfo).
add_executable(vkt_print_cli_tests test_print_cli.cpp)
target_link_libraries(vkt_print_cli_tests PRIVATE vkt_printing GTest::gtest GTest::gtest_main)
target_compile_definitions(vkt_print_cli_tests PRIVATE VKT_CLI_PATH="$<TARGET_FILE:vkt410-cli>")
add_dependencies(vkt_print_cli_tests vkt410-cli)
gtest_discover_tests(vkt_print_cli_tests DISCOVERY_MODE PRE_TEST)

# File -> Print channel list in the window: the preview over the project.
vkt_window_test(vkt_print_window_tests test_print.cpp vkt_app)
