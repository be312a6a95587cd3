# The sample data folder the README's run command starts the game on: build/<dir>/sample-data,
# made from data/sample with the data-file builder. settings.ini is copied only when its source
# changes, so the game's own rewrites survive a rebuild.
set(sample_source ${PROJECT_SOURCE_DIR}/data/sample)
set(sample_output ${CMAKE_BINARY_DIR}/sample-data)
file(GLOB_RECURSE sample_files CONFIGURE_DEPENDS ${sample_source}/*)
set(sample_common ${sample_output}/dat/common)
set(sample_packs lang voice sounds other)
set(sample_pack_names lang.dat voice.dat sound.dat other.dat)
set(pack_commands)
foreach(source name IN ZIP_LISTS sample_packs sample_pack_names)
  list(APPEND pack_commands COMMAND $<TARGET_FILE:quarnel_datapack> ${sample_common}/${name}
       ${sample_source}/dat/common/${source})
endforeach()
add_custom_command(OUTPUT ${sample_output}/.built
  COMMAND ${CMAKE_COMMAND} -E make_directory ${sample_common}
  COMMAND ${CMAKE_COMMAND} -E copy ${sample_source}/adjust.dat ${sample_source}/settings.ini
          ${sample_output}/
  ${pack_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${sample_output}/.built
  DEPENDS ${sample_files} quarnel_datapack
  COMMENT "Building the sample data")
add_custom_target(sample_data ALL DEPENDS ${sample_output}/.built)
