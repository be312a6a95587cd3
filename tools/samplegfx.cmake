# samplegfx: writes the generated graphics sources of the sample data (see main/sample_data.cmake).
add_executable(quarnel_samplegfx ${CMAKE_CURRENT_LIST_DIR}/samplegfx/samplegfx.cpp)
