// A picture told by its content, not its name: the formats vgaview
// converts, by the signature each opens with.
#pragma once

#include <cstddef>
#include <stdint.h>

enum class PictureFormat { Other, Png, Jpeg, Gif, Webp };

// Enough of a file's start for every signature: WebP's "RIFF", its chunk's
// length, then "WEBP".
const std::size_t PictureSignatureBytes = 12;

PictureFormat PictureFormatOf(const uint8_t *start, std::size_t length);
