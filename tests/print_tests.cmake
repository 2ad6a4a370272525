# The printed channel list: vkt410-cli print as a separate process, its PDF
# read back with poppler-utils (pdftotext, pdffonts, pdfinfo).
vkt_cli_process_test(vkt_print_cli_tests test_print_cli.cpp vkt_printing)

# File -> Print channel list in the window: the preview over the project.
vkt_window_test(vkt_print_window_tests test_print.cpp vkt_app)
