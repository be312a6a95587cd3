# Runs scriptrun on one case and checks its exit status, what it printed and what it reported:
#   cmake -DSCRIPTRUN=path -DSCRIPT=file -DFUNCTION=name -DSTATUS=n -DOUTPUT=regex -DREPORT=regex
#         [-DSUM_TERMS=n] -P check_case.cmake
# With SUM_TERMS the script is written first: a function Sum returning 1+1+...+1 of that many
# terms, 100 terms a line (the loader cuts lines at 255 characters).
if(DEFINED SUM_TERMS)
  math(EXPR more "${SUM_TERMS} - 1")
  math(EXPR lines "${more} / 100")
  math(EXPR rest "${more} - ${lines} * 100")
  string(REPEAT "+1" 100 line)
  string(REPEAT "${line}\n" ${lines} body)
  string(REPEAT "+1" ${rest} tail)
  file(WRITE "${SCRIPT}" "function Sum() { return 1\n${body}${tail}; };\n")
endif()
execute_process(COMMAND "${SCRIPTRUN}" "${SCRIPT}" "${FUNCTION}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE report TIMEOUT 120)
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "scriptrun ended with ${status}, not ${STATUS}\n${output}${report}")
endif()
if(NOT output MATCHES "${OUTPUT}")
  message(FATAL_ERROR "scriptrun printed\n${output}\nnot matching ${OUTPUT}")
endif()
if(NOT report MATCHES "${REPORT}")
  message(FATAL_ERROR "scriptrun reported\n${report}\nnot matching ${REPORT}")
endif()
