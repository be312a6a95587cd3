# samplegfx: writes the generated graphics sources of the sample data (see main/sample_data.cmake);
# its letters are the program's built-in font.
add_executable(quarnel_samplegfx ${CMAKE_CURRENT_LIST_DIR}/samplegfx/samplegfx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/samplegfx/interface_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/samplegfx/combat_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/samplegfx/demo_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/samplegfx/panel_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/samplegfx/game_box_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/samplegfx/adventure_art.cpp)
target_include_directories(quarnel_samplegfx PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(quarnel_samplegfx PRIVATE quarnel_gr2d JPEG::JPEG)
