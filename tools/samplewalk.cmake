# samplewalk: writes the sample location's two walk maps (see main/sample_data.cmake).
add_executable(quarnel_samplewalk ${CMAKE_CURRENT_LIST_DIR}/samplewalk/samplewalk.cpp)
target_include_directories(quarnel_samplewalk PRIVATE ${PROJECT_SOURCE_DIR})
