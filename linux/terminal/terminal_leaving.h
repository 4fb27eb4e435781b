// What the terminal view leaves on the person's screen as it goes. Kitty's
// image is erased as the terminal is given back, through tmux too, which
// leaves its alternate screen itself. After a failure in mode 13h the
// picture stays, written once more on the normal screen at the cursor, the
// shell's lines scrolling up to make room: in pixels where the view drew
// them, else in half blocks or spaces. In text mode the text screen's
// characters stay. Otherwise the screen is as it was before the run.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "linux/terminal/block_encoder.h"
#include "linux/terminal/pixel_layout.h"
#include "linux/terminal/terminal_mode.h"
#include "linux/terminal/terminal_replies.h"

// Has the giving back of the terminal erase kitty's image, through tmux
// when under it. Set as the mode is chosen.
void EraseKittyImageOnLeaving(bool throughTmux);
// Gives the terminal back and, where `picture` asks for it (a failure),
// leaves mode 13h's screen on it as the view drew it: in `mode`, at the size
// of a cell `layout` last had (0: no pixels drawn), the largest sixel as
// `replies` said, the blocks' colours as `blocks` has them. `image` and
// `frame` are the view's own buffers, used again. Nothing when the terminal
// is not taken.
void LeaveTerminalView(TerminalMode mode, bool throughTmux, const TerminalReplies &replies,
                       const PixelLayout &layout, const BlockView &blocks, bool picture,
                       std::vector<uint8_t> *image, std::string *frame);
