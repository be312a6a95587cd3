# The sprite benchmark needs the graphics library only. The peers' plain loops are built at -O3,
# where the compiler vectorises them (at -O2 the select loop stays scalar, an unfair peer).
add_executable(sprite_bench ${CMAKE_CURRENT_SOURCE_DIR}/sprite_bench.cpp)
target_link_libraries(sprite_bench PRIVATE quarnel_graphics benchmark::benchmark)
target_compile_options(sprite_bench PRIVATE -O3)
