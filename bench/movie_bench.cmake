# The movie decoder beside the JPEG library alone; the movie is built with the tests' writer.
add_executable(movie_bench ${CMAKE_CURRENT_SOURCE_DIR}/movie_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/smjpeg_writer.cpp)
target_link_libraries(movie_bench PRIVATE quarnel_game JPEG::JPEG)
