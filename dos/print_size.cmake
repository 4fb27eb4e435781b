# Prints the size of FILE, a .COM just linked.
file(SIZE ${FILE} bytes)
get_filename_component(name ${FILE} NAME)
message(STATUS "${name}: ${bytes} bytes")
