# The model benchmark needs the graphics library only.
add_executable(model_bench ${CMAKE_CURRENT_SOURCE_DIR}/model_bench.cpp)
target_link_libraries(model_bench PRIVATE quarnel_graphics benchmark::benchmark)
