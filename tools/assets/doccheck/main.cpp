// maho-doccheck: checks the documents of a built resource tree and prints the report.
#include <cstdio>
#include <string>

#include "tools/assets/doccheck/doc_check.h"

// Runs the document check on the resource tree named on the command line, with "doc" as the folder
// unless a second argument is given. The exit code is 0 when no problem was found, 1 when there
// are some and 2 for a wrong argument count; a failing report goes to stderr.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr,
                     "usage: maho-doccheck RESOURCES_DIR [DOC_FOLDER]\n"
                     "Checks every document, book and style sheet under RESOURCES_DIR/DOC_FOLDER (doc):\n"
                     "they parse with the document reader, their links, pictures, fonts and sheets exist\n"
                     "in both languages, and their values and named places are those the screens fill.\n");
        return 2;
    }
    const assets::DocCheckReport report = assets::checkDocuments(argv[1], argc == 3 ? argv[2] : "doc");
    std::fputs(assets::formatDocReport(report).c_str(), report.ok() ? stdout : stderr);
    return report.ok() ? 0 : 1;
}
