# The page's HTML, style sheet or manifest as served: its comments, the
# tags HTML lets go (head, body and the ends of the page), the quotes
# around plain attribute values and the spaces of a style sheet left in the
# source, any inline script through terser. A JSON file loses its line
# breaks and the spaces after its colons and commas.
#   cmake -DINPUT=... -DOUTPUT=... -DTERSER=... -DTERSER_OPTIONS=... -P minify_page.cmake
file(READ ${INPUT} text)
if(INPUT MATCHES "\\.css$")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" text "${text}")
  string(REGEX REPLACE " *([{};,]) *" "\\1" text "${text}")
  string(REPLACE ": " ":" text "${text}")
  string(REPLACE ";}" "}" text "${text}")
  string(REGEX REPLACE "\n+" "" text "${text}")
  file(WRITE ${OUTPUT} "${text}")
  return()
endif()
string(REGEX REPLACE "<!--[^>]*-->\n?" "" text "${text}")
string(REGEX REPLACE "\n</?(head|body)>|\n</html>" "" text "${text}")
if(INPUT MATCHES "\\.webmanifest$")
  string(REGEX REPLACE "\n *" "" text "${text}")
  string(REGEX REPLACE "([:,]) " "\\1" text "${text}")
  file(WRITE ${OUTPUT} "${text}")
  return()
endif()

# Each inline script, minified on its own (its top-level names are the
# page's, so they stay).
set(page "")
while(text MATCHES "<script>")
  string(FIND "${text}" "<script>" start)
  string(FIND "${text}" "</script>" end)
  math(EXPR scriptStart "${start} + 8")
  math(EXPR scriptLength "${end} - ${scriptStart}")
  string(SUBSTRING "${text}" 0 ${scriptStart} before)
  string(SUBSTRING "${text}" ${scriptStart} ${scriptLength} script)
  string(SUBSTRING "${text}" ${end} -1 text)
  string(REGEX REPLACE "=\"([A-Za-z0-9._-]+)\"" "=\\1" before "${before}")
  file(WRITE ${OUTPUT}.script.js "${script}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${TERSER}
                          ${OUTPUT}.script.js ${TERSER_OPTIONS}
                  OUTPUT_VARIABLE script RESULT_VARIABLE failed)
  file(REMOVE ${OUTPUT}.script.js)
  if(failed)
    message(FATAL_ERROR "terser failed on a script of ${INPUT}")
  endif()
  string(STRIP "${script}" script)
  string(APPEND page "${before}${script}")
endwhile()
string(REGEX REPLACE "=\"([A-Za-z0-9._-]+)\"" "=\\1" text "${text}")
string(APPEND page "${text}")

# The style sheet's spaces around its punctuation.
string(FIND "${page}" "<style>" start)
string(FIND "${page}" "</style>" end)
if(start GREATER -1 AND end GREATER start)
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${page}" ${start} ${length} style)
  string(SUBSTRING "${page}" 0 ${start} before)
  string(SUBSTRING "${page}" ${end} -1 after)
  string(REGEX REPLACE " *([{};,]) *" "\\1" style "${style}")
  string(REPLACE ": " ":" style "${style}")
  string(REPLACE ";}" "}" style "${style}")
  string(REGEX REPLACE "\n+" "" style "${style}")
  set(page "${before}${style}${after}")
endif()
file(WRITE ${OUTPUT} "${page}")
