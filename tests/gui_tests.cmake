# The window program on Qt's offscreen platform.
vkt_window_test(vkt_gui_tests test_main_window.cpp vkt_app)

vkt_window_test(vkt_channel_page_tests test_channel_page.cpp vkt_app)

# The window and the command line store the same bytes; nothing is stored
# that the user did not change.
vkt_window_test(vkt_one_store_path_tests test_one_store_path.cpp vkt_app)

# Undo and redo of the project's steps in the window.
vkt_window_test(vkt_undo_tests test_undo.cpp vkt_app)

# Access without sight: accessible names and the cell the keyboard reaches.
vkt_window_test(vkt_accessibility_tests test_accessibility.cpp vkt_app)

# File -> Backups, and a write broken off part-way told in the window.
vkt_window_test(vkt_backups_window_tests test_backups_window.cpp vkt_app)

# The write window's checks: the list before the write and the verify.
vkt_window_test(vkt_write_checks_tests test_write_checks.cpp vkt_app)

# Edit -> Write to several radios, each with its own row of a units file.
vkt_window_test(vkt_write_several_tests test_write_several.cpp vkt_app)
