# samplegfx: writes the generated graphics sources of the sample data (see main/sample_data.cmake).
add_executable(quarnel_samplegfx ${CMAKE_CURRENT_LIST_DIR}/samplegfx/samplegfx.cpp)
target_include_directories(quarnel_samplegfx PRIVATE ${PROJECT_SOURCE_DIR})
