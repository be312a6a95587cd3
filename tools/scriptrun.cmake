# scriptrun FILE FUNCTION: a script author's check of a script file.
add_executable(scriptrun ${CMAKE_CURRENT_LIST_DIR}/scriptrun/scriptrun.cpp)
target_link_libraries(scriptrun PRIVATE quarnel_script)
