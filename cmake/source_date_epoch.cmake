# VgaviewSourceDateEpoch(SOURCE_DIR OUT): the time a build of SOURCE_DIR
# stands for, in seconds since 1970, as reproducible builds take it:
# SOURCE_DATE_EPOCH when set; else the last commit's time, when SOURCE_DIR
# is a git checkout's top; else (a tree outside git) the time of the
# changelog's last entry, as Debian takes it for a source package. Used at
# configure time (build/vgaview.1), at install time (the installed man page)
# and by cpack (the times in the .deb), so that each sees the commit it
# packages.
function(VgaviewSourceDateEpoch source out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  # Root building another user's checkout: git would refuse it.
  set(git git -c safe.directory=${source} -C ${source})
  execute_process(COMMAND ${git} rev-parse --show-toplevel
    OUTPUT_VARIABLE top RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(status EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${source}" source_path)
  endif()
  if(status EQUAL 0 AND top STREQUAL source_path)
    execute_process(COMMAND ${git} log -1 --format=%ct
      OUTPUT_VARIABLE epoch RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
      set(${out} ${epoch} PARENT_SCOPE)
      return()
    endif()
  endif()
  file(STRINGS ${source}/packaging/changelog trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*>  " "" date "${trailer}")
  execute_process(COMMAND date -u -d "${date}" +%s
    OUTPUT_VARIABLE epoch RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "vgaview: no date in packaging/changelog's last entry: ${trailer}")
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# VgaviewSourceDate(SOURCE_DIR OUT): that time as the day, YYYY-MM-DD (UTC).
function(VgaviewSourceDate source out)
  VgaviewSourceDateEpoch(${source} epoch)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(had_one FALSE)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(had_one TRUE)
  endif()
  # string(TIMESTAMP) gives SOURCE_DATE_EPOCH's time when it is set.
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP day "%Y-%m-%d" UTC)
  if(had_one)
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  set(${out} ${day} PARENT_SCOPE)
endfunction()
