/*
 * Turns the emulated display into files and makes the folder for them. A picture is built in
 * memory from the display memory and the DAC as they stand at the call, encoded as a PNG and only
 * then handed to WriteWholeFile, so a failed encoding touches no file. Failures return false with
 * "path: cause" in error.
 */
#include "windows/machine/screen_capture.h"

#include <windows.h>

#include <vector>

#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"
#include "screen/dac_levels.h"
#include "screen/text_rows.h"
#include "windows/win32/whole_file.h"
#include "windows/win32/wic_png.h"

namespace {
const uint32_t MostScale = 8;
} // namespace

bool WriteScreenPng(const std::string &path, std::string *error) {
    return WriteScaledScreenPng(path, 1, 1, error);
}

bool WriteScaledScreenPng(const std::string &path, uint32_t xScale, uint32_t yScale,
                          std::string *error) {
    // The bounds also keep the products below small: at 8 x 8 the picture is 2560 x 1600, which is
    // 4,096,000 pixels.
    if (xScale < 1 || xScale > MostScale || yScale < 1 || yScale > MostScale) {
        *error = path + ": no such scale";
        return false;
    }
    uint32_t palette[256];
    for (int entry = 0; entry < 256; entry++) {
        palette[entry] = DacEntryRgb(static_cast<uint8_t>(entry));
    }
    const uint32_t width = DisplayWidth * xScale;
    const uint32_t height = DisplayHeight * yScale;
    std::vector<uint8_t> pixels(width * height);
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            // Whole-number division repeats each pixel: at 5 x 6, x 7 and y 13 read column 1 of
            // row 2, byte 641.
            pixels[y * width + x] = DisplayMemory[(y / yScale) * DisplayWidth + x / xScale];
        }
    }
    std::string png;
    std::string cause;
    if (!EncodeIndexedPng(pixels.data(), width, height, palette, &png, &cause)) {
        *error = path + ": " + cause;
        return false;
    }
    return WriteWholeFile(path, png, error);
}

bool WriteTextScreenFile(const std::string &path, std::string *error) {
    char text[TextScreenTextBytes];
    // TextScreenRows fills text, and its result is the length kept.
    return WriteWholeFile(path, std::string(text, TextScreenRows(text)), error);
}

bool MakeCaptureFolder(const std::string &path, std::string *error) {
    if (CreateDirectoryA(path.c_str(), nullptr)) {
        return true;
    }
    // Taken before GetFileAttributesA, which may set an error of its own.
    const DWORD cause = GetLastError();
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A plain file of that name gives the same error as a folder, so the attributes tell them
    // apart.
    if (cause == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return true;
    }
    return FailWithWindowsError(path, cause == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : cause,
                                error);
}
