# Read, write, write with verify, dry run and the backup of a read, timed
# against the simulated radio at 9600 baud.
add_executable(vkt410-bench-safety ${CMAKE_CURRENT_SOURCE_DIR}/bench_safety.cpp)
target_link_libraries(vkt410-bench-safety PRIVATE vkt_radio_link_qt vkt_localisation)
