# samplemovie: writes the sample movies listed in data/sample/avi (see main/sample_data.cmake),
# with the tests' movie writer, the game's ADPCM encoder and its built-in font.
add_executable(quarnel_samplemovie ${CMAKE_CURRENT_LIST_DIR}/samplemovie/samplemovie.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/smjpeg_writer.cpp ${PROJECT_SOURCE_DIR}/main/sound/adpcm.cpp)
target_include_directories(quarnel_samplemovie PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(quarnel_samplemovie PRIVATE quarnel_gr2d JPEG::JPEG)
