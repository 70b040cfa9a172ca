# Installs the build into a fresh PREFIX and checks that the desktop finds everything there.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(_expected
  ${DATADIR}/applications/${APP_ID}.desktop
  ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
  ${DATADIR}/icons/hicolor/16x16/apps/${APP_ID}.png
  ${DATADIR}/icons/hicolor/32x32/apps/${APP_ID}.png
  ${DATADIR}/icons/hicolor/48x48/apps/${APP_ID}.png)
if(EXPECT_BINARY)
  list(APPEND _expected ${BINDIR}/zarvelle)
endif()

set(_missing)
foreach(_f ${_expected})
  if(NOT EXISTS ${PREFIX}/${_f})
    list(APPEND _missing ${_f})
  endif()
endforeach()
if(_missing)
  list(JOIN _missing "\n  " _text)
  message(FATAL_ERROR "Missing from the installed tree:\n  ${_text}")
endif()
if(EXPECT_BINARY)
  execute_process(COMMAND test -x ${PREFIX}/${BINDIR}/zarvelle RESULT_VARIABLE notexec)
  if(NOT notexec EQUAL 0)
    message(FATAL_ERROR "${BINDIR}/zarvelle is not executable")
  endif()
endif()
