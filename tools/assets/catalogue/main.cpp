// maho-catalogue: checks the built resources against the names the game needs and prints the report.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assets/catalogue/catalogue.h"

// Reads flag and value pairs, joins the required list with the names found by scanning, runs the
// catalogue on them and prints the report to standard output. The required list must be readable,
// while the pending and exclusion lists are optional and count as empty when not given. Returns 0
// when the report is ok, 1 when it is not, and 2 for wrong usage or an unreadable list.
int main(int argc, char** argv) {
    std::string resources, required, pending, notAssets, sourceRoot = ".";
    std::vector<std::string> scan;
    // An unknown flag clears resources and ends the loop, which leads to the usage text below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--resources") resources = value;
        else if (flag == "--required") required = value;
        else if (flag == "--pending") pending = value;
        else if (flag == "--not-assets") notAssets = value;
        else if (flag == "--source-root") sourceRoot = value;
        else if (flag == "--scan") scan.push_back(value);
        else resources.clear(), i = argc;
    }
    // argc counts the program name, so complete pairs make it odd; an even count means a flag
    // without its value.
    if (resources.empty() || required.empty() || argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: maho-catalogue --resources DIR --required LIST [--pending LIST] [--not-assets LIST]\n"
                     "                      [--source-root DIR] [--scan FOLDER]...\n");
        return 2;
    }
    std::vector<assets::CatalogueEntry> needed;
    std::string error;
    if (!assets::readCatalogueList(required, needed, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const auto skip = notAssets.empty() ? std::set<std::string>{} : assets::readNameList(notAssets);
    for (auto& e : assets::scanReferences(sourceRoot, scan, skip)) needed.push_back(e);
    const auto report =
        assets::runCatalogue(resources, needed, pending.empty() ? std::set<std::string>{} : assets::readNameList(pending));
    std::fputs(assets::formatReport(report).c_str(), stdout);
    return report.ok() ? 0 : 1;
}
