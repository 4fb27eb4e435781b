// Writes the picture fixtures of tests/support into a folder, one file each,
// for the page's tests to serve: write_fixtures FOLDER. The missing case is
// the one name it does not write.
#include <stdio.h>

#include <string>
#include <vector>

#include "picture_fixtures.h"

namespace {
struct Fixture {
    const char *name;
    std::vector<uint8_t> (*picture)();
};

// Rows k: the header, k full rows and part of the next.
const Fixture Fixtures[] = {
    {"full.tga", TestPicture},
    {"rows0.tga", [] { return PictureWithRows(0, 500); }},
    {"rows100.tga", [] { return PictureWithRows(100, 959); }},
    {"rows101.tga", [] { return PictureWithRows(101, 480); }},
    {"rows199.tga", [] { return PictureWithRows(199, 700); }},
    {"header.tga", [] { return PictureWithRows(0, 0); }},
    {"empty.tga", [] { return PictureStart(0); }},
};
} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: write_fixtures FOLDER\n");
        return 1;
    }
    for (const Fixture &fixture : Fixtures) {
        WriteBytes(std::string(argv[1]) + "/" + fixture.name, fixture.picture());
    }
    return 0;
}
