#include "linux/dos/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "linux/posix/descriptor_path.h"

namespace {
const char PictureName[] = "train.tga";

std::string Folder;  // empty: "."
std::string Picture; // empty: none mounted
std::string PictureInWords;
std::string LastName;
int PictureBytes = -1; // a descriptor the mounted picture is read from

// A name in DOS's form (backslashes) as a host path under the folder.
std::string HostForm(const char *name) {
    std::string path = name;
    for (char &c : path) {
        c = c == '\\' ? '/' : c;
    }
    return path;
}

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
        if (strcasecmp(entry->d_name, leaf.c_str()) == 0 &&
            (found.empty() || entry->d_name < found)) {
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
}

void ServeMountedPictureFrom(int descriptor) {
    PictureBytes = descriptor;
}

std::string HostPathOfDosName(const char *name) {
    const std::string path = HostForm(name);
    if (PictureBytes >= 0 && strcasecmp(path.c_str(), PictureName) == 0) {
        // Opened anew through /proc, each open reads from the start.
        return DescriptorPath(PictureBytes);
    }
    if (!Picture.empty() && strcasecmp(path.c_str(), PictureName) == 0) {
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

int OpenDosName(const char *name, int flags) {
    LastName = name;
    return open(HostPathOfDosName(name).c_str(), flags);
}

DosOpenPlace LastDosOpenPlace() {
    const std::string name = LastName.empty() ? PictureName : LastName;
    if (!Picture.empty() && strcasecmp(HostForm(name.c_str()).c_str(), PictureName) == 0) {
        return {name, "(" + (PictureInWords.empty() ? Absolute(Picture) : PictureInWords) + ")"};
    }
    const std::string path = Joined(Folder, HostForm(name.c_str()));
    const size_t slash = path.rfind('/');
    return {name, "in " + Absolute(slash == std::string::npos ? "" : path.substr(0, slash + 1))};
}
