# The triangle batch's GL path beside immediate-mode GL on llvmpipe, through the engine's render
# system and GL loader.
add_executable(batch_bench ${CMAKE_CURRENT_LIST_DIR}/batch_bench.cpp)
target_link_libraries(batch_bench PRIVATE quarnel_renderapi)
