# Runs both benchmark programs one after the other and prints their figures as one table, even if one failed.
file(MAKE_DIRECTORY ${RESULTS})
file(REMOVE ${RESULTS}/screen.tsv ${RESULTS}/events.tsv)
set(_extra "")
if(FLAGS)
  set(_extra ${FLAGS})
endif()

string(TIMESTAMP _start "%s")
execute_process(COMMAND ${SCREEN_BENCH} --game ${GAME} --out ${RESULTS}/screen.tsv ${_extra}
                RESULT_VARIABLE _screen)
execute_process(COMMAND ${EVENT_BENCH} --out ${RESULTS}/events.tsv ${_extra}
                RESULT_VARIABLE _events)
execute_process(COMMAND ${TABLE} ${RESULTS}/screen.tsv ${RESULTS}/events.tsv RESULT_VARIABLE _table)
string(TIMESTAMP _end "%s")
math(EXPR _seconds "${_end} - ${_start}")
message("bench: ${_seconds} s in all; tables in ${RESULTS}")

if(NOT _screen EQUAL 0 OR NOT _events EQUAL 0 OR NOT _table EQUAL 0)
  message(FATAL_ERROR "bench: a benchmark program failed (screen: ${_screen}, events: ${_events}, table: ${_table})")
endif()
