# A frame of effects (explosions, full trails, particles) on the software path beside GL on
# llvmpipe; the effects' textures are made with the test fixture writers, so it is built with the
# tests.
if(TARGET quarnel_test_support)
  add_executable(effects_bench ${CMAKE_CURRENT_LIST_DIR}/effects_bench.cpp)
  target_link_libraries(effects_bench PRIVATE quarnel_game quarnel_test_support)
endif()
