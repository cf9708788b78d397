# Runs lupdate on the sources into the translation file TS and fails on any line it prints: each
# names a text it could not place (a class it did not understand), which the translation then lacks.
#   cmake -DLUPDATE=PROGRAM -DTS=FILE -DSOURCES=DIR,DIR... -P lupdate.cmake
string(REPLACE "," ";" SOURCES "${SOURCES}")
execute_process(
  COMMAND ${LUPDATE} -silent -pluralonly -locations none -no-obsolete -target-language en_US ${SOURCES} -ts ${TS}
  OUTPUT_VARIABLE said
  ERROR_VARIABLE said
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "lupdate (exit ${result}):\n${said}")
endif()
