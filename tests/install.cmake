# The installed program: vkt410-cli's listings of its verbs and options
# (what the shell completion and the manual page are made from), then,
# where the install rules are part of the build, the layout of
# `cmake --install`, the desktop files checked by their validators, the
# installed programs run outside the build tree, the shell completion and
# the Debian package.
add_executable(vkt_cli_help_tests test_cli_help.cpp)
target_link_libraries(vkt_cli_help_tests PRIVATE vkt_cli_lib GTest::gtest GTest::gtest_main)
gtest_discover_tests(vkt_cli_help_tests DISCOVERY_MODE PRE_TEST)

