// Picture files for tests, written where a test wants them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// train.tga's layout: an 18-byte header, then 200 rows of 320 pixels of
// three bytes, the bottom row first.
constexpr size_t PictureHeaderBytes = 18;
constexpr size_t PictureRows = 200;
constexpr size_t PictureColumns = 320;
constexpr size_t PictureRowBytes = PictureColumns * 3;
constexpr size_t FullPictureBytes = PictureHeaderBytes + PictureRows * PictureRowBytes;

// A full train.tga whose every row differs and whose channels sweep 0 to 255,
// so that a misplaced, skipped or unbrightened row shows.
std::vector<uint8_t> TestPicture();

// The file's row k (0 = bottom) at pixel x, as blue, green, red.
const uint8_t *PictureRowPixel(const std::vector<uint8_t> &picture, int fileRow, int x);

// A full train.tga of one colour, (R, G, B) = (200, 100, blue) everywhere,
// and the display-memory byte of its lower band, as the 3-3-2 palette has it.
std::vector<uint8_t> PlainPicture(uint8_t blue);
uint8_t LowerBandIndex(uint8_t blue);

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> ReadBytes(const std::string &path);

// A fresh folder under the system's temporary folder, removed with its
// contents by RemoveTree.
std::string MakeTemporaryFolder();
void RemoveTree(const std::string &path);
// A temporary folder that goes with the scope, also when an assertion ends it.
struct TemporaryFolder {
    std::string path = MakeTemporaryFolder();
    ~TemporaryFolder() { RemoveTree(path); }
};

// TestPicture() cut short: its first bytes, or the header, fullRows rows and
// partialBytes of the next row.
std::vector<uint8_t> PictureStart(size_t bytes);
std::vector<uint8_t> PictureWithRows(size_t fullRows, size_t partialBytes);
