# The GL 2D compositor's sprite quads beside direct immediate-mode GL, on Mesa's llvmpipe, through
# the engine's own display and GL loader.
add_executable(compositor_bench ${CMAKE_CURRENT_LIST_DIR}/compositor_bench.cpp)
target_link_libraries(compositor_bench PRIVATE quarnel_renderapi benchmark::benchmark)
