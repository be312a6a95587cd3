# Loading a save beside reading its files; the world comes from the save tests' builder.
if(TARGET quarnel_test_support)
  add_executable(save_load_bench ${CMAKE_CURRENT_LIST_DIR}/save_load_bench.cpp)
  target_link_libraries(save_load_bench PRIVATE quarnel_test_support quarnel_game
                        benchmark::benchmark)
endif()
