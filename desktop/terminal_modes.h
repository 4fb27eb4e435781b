// How the terminal view may be asked to draw (--terminal), best first: the
// kitty graphics protocol, sixel, half blocks (two screen lines a cell),
// coloured spaces (no UTF-8). A setting here; the view chooses among them.
#pragma once

enum class TerminalMode { Automatic, Kitty, Sixel, Blocks, Spaces };
