#include "linux/dos/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/dos_names.h"
#include "linux/posix/descriptor_path.h"

namespace {
std::string Folder;  // empty: "."
std::string Picture; // empty: none mounted
std::string PictureInWords;
std::string LastName;
int PictureBytes = -1; // a descriptor the mounted picture is read from

std::string Joined(const std::string &folder, const std::string &name) {
    if (folder.empty() || (!name.empty() && name[0] == '/')) {
        return name;
    }
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

// The entry of folder whose name matches leaf without regard to case: the
// first in byte order when there are several, so the choice does not move.
std::string EntryIgnoringCase(const std::string &folder, const std::string &leaf) {
    DIR *entries = opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr) {
        return "";
    }
    std::string found;
    while (const dirent *entry = readdir(entries)) {
        if (SameDosName(entry->d_name, leaf) && (found.empty() || entry->d_name < found)) {
            found = entry->d_name;
        }
    }
    closedir(entries);
    return found;
}

std::string Absolute(const std::string &path) {
    char resolved[PATH_MAX];
    if (realpath(path.empty() ? "." : path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    char here[PATH_MAX];
    return path[0] != '/' && getcwd(here, sizeof here) != nullptr ? Joined(here, path) : path;
}
} // namespace

void MountDosDrive(const std::string &folder, const std::string &picture,
                   const std::string &pictureInWords) {
    Folder = folder;
    Picture = picture;
    PictureInWords = pictureInWords;
    ServeMountedPictureFrom(-1);
}

void ServeMountedPictureFrom(int descriptor) {
    if (PictureBytes >= 0 && PictureBytes != descriptor) {
        close(PictureBytes); // the picture before's: each of several has its own
    }
    PictureBytes = descriptor;
}

namespace {
// The host file a DOS name is, the descriptor served for train.tga aside.
std::string FoundHostPath(const char *name) {
    const std::string path = DosNameWithSlashes(name);
    if (!Picture.empty() && NamesProgramPicture(path)) {
        return Picture;
    }
    const std::string exact = Joined(Folder, path);
    struct stat status;
    if (lstat(exact.c_str(), &status) == 0) {
        return exact;
    }
    const size_t slash = exact.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : exact.substr(0, slash + 1);
    const std::string leaf = exact.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string entry = EntryIgnoringCase(parent, leaf);
    return entry.empty() ? exact : parent + entry;
}
} // namespace

std::string HostPathOfDosName(const char *name) {
    if (PictureBytes >= 0 && NamesProgramPicture(DosNameWithSlashes(name))) {
        // Opened anew through /proc, each open reads from the start.
        return DescriptorPath(PictureBytes);
    }
    return FoundHostPath(name);
}

int OpenDosName(const char *name, int flags) {
    LastName = name;
    return open(HostPathOfDosName(name).c_str(), flags);
}

DosOpenPlace LastDosOpenPlace() {
    const std::string name = LastName.empty() ? ProgramPictureName : LastName;
    if (!Picture.empty() && NamesProgramPicture(name)) {
        const std::string file = PictureInWords.empty() ? Absolute(Picture) : "";
        return {name, true, file, PictureInWords, file};
    }
    const std::string path = Joined(Folder, DosNameWithSlashes(name.c_str()));
    const size_t slash = path.rfind('/');
    const std::string found = FoundHostPath(name.c_str());
    struct stat status;
    return {name, false, Absolute(slash == std::string::npos ? "" : path.substr(0, slash + 1)), "",
            lstat(found.c_str(), &status) == 0 ? Absolute(found) : ""};
}
