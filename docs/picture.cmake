# Renders the README picture's frames into SHEET: the times come from
# CAPTURE --list-moments ("pictured" lines), OUT holds the frames.
execute_process(COMMAND ${CAPTURE} --list-moments OUTPUT_VARIABLE listing RESULT_VARIABLE status
                TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CAPTURE} --list-moments: ${status}")
endif()
string(REGEX MATCHALL "pictured [^ \n]+ [0-9.]+" lines "${listing}")
set(times)
foreach(line ${lines})
  string(REGEX REPLACE ".* " "" seconds "${line}")
  list(APPEND times ${seconds})
endforeach()
if(NOT times)
  message(FATAL_ERROR "${CAPTURE} --list-moments names no pictured moment")
endif()
string(REPLACE ";" "," times "${times}")
execute_process(COMMAND ${CAPTURE} --at ${times} --out ${OUT} --sheet ${SHEET} RESULT_VARIABLE status
                TIMEOUT 900)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CAPTURE} failed: ${status}")
endif()
