# The web page, VGAVIEW.COM and vgaview.exe are built where their tools are:
# each has a setting, AUTO (built when its tools are found), ON (missing
# tools stop the configure, as scripts/build wants) or OFF (not looked for).
set(VGAVIEW_WEB_PAGE AUTO CACHE STRING "The web page, build/web/: AUTO, ON or OFF")
set(VGAVIEW_DOS_PROGRAM AUTO CACHE STRING "VGAVIEW.COM, the DOS program: AUTO, ON or OFF")
set(VGAVIEW_WINDOWS_PROGRAM AUTO CACHE STRING "vgaview.exe, for Windows: AUTO, ON or OFF")
set_property(CACHE VGAVIEW_WINDOWS_PROGRAM PROPERTY STRINGS AUTO ON OFF)
set_property(CACHE VGAVIEW_WEB_PAGE PROPERTY STRINGS AUTO ON OFF)
set_property(CACHE VGAVIEW_DOS_PROGRAM PROPERTY STRINGS AUTO ON OFF)

# skip_part(SETTING PART WHAT_IS_MISSING PACKAGES): one line saying that PART
# is not built and which packages bring what it lacks; an error when SETTING
# is ON.
function(skip_part setting part missing packages)
  set(line "vgaview: ${part} is not built: ${missing} (apt-get install ${packages})")
  if(setting STREQUAL "ON")
    message(FATAL_ERROR "${line}")
  endif()
  message(NOTICE "${line}")
endfunction()
