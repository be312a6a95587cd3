# Stream reads beside stdio; needs only the kernel.
add_executable(stream_read ${CMAKE_CURRENT_SOURCE_DIR}/stream_read.cpp)
target_link_libraries(stream_read PRIVATE quarnel_core benchmark::benchmark)
