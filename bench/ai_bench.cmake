# The combat AI's planning beside the literal exhaustive search; its fighters come from the
# tests' script builders.
if(TARGET quarnel_test_support)
  add_executable(ai_bench ${CMAKE_CURRENT_LIST_DIR}/ai_bench.cpp)
  target_link_libraries(ai_bench PRIVATE quarnel_test_support quarnel_game benchmark::benchmark)
endif()
