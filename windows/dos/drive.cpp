/*
 * Turns the names the program opens into Windows paths, or into bytes held in memory, and
 * remembers the last name so that a failure can say where it was looked for. A mount sets the
 * folder and picture and drops the bytes served before, so ServeMountedPictureBytes has to follow
 * MountDosDrive. Both lookups go by the mount as it stands when they are called.
 */
#include "windows/dos/drive.h"

#include <windows.h>

#include "desktop/dos_names.h"

namespace {
struct Mount {
    std::string folder;  // empty: the current folder
    std::string picture; // empty: none mounted
    std::string pictureInWords;
} Mounted;
std::string PictureBytes;
bool PictureServed; // PictureBytes in place of the file
std::string LastName;
bool LastWasPicture; // the mounted picture, not a name in the folder

// A drive letter alone is enough: "C:a.tga" counts as absolute too, and gets no folder put before
// it.
bool Absolute(const std::string &path) {
    return (path.size() > 1 && path[1] == ':') ||
           (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

std::string Joined(const std::string &folder, const std::string &name) {
    // Windows takes a doubled backslash as one.
    return folder.empty() || Absolute(name) ? name : folder + "\\" + name;
}

std::string WindowsName(const char *name) {
    std::string path = name;
    for (char &c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}
} // namespace

void MountDosDrive(const std::string &folder, const std::string &picture,
                   const std::string &pictureInWords) {
    Mounted = {folder, picture, pictureInWords};
    PictureBytes.clear();
    PictureServed = false;
}

void ServeMountedPictureBytes(const std::string &bytes) {
    PictureBytes = bytes;
    PictureServed = true;
}

// The pointer is to PictureBytes itself, so a handle opened on it sees what a later mount or serve
// puts there.
const std::string *ServedBytesOfDosName(const char *name) {
    return PictureServed && NamesProgramPicture(name) ? &PictureBytes : nullptr;
}

std::string OpenedPathOfDosName(const char *name) {
    LastName = name;
    LastWasPicture = !Mounted.picture.empty() && NamesProgramPicture(name);
    return LastWasPicture ? Mounted.picture : Joined(Mounted.folder, WindowsName(name));
}

DosOpenPlace LastDosOpenPlace() {
    const std::string name = LastName.empty() ? ProgramPictureName : LastName;
    // Resolved again for its side effect as well: it sets LastWasPicture, tested below. The name
    // is a copy because this call assigns LastName.
    const std::string path = OpenedPathOfDosName(name.c_str());
    // The full path, and where its last part starts: the folder before it.
    char full[MAX_PATH];
    char *leaf = nullptr;
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, &leaf);
    // For a path too long for the buffer the call returns the size needed, so a length of MAX_PATH
    // or more means full was not filled.
    const std::string whole = length > 0 && length < sizeof full ? full : path;
    if (LastWasPicture) {
        const std::string file = Mounted.pictureInWords.empty() ? whole : "";
        return {name, true, file, Mounted.pictureInWords, file};
    }
    const bool there = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    // For C:\pics\a.tga the folder is "C:\pics\", its last backslash kept; the whole path is given
    // only where the file exists.
    return {name, false, leaf != nullptr ? std::string(full, leaf) : whole, "", there ? whole : ""};
}
