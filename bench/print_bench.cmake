# The printed channel list: document and PDF of 240 channels.
add_executable(vkt410-bench-print ${CMAKE_CURRENT_SOURCE_DIR}/bench_print.cpp)
target_link_libraries(vkt410-bench-print PRIVATE vkt_printing)
