# The guarded heap beside malloc/free; needs only the kernel.
add_executable(sterta_bench ${CMAKE_CURRENT_SOURCE_DIR}/sterta_bench.cpp)
target_link_libraries(sterta_bench PRIVATE quarnel_core benchmark::benchmark)
