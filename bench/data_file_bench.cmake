# Data-file lookups beside a hash map of the same names.
add_executable(data_file_bench ${CMAKE_CURRENT_LIST_DIR}/data_file_bench.cpp)
target_link_libraries(data_file_bench PRIVATE quarnel_other benchmark::benchmark)
