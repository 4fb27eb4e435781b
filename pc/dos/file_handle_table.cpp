/*
 * Searches the handle table from FirstFileHandle up. Finding a free handle does not claim it:
 * until its open flag is set, the next search returns the same one.
 */
#include "pc/dos/file_handle_table.h"

DosFileHandle FileHandles[FileHandleCount];

uint16_t FreeFileHandle() {
    uint16_t handle = FirstFileHandle;
    while (handle < FileHandleCount && FileHandles[handle].open) {
        handle++;
    }
    return handle;
}

DosFileHandle *OpenFileHandle(uint16_t handle) {
    if (handle < FirstFileHandle || handle >= FileHandleCount || !FileHandles[handle].open) {
        return nullptr;
    }
    return &FileHandles[handle];
}

void FreeAllFileHandles() {
    for (DosFileHandle &file : FileHandles) {
        file = {false, -1, 0};
    }
}
