# The background engine's frame costs on both paths (the GL path on Mesa's llvmpipe).
add_executable(background_bench ${CMAKE_CURRENT_LIST_DIR}/background_bench.cpp)
target_link_libraries(background_bench PRIVATE quarnel_graphics benchmark::benchmark)
