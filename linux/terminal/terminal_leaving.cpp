#include "linux/terminal/terminal_leaving.h"

#include "linux/machine/screen_capture.h"
#include "linux/terminal/kitty_encoder.h"
#include "linux/terminal/sixel_encoder.h"
#include "linux/terminal/terminal_session.h"
#include "linux/terminal/terminal_size.h"
#include "linux/terminal/tmux_passthrough.h"
#include "pc/bios/video_bios.h"
#include "pc/hardware/vga_dac.h"
#include "pc/hardware/vga_memory.h"

namespace {
// The picture as pixels at the cursor, for the person's own screen, sized
// as the lines below: room made for it first (the screen may scroll), then
// drawn from its top left, the cursor saved and put back there, then moved
// to the line after it.
void WritePicturePixels(TerminalMode mode, const TerminalReplies &replies, const PixelLayout &shown,
                        std::vector<uint8_t> *image, std::string *frame) {
    const winsize size = TerminalSize();
    const PixelLayout layout =
        LayOutPixels(size.ws_col, size.ws_row > 4 ? size.ws_row - 3 : 2, shown.cellWidth,
                     shown.cellHeight, mode == TerminalMode::Sixel ? replies.sixelWidth : 0,
                     mode == TerminalMode::Sixel ? replies.sixelHeight : 0);
    DrawPixelImage(DisplayMemory, layout, image);
    const ScreenArea &picture = layout.picture;
    const int rows = (picture.height + layout.cellHeight - 1) / layout.cellHeight;
    *frame = "\r" + std::string(static_cast<size_t>(rows), '\n') + "\x1b[" + std::to_string(rows) +
             "A\x1b"
             "7";
    if (mode == TerminalMode::Kitty) {
        EncodeKittyImage(image->data(), layout.imageWidth, picture, 2, DacPalette, frame);
    } else {
        EncodeSixel(image->data(), layout.imageWidth, picture, DacPalette, frame);
    }
    *frame += "\x1b"
              "8\x1b[" +
              std::to_string(rows) + "B\r";
    WriteToTerminal(*frame);
}

// The picture as lines at the cursor, for the person's own screen.
void WritePictureLines(const BlockView &blocks, std::string *frame) {
    // The command line above it, the report, vgaview's line about it and a
    // prompt below fit on one screen.
    BlockView lines = blocks;
    lines.cells = BlockCells(4);
    SetBlockColours(&lines, DacPalette);
    frame->clear();
    EncodeBlockLines(DisplayMemory, lines, frame);
    WriteToTerminal(*frame);
}
} // namespace

void EraseKittyImageOnLeaving(bool throughTmux) {
    // tmux leaves its alternate screen itself: the image stays outside.
    std::string remove;
    if (throughTmux) {
        AppendThroughTmux(KittyDeleteImage, &remove);
    } else {
        remove = KittyDeleteImage;
    }
    SetGiveBackSequence(remove);
}

void LeaveTerminalView(TerminalMode mode, bool throughTmux, const TerminalReplies &replies,
                       const PixelLayout &layout, const BlockView &blocks, bool picture,
                       std::vector<uint8_t> *image, std::string *frame) {
    if (!TerminalTaken()) {
        return;
    }
    const bool graphics = VideoMode == GraphicsMode320x200;
    GiveTerminalBack();
    if (graphics && picture) { // the display stays in mode 13h: so does the picture
        // tmux draws its own screen back over what passed through it.
        const bool pixels = (mode == TerminalMode::Kitty || mode == TerminalMode::Sixel) &&
                            !throughTmux && layout.cellWidth > 0;
        if (pixels) {
            WritePicturePixels(mode, replies, layout, image, frame);
        } else {
            WritePictureLines(blocks, frame);
        }
    }
    ReplayKeptOutput();
    if (!graphics) {
        const std::string text = TextScreenAsText();
        WriteToTerminal(text);
    }
}
