# scriptrun FILE FUNCTION: a script author's check of a script file.
add_executable(scriptrun ${CMAKE_CURRENT_LIST_DIR}/scriptrun/scriptrun.cpp)
target_link_libraries(scriptrun PRIVATE quarnel_script)

if(QUARNEL_TESTS)
  set(scriptrun_cases ${PROJECT_SOURCE_DIR}/tests/tools/scriptrun)
  add_test(NAME ScriptRun.PrintsTheReturnedValue
           COMMAND scriptrun ${scriptrun_cases}/answer.s Answer)
  set_tests_properties(ScriptRun.PrintsTheReturnedValue PROPERTIES LABELS script
                       PASS_REGULAR_EXPRESSION "^int 42\n$")
  add_test(NAME ScriptRun.ReportsSyntaxErrorsWithFileAndLine
           COMMAND scriptrun ${scriptrun_cases}/broken.s Broken)
  set_tests_properties(ScriptRun.ReportsSyntaxErrorsWithFileAndLine PROPERTIES LABELS script
                       PASS_REGULAR_EXPRESSION "broken\\.s\\(1\\): parse error")
  add_test(NAME ScriptRun.IncludeFoldersAreRelativeToTheCaller
           COMMAND scriptrun -I scriptrun/lib scriptrun/uses_lib.s Answer
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/tools)
  set_tests_properties(ScriptRun.IncludeFoldersAreRelativeToTheCaller PROPERTIES LABELS script
                       PASS_REGULAR_EXPRESSION "^int 42\n$")
  add_test(NAME ScriptRun.MissingFileExitsWithOne COMMAND scriptrun nothere.s F)
  set_tests_properties(ScriptRun.MissingFileExitsWithOne PROPERTIES LABELS script WILL_FAIL TRUE)

  # Endless recursion and a 200,000-term sum end in a report and status 1, not a crash.
  set(scriptrun_check ${CMAKE_CURRENT_LIST_DIR}/scriptrun/check_case.cmake)
  add_test(NAME ScriptRun.EndlessRecursionIsReported
           COMMAND ${CMAKE_COMMAND} -DSCRIPTRUN=$<TARGET_FILE:scriptrun>
                   -DSCRIPT=${scriptrun_cases}/endless.s -DFUNCTION=Endless -DSTATUS=1
                   "-DOUTPUT=^none\n$$"
                   "-DREPORT=^endless\\.s\\(1\\): Script calls nested deeper than [0-9]+\\.\n$$"
                   -P ${scriptrun_check})
  add_test(NAME ScriptRun.AVeryLongSumIsReported
           COMMAND ${CMAKE_COMMAND} -DSCRIPTRUN=$<TARGET_FILE:scriptrun>
                   -DSCRIPT=${CMAKE_CURRENT_BINARY_DIR}/scriptrun_sum.s -DFUNCTION=Sum
                   -DSUM_TERMS=200000 -DSTATUS=1 "-DOUTPUT=^none\n$$"
                   "-DREPORT=^scriptrun_sum\\.s\\([0-9]+\\): Script nesting deeper than [0-9]+ in 'Sum'\\.\n$$"
                   -P ${scriptrun_check})
  set_tests_properties(ScriptRun.EndlessRecursionIsReported ScriptRun.AVeryLongSumIsReported
                       PROPERTIES LABELS script)
endif()
