// The pixel image (DAC entries, pixel_layout.h) in the kitty graphics
// protocol: 24-bit RGB, zlib-compressed (a flat 320 x 200 is 2 KB so, 256 KB
// raw), base64 in pieces of 4096 bytes. The view is one image, id 1, placed
// at the cursor without moving it and shown 1 : 1; later frames edit its
// pixels in place (a=f), so the terminal never shows a blank frame.
#pragma once

#include <stdint.h>

#include <string>

#include "screen/screen_geometry.h"

// Appends `area` of the image as image `id`, replacing any image of that id
// shown before, at the cursor, which stays where it is.
void EncodeKittyImage(const uint8_t *image, int imageWidth, const ScreenArea &area, int id,
                      const uint8_t palette[256][3], std::string *out);
// Appends an edit of image 1: `area` of the image drawn anew.
void EncodeKittyEdit(const uint8_t *image, int imageWidth, const ScreenArea &area,
                     const uint8_t palette[256][3], std::string *out);
// Removes image 1.
extern const char KittyDeleteImage[];
