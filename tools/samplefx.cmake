# samplefx: writes the sample fire's frames (see main/sample_data.cmake).
add_executable(quarnel_samplefx ${CMAKE_CURRENT_LIST_DIR}/samplefx/samplefx.cpp)
target_include_directories(quarnel_samplefx PRIVATE ${PROJECT_SOURCE_DIR})
