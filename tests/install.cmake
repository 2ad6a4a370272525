# The installed program: vkt410-cli's listings of its verbs and options
# (what the shell completion and the manual page are made from), then,
# where the install rules are part of the build, the layout of
# `cmake --install`, the desktop files checked by their validators, the
# installed programs run outside the build tree, the shell completion and
# the Debian package.
add_executable(vkt_cli_help_tests test_cli_help.cpp)
target_link_libraries(vkt_cli_help_tests PRIVATE vkt_cli_lib GTest::gtest GTest::gtest_main)
gtest_discover_tests(vkt_cli_help_tests DISCOVERY_MODE PRE_TEST)

if(VKT_PACKAGING AND UNIX)
  set(install_check bash ${CMAKE_CURRENT_SOURCE_DIR}/install_checks.sh)
  set(install_prefix ${CMAKE_CURRENT_BINARY_DIR}/install-check)
  set(install_args ${CMAKE_BINARY_DIR} ${install_prefix} ${VKT_APP_ID} ${PROJECT_VERSION})

  # One install into a folder of the build, shared by the checks of it.
  add_test(NAME install.prefix COMMAND ${install_check} install ${install_args})
  add_test(NAME install.prefix_cleanup COMMAND ${CMAKE_COMMAND} -E rm -rf ${install_prefix})
  set_tests_properties(install.prefix PROPERTIES FIXTURES_SETUP vkt_install)
  set_tests_properties(install.prefix_cleanup PROPERTIES FIXTURES_CLEANUP vkt_install)
  foreach(check layout validators programs completion)
    add_test(NAME install.${check} COMMAND ${install_check} ${check} ${install_args})
    set_tests_properties(install.${check} PROPERTIES FIXTURES_REQUIRED vkt_install LABELS install)
  endforeach()

  # cpack into a scratch folder (the build folder stays as it was).
  add_test(NAME install.debian_package COMMAND ${install_check} deb ${install_args})
  set_tests_properties(install.debian_package PROPERTIES LABELS "install;package" TIMEOUT 240)
endif()
