# The blit benchmark needs only the 2D library, not the whole engine.
add_executable(blit_bench ${CMAKE_CURRENT_SOURCE_DIR}/blit_bench.cpp)
target_link_libraries(blit_bench PRIVATE quarnel_gr2d benchmark::benchmark)
