# The 3D pipeline on the software path beside Mesa's fixed-function GL (llvmpipe in this
# process), which it reaches through SDL and the engine's own GL loader.
add_executable(mesh_bench ${CMAKE_CURRENT_LIST_DIR}/mesh_bench.cpp)
target_link_libraries(mesh_bench PRIVATE quarnel_renderapi SDL2::SDL2)
