/*
 * Writes the bytes under a temporary name in the target's own folder, then moves that file over
 * the target. A failure after the temporary file is made deletes it again, and
 * FailWithWindowsError puts the cause into words. The process id and a running serial number keep
 * the temporary names of different writers apart.
 */
#include "windows/win32/whole_file.h"

#include <windows.h>

namespace {
std::string WindowsWords(unsigned long windowsError) {
    char words[256];
    // FORMAT_MESSAGE_IGNORE_INSERTS is needed because no arguments are given for placeholders such
    // as %1.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, windowsError, 0, words, sizeof words, nullptr);
    // The system's text ends in a full stop and a line break, which would sit badly inside a
    // message: "Access is denied." and its line break become "Access is denied".
    while (length > 0 && (words[length - 1] == '\n' || words[length - 1] == '\r' ||
                          words[length - 1] == '.' || words[length - 1] == ' ')) {
        length--;
    }
    return length > 0 ? std::string(words, length)
                      : "Windows error " + std::to_string(windowsError);
}
} // namespace

bool FailWithWindowsError(const std::string &path, unsigned long windowsError, std::string *error) {
    *error = path + ": " + WindowsWords(windowsError);
    return false;
}

bool WriteWholeFile(const std::string &path, const std::string &bytes, std::string *error) {
    const size_t slash = path.find_last_of("\\/");
    // The separator is kept: "out/a.png" gives "out/", and a bare name gives "", the current
    // folder. Staying in the same folder makes the move a rename.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    static unsigned serial;
    for (int attempt = 0; attempt < 100; attempt++) {
        const std::string name = folder + ".vgaview-" + std::to_string(GetCurrentProcessId()) +
                                 "-" + std::to_string(serial++) + ".tmp";
        // CREATE_NEW fails on a name already there instead of overwriting it; the loop then tries
        // the next serial number.
        const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD cause = GetLastError();
            if (cause == ERROR_FILE_EXISTS || cause == ERROR_ALREADY_EXISTS) {
                continue;
            }
            return FailWithWindowsError(path, cause, error);
        }
        DWORD written = 0;
        const bool whole =
            bytes.empty() ||
            (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
             written == bytes.size());
        // Read before CloseHandle, which may change the last error.
        const DWORD cause = whole ? 0 : GetLastError();
        // The file was opened without sharing, so it must be closed before it can be moved.
        const bool closed = CloseHandle(file) != 0;
        if (!whole || !closed ||
            !MoveFileExA(name.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            const DWORD failure = cause != 0 ? cause : GetLastError();
            DeleteFileA(name.c_str());
            return FailWithWindowsError(path, failure, error);
        }
        return true;
    }
    *error = path + ": no free temporary name";
    return false;
}
