# One level frame of lit, skinned, shadowed models on the software path beside GL on llvmpipe;
# the scene's data are made with the test fixture writers, so it is built with the tests.
if(TARGET quarnel_test_support)
  add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
  target_link_libraries(frame_bench PRIVATE quarnel_graphics quarnel_test_support)
endif()
