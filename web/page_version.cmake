# Writes the service worker with the page's version: a hash of the files it
# keeps, so that a build that changes any of them is a new worker.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DFILES="a;b;..." -P page_version.cmake
set(hashes "")
foreach(file IN LISTS FILES)
  file(SHA256 ${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
