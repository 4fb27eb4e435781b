/*
 * CreateBeside opens a temporary file into a WholeFile, the caller writes through its FILE, and
 * PutInPlace closes and renames it. The fields record what is left to do: a non-null file is still
 * to be closed, a non-empty name still to be unlinked, and the destructor does both if the work
 * stops early.
 */
#include "linux/posix/whole_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "linux/posix/path_error.h"

WholeFile::~WholeFile() {
    if (file != nullptr) {
        fclose(file);
    }
    if (!temporary.empty()) {
        unlink(temporary.c_str());
    }
}

bool CreateBeside(const std::string &path, WholeFile *out, std::string *error) {
    const size_t slash = path.rfind('/');
    // The same folder keeps the rename within one directory: "a/b.png" gives "a/", a bare name
    // gives "".
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    static unsigned serial;
    for (int attempt = 0; attempt < 100; attempt++) {
        const std::string name = folder + ".vgaview-" + std::to_string(getpid()) + "-" +
                                 std::to_string(serial++) + ".tmp";
        const int descriptor =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            out->temporary = name;
            out->file = fdopen(descriptor, "wb");
            if (out->file == nullptr) {
                close(descriptor);
                return FailWithPath(path, strerror(errno), error);
            }
            return true;
        }
        // A taken name moves on to the next serial; another error would likely recur, so it ends
        // the search.
        if (errno != EEXIST) {
            return FailWithPath(path, strerror(errno), error);
        }
    }
    return FailWithPath(path, "no free temporary name", error);
}

bool PutInPlace(const std::string &path, WholeFile *out, std::string *error) {
    const int closed = fclose(out->file);
    // Cleared even when fclose fails, since the stream is gone either way and the destructor must
    // not close it again.
    out->file = nullptr;
    if (closed != 0) {
        return FailWithPath(path, strerror(errno), error);
    }
    if (rename(out->temporary.c_str(), path.c_str()) != 0) {
        return FailWithPath(path, strerror(errno), error);
    }
    out->temporary.clear();
    return true;
}
