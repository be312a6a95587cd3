# samplesound: writes the sample sounds, music and voices (see main/sample_data.cmake).
add_executable(quarnel_samplesound ${CMAKE_CURRENT_LIST_DIR}/samplesound/samplesound.cpp)
target_include_directories(quarnel_samplesound PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(quarnel_samplesound PRIVATE PkgConfig::VORBISENC)
