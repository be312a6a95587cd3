# weapon_tiles CLASSTYPE X Y WIDTH HEIGHT [options]: a weapon class's attack tiles and area on a
# grid, as text.
add_executable(weapon_tiles ${CMAKE_CURRENT_LIST_DIR}/weapon_tiles/weapon_tiles.cpp)
target_link_libraries(weapon_tiles PRIVATE quarnel_game)

if(QUARNEL_TESTS)
  set(weapon_tiles_cases ${PROJECT_SOURCE_DIR}/tests/tools/weapon_tiles)
  set(weapon_tiles_check ${CMAKE_CURRENT_LIST_DIR}/weapon_tiles/check_case.cmake)
  foreach(case IN ITEMS pistol_blocked shotgun garcia_long_edge incubus cripple squeaker_masks
                        satellite time_bomb messiah)
    add_test(NAME WeaponTiles.${case}
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:weapon_tiles>
                     -DCASE=${weapon_tiles_cases}/${case} -P ${weapon_tiles_check})
    set_tests_properties(WeaponTiles.${case} PROPERTIES LABELS weapons)
  endforeach()
  add_test(NAME WeaponTiles.BadArgumentsExitWithTwo COMMAND weapon_tiles 1 3 3 200 7)
  set_tests_properties(WeaponTiles.BadArgumentsExitWithTwo PROPERTIES LABELS weapons WILL_FAIL TRUE)
endif()
