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
endif()
