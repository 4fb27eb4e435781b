// Any TGA read as the format means it, into the converter: 8-bit grey (and
// 16-bit grey with alpha), colour-mapped with 8- or 16-bit indices into a
// map of 15-, 16-, 24- or 32-bit entries, true colour of 15, 16, 24 or 32
// bits; run-length coded or not; any of the four origins; the image id,
// and a colour map the pixels do not use, skipped. Bytes are pulled in
// order from the file's start; memory is one row and one colour map,
// whatever the picture's size.
#pragma once

#include <stdint.h>

#include "picture/picture_converter.h"

enum class TgaLayout {
    NotTga,      // no TGA header this reader takes: the file is not a TGA to it
    ProgramsOwn, // 320 x 200, 24-bit, uncompressed, bottom row first, no id or map
    Other,       // a TGA of any other layout
};
TgaLayout TgaLayoutOf(const uint8_t (&header)[TgaHeaderBytes]);

enum class TgaDecoding {
    Decoded,        // every pixel handed to the converter, ready to finish
    CutShort,       // the file ends in its id or its pixels: not a whole TGA
    Empty,          // a width or height of 0
    TooLarge,       // past PictureTooLarge
    MapPastIndices, // a colour map's entries reaching past index 65,535
    MapPastFileEnd, // a colour map longer than the rest of the file
    IndexPastMap,   // a pixel's colour index outside the colour map
    RunPastPicture  // a run-length packet that reaches past the last pixel
};

// Up to `count` bytes into `bytes`, how many were read: fewer only at the
// file's end (or a read error, taken as its end).
using TgaRead = uint32_t (*)(void *source, uint8_t *bytes, uint32_t count);

// The TGA from its first byte, its header any but NotTga, into the
// converter fitted as `fit` says.
TgaDecoding DecodeTgaPicture(TgaRead read, void *source, PictureFit fit);

// Why a TGA that is whole cannot be converted, in words, such as "the TGA
// is 0 x 200, an empty picture"; TooLarge's words are the host's.
const char *TgaProblemWords(TgaDecoding problem);
