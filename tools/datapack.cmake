# datapack: the data-file builder as a command, used to make the sample data.
add_executable(quarnel_datapack ${CMAKE_CURRENT_LIST_DIR}/datapack/datapack.cpp)
target_link_libraries(quarnel_datapack PRIVATE quarnel_other quarnel_core)
