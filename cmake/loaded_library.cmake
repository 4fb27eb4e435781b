# VgaviewLoadedLibrary(SOURCE NAME DEFINITION): the shared library NAME
# (libNAME.so) found, and its soname, read from its dynamic section, given to
# SOURCE as the string DEFINITION: for a library vgaview opens with dlopen
# only when it needs it. Fails the configure when the library is missing or
# has no soname.
function(VgaviewLoadedLibrary source name definition)
  find_library(${definition}_LIBRARY NAMES lib${name}.so ${name} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${${definition}_LIBRARY} OUTPUT_VARIABLE headers
    COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "SONAME +([^\n]+)" soname "${headers}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "${${definition}_LIBRARY}: no SONAME")
  endif()
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS
    ${definition}="${CMAKE_MATCH_1}")
endfunction()
