# The .deb's modes whatever the builder's umask, run by cpack twice: before
# it packages (CPACK_PRE_BUILD_SCRIPTS), every folder of the staged tree
# 0755, as dh_fixperms leaves them (the files are installed with modes of
# their own); after (CPACK_POST_BUILD_SCRIPTS), the ar members the DEB
# generator wrote with the umask's modes, 0644 as dpkg-deb writes them.
if(NOT DEFINED CPACK_PACKAGE_FILES)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(folder IN LISTS folders ITEMS "${CPACK_TEMPORARY_DIRECTORY}")
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
  return()
endif()

# An ar member's header: name 16 bytes, time 12, owner 6, group 6, mode 8
# (octal text), size 10, then 2 of magic; its data padded to an even length.
set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/member_mode")
file(WRITE "${mode_file}" "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${deb}" size)
  set(offset 8) # past "!<arch>\n"
  while(offset LESS size)
    file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 length)
    string(STRIP "${length}" length)
    if(NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "vgaview: ${deb}: no ar member at byte ${offset}")
    endif()
    math(EXPR mode_at "${offset} + 40")
    execute_process(COMMAND dd of=${deb} bs=1 seek=${mode_at} conv=notrunc status=none
      INPUT_FILE "${mode_file}" COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
  endwhile()
endforeach()
file(REMOVE "${mode_file}")
