# Writes the service worker with the names of the files it keeps and the
# page's version, a hash of them, so that a build that changes any of them
# is a new worker.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DFILES="a;b;..." -P page_version.cmake
set(hashes "")
foreach(file IN LISTS FILES)
  file(SHA256 ${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
# Their names as the page asks for them, index.html as the folder.
set(names "")
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  string(REPLACE "index.html" "./" name ${name})
  list(APPEND names ${name})
endforeach()
list(JOIN names " " PAGE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
