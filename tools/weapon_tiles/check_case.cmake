# Runs weapon_tiles with the arguments of CASE.args and compares its output with CASE.txt.
file(READ ${CASE}.args arguments)
string(STRIP "${arguments}" arguments)
separate_arguments(arguments UNIX_COMMAND "${arguments}")
execute_process(COMMAND ${TOOL} ${arguments} OUTPUT_VARIABLE output ERROR_VARIABLE errors
                RESULT_VARIABLE status)
file(READ ${CASE}.txt expected)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "weapon_tiles ${arguments} (status ${status}) ${errors}\n"
                      "printed:\n${output}\nexpected:\n${expected}")
endif()
