// Writes the largest project (tests/gui/largest_project.h) as the program
// saves it: make_largest_project bench/data/largest.vedrak
#include <cstdio>

#include "gui/largest_project.h"
#include "project/project_storage.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_largest_project FILE\n");
        return 2;
    }
    Project project;
    buildLargestProject(project);
    if (storage::save(project, argv[1], false).code() != 0) {
        std::fprintf(stderr, "make_largest_project: %s not written\n", argv[1]);
        return 1;
    }
    return 0;
}
