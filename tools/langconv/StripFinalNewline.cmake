# cmake -DFILE=<path> -P StripFinalNewline.cmake
# Removes line breaks (and carriage returns) after the last character of a table file.
if(NOT DEFINED FILE)
  message(FATAL_ERROR "StripFinalNewline.cmake: pass -DFILE=<table file>")
endif()
file(READ "${FILE}" content)
string(REGEX REPLACE "[\r\n]+$" "" stripped "${content}")
if(NOT stripped STREQUAL content)
  file(WRITE "${FILE}" "${stripped}")
endif()
