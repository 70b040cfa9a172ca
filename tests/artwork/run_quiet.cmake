# Runs COMMAND and fails unless it exits 0 and everything it prints matches the regex ALLOW.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "${ALLOW}")
  list(GET COMMAND 0 _name)
  message(FATAL_ERROR "${_name} exited with ${rc} and said:\n${out}")
endif()
