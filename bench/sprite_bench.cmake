# The sprite benchmark needs the graphics library only.
add_executable(sprite_bench ${CMAKE_CURRENT_SOURCE_DIR}/sprite_bench.cpp)
target_link_libraries(sprite_bench PRIVATE quarnel_graphics benchmark::benchmark)
