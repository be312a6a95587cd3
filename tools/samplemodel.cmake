# samplemodel: writes the sample model, its animation and texture (see main/sample_data.cmake).
add_executable(quarnel_samplemodel ${CMAKE_CURRENT_LIST_DIR}/samplemodel/samplemodel.cpp)
target_include_directories(quarnel_samplemodel PRIVATE ${PROJECT_SOURCE_DIR})
