# VgaviewLibrarySoname(LIBRARY OUT): the soname a shared library is loaded
# by, read from its dynamic section, for a library vgaview opens with dlopen
# only when it needs it. Fails the configure when the library has none.
function(VgaviewLibrarySoname library out)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE headers
    COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "SONAME +([^\n]+)" soname "${headers}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "${library}: no SONAME")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
