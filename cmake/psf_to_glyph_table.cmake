# Turns an uncompressed PSF1 font of 256 glyphs of 8 rows into BiosFont8x8.
# cmake -DPSF=font.psf -DOUTPUT=table.cpp -P psf_to_glyph_table.cmake
file(READ "${PSF}" header LIMIT 4 HEX)
if(NOT header STREQUAL "36040008")
  message(FATAL_ERROR "${PSF}: not a PSF1 font of 256 glyphs 8 rows high (header ${header})")
endif()
file(READ "${PSF}" glyphs OFFSET 4 LIMIT 2048 HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphs "${glyphs}")
set(byte "0x[0-9a-f][0-9a-f],")
string(REGEX REPLACE "(${byte}${byte}${byte}${byte}${byte}${byte}${byte}${byte})" "{\\1}," glyphs
  "${glyphs}")
file(WRITE "${OUTPUT}" "// Generated from ${PSF}.\n#include \"pc/bios/bios_font.h\"\n\n"
  "const uint8_t BiosFont8x8[256][8] = {${glyphs}};\n")
