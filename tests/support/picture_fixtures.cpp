/*
 * Makes TGA pictures in memory, whole, cut short or of one colour, and handles the files and
 * folders that tests put them in. The cut pictures are prefixes of TestPicture, so PictureRowPixel
 * finds the same values in them as far as their bytes reach. Failures to write, read or make a
 * folder throw; failures to remove one do not.
 */
#include "picture_fixtures.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<uint8_t> TestPicture() {
    std::vector<uint8_t> picture(FullPictureBytes);
    for (size_t i = 0; i < PictureHeaderBytes; i++) {
        picture[i] = static_cast<uint8_t>(0xA0 + i); // not a header: never looked at
    }
    for (size_t row = 0; row < PictureRows; row++) {
        for (size_t x = 0; x < PictureColumns; x++) {
            uint8_t *pixel = &picture[PictureHeaderBytes + row * PictureRowBytes + x * 3];
            // At x = 0 blue is the row number itself, below 200, so no two rows are alike. The
            // casts wrap at 256.
            pixel[0] = static_cast<uint8_t>(x * 4 + row);      // blue
            pixel[1] = static_cast<uint8_t>(x * 7 + row * 3);  // green
            pixel[2] = static_cast<uint8_t>(x * 13 + row * 5); // red
        }
    }
    return picture;
}

const uint8_t *PictureRowPixel(const std::vector<uint8_t> &picture, int fileRow, int x) {
    return &picture[PictureHeaderBytes + static_cast<size_t>(fileRow) * PictureRowBytes +
                    static_cast<size_t>(x) * 3];
}

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check covers them
    // and the flush.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<uint8_t> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vgaview-test-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, which then holds the folder's real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

void RemoveTree(const std::string &path) {
    // The error_code form does not throw on file system errors, which matters because
    // TemporaryFolder calls this from its destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<uint8_t> PictureStart(size_t bytes) {
    std::vector<uint8_t> picture = TestPicture();
    // A length above FullPictureBytes adds zeros at the end.
    picture.resize(bytes);
    return picture;
}

std::vector<uint8_t> PictureWithRows(size_t fullRows, size_t partialBytes) {
    return PictureStart(PictureHeaderBytes + fullRows * PictureRowBytes + partialBytes);
}

std::vector<uint8_t> PlainPicture(uint8_t blue) {
    std::vector<uint8_t> picture(FullPictureBytes, 0);
    for (size_t i = PictureHeaderBytes; i < picture.size(); i += 3) {
        picture[i] = blue;
        picture[i + 1] = 100;
        picture[i + 2] = 200;
    }
    return picture;
}

uint8_t LowerBandIndex(uint8_t blue) {
    // Three bits of red, three of green, two of blue: 200 gives 6 << 5 = 192, 100 gives 3 << 2 =
    // 12, and blue 255 gives 3, together 207.
    return static_cast<uint8_t>((200 >> 5) << 5 | (100 >> 5) << 2 | blue >> 6);
}
