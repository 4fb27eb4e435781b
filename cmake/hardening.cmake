# The host build hardened as Debian 12 builds its packages (dpkg-buildflags
# with hardening=+all): PIE, the strong stack protector, _FORTIFY_SOURCE=2,
# format strings checked, RELRO, and BIND_NOW for the window modules. What
# each costs is in docs/performance.md. Not for the sanitizers' and the
# fuzzer's builds, which have their own instrumentation; VGAVIEW.COM's and
# the web page's code set their own options and take none of these.
if(VGAVIEW_SANITIZERS OR VGAVIEW_FUZZER)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Stack clash protection is Debian 13's default, and costs nothing here.
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat-security)
# A compile option, not a definition, so that the real-mode targets, which
# replace the options, leave it out. It needs the optimiser: not in Debug.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro)

# BIND_NOW resolves every call a file imports as it loads. For vgaview
# that was 63,000 instructions more at the headless start (12.7%), over
# its budget: it stays lazily bound. A module is loaded when its window
# opens, where it cost no time that could be measured: the modules only.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>:-Wl,-z,now>)
