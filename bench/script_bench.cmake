# The script interpreter beside Lua 5.4 (liblua5.4-dev); skipped where Lua is not installed.
pkg_check_modules(LUA54 IMPORTED_TARGET lua5.4)
if(LUA54_FOUND)
  add_executable(script_bench ${CMAKE_CURRENT_LIST_DIR}/script_bench.cpp)
  target_link_libraries(script_bench PRIVATE quarnel_script benchmark::benchmark PkgConfig::LUA54)
endif()
