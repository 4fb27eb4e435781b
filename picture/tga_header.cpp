/*
 * Compares a TGA header with the one layout the program reads and lists each difference in a
 * comma-separated phrase. A header that fails the plausibility checks gives an empty string, and
 * so does one with no differences, so a caller cannot tell these two apart from the result.
 */
#include "picture/tga_header.h"

namespace {
const uint8_t NoColourMap = 0, ColourMap = 1;
const uint8_t TopRowFirst = 0x20; // bit 5 of the image descriptor
const uint8_t RightColumnFirst = 0x10;

struct ImageType {
    uint8_t code;
    const char *words;
};
const ImageType ImageTypes[] = {
    {1, "colour-mapped"},
    {2, "true colour"},
    {3, "grey"},
    {9, "colour-mapped, run-length coded"},
    {10, "true colour, run-length coded"},
    {11, "grey, run-length coded"},
};

// TGA stores its 16-bit fields low byte first: the bytes 80h, 02h give 280h, or 640.
uint32_t Word(const uint8_t *bytes) {
    return bytes[0] | uint32_t(bytes[1]) << 8;
}
} // namespace

std::string UnexpectedTgaHeader(const uint8_t (&header)[TgaHeaderBytes]) {
    const uint8_t idLength = header[0], mapType = header[1], type = header[2];
    const uint32_t width = Word(header + 12), height = Word(header + 14);
    const uint8_t depth = header[16], descriptor = header[17];
    const char *typeWords = nullptr;
    // typeWords stays null for a code outside the table, and the check below relies on that to
    // reject the header.
    for (const ImageType &entry : ImageTypes) {
        typeWords = entry.code == type ? entry.words : typeWords;
    }
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    // A TGA has no signature at its start, so implausible fields are what gives another kind of
    // file away.
    if (typeWords == nullptr || (mapType != NoColourMap && mapType != ColourMap) || !knownDepth ||
        width == 0 || height == 0 || (descriptor & 0xc0) != 0) {
        return ""; // not a TGA header: nothing to say about it
    }
    std::string words;
    // The separator depends on what is already there, so whichever difference comes first gets no
    // leading comma.
    const auto add = [&words](const std::string &part) {
        words += (words.empty() ? "" : ", ") + part;
    };
    if (width != DisplayWidth || height != DisplayHeight) {
        add(std::to_string(width) + " x " + std::to_string(height));
    }
    if (depth != 24) {
        add(std::to_string(depth) + "-bit");
    }
    if (type != 2) {
        add(typeWords);
    }
    if (mapType == ColourMap) {
        add("with a colour map");
    }
    if ((descriptor & TopRowFirst) != 0) {
        add("top row first");
    }
    if ((descriptor & RightColumnFirst) != 0) {
        add("right column first");
    }
    if (idLength != 0) {
        add("an id of " + std::to_string(idLength) + " bytes before the pixels");
    }
    return words;
}
