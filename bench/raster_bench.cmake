# The software rasteriser beside Mesa's OpenGL (llvmpipe and softpipe), which it reaches through
# SDL and the engine's own GL loader.
add_executable(raster_bench ${CMAKE_CURRENT_LIST_DIR}/raster_bench.cpp)
target_link_libraries(raster_bench PRIVATE quarnel_renderapi SDL2::SDL2)
