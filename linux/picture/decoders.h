// Each format of picture_format.h decoded row by row into picture/'s
// converter: each call starts a conversion, feeds every row and leaves it
// ready to finish, fitted as `fit` says. False, with the reason in words,
// when the file cannot be decoded whole.
#pragma once

#include <stdio.h>

#include <string>

#include "picture/picture_converter.h"

bool DecodePngPicture(FILE *file, PictureFit fit, std::string *reason);  // libpng
bool DecodeJpegPicture(FILE *file, PictureFit fit, std::string *reason); // libjpeg-turbo
bool DecodeGifPicture(FILE *file, PictureFit fit, std::string *reason);  // giflib, the first frame
bool DecodeWebpPicture(FILE *file, PictureFit fit,
                       std::string *reason); // libwebp; an animation's first frame

// Why a picture of width x height is refused, in words.
std::string TooLargeReason(unsigned long width, unsigned long height);
