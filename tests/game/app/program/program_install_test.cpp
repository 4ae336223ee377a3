// An install into a temporary prefix: the programs find their resources from any folder, and the
// desktop entry and the metainfo pass their validators (when those are installed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/game/app/program/program_fixture.h"

namespace {

using program_test::GameProgram;
using program_test::Outcome;
using program_test::runProgram;

// Walks PATH by hand because runProgram hands the name straight to execve, which does no
// searching. The first folder with an executable of that name wins; an empty result tells the
// caller to leave that check out.
std::string findProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The bound includes the size itself: after a trailing colon, as in "/bin:", start becomes 5,
    // the length, and substr still gives a valid empty entry.
    while (start <= paths.size()) {
        const size_t end = paths.find(':', start);
        const std::string folder =
            paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // Empty entries, which a shell would take as the current folder, are passed over.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::string();
}

TEST_F(GameProgram, TheInstalledGameRunsFromAnyFolder) {
    platform_test::TempFolder prefix, elsewhere;
    program_test::Invocation install;
    install.program = MAHO_CMAKE_COMMAND;
    install.args = {"--install", MAHO_BUILD_DIR, "--prefix", prefix.path()};
    const Outcome installed = runProgram(install);
    // Everything below runs or reads the installed files, so a failed install ends the test here.
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;

    const std::string share = prefix.file("share");
    for (const char* file :
         {"maho/config_app.plist", "maho/string/string.xml", "applications/com.quillfen.maho.desktop",
          "metainfo/com.quillfen.maho.metainfo.xml", "icons/hicolor/scalable/apps/com.quillfen.maho.svg",
          "icons/hicolor/256x256/apps/com.quillfen.maho.png"}) {
        EXPECT_TRUE(std::filesystem::exists(share + "/" + file)) << file;
    }

    // From another folder, with nothing pointing at the resources.
    program_test::Invocation played = game({"--headless", "--control", "-", "--data-dir", data.path()},
                                           "{\"cmd\":\"scene\"}\n{\"cmd\":\"quit\"}\n");
    // game() filled in the built program and an environment with MAHO_RESOURCES removed. Swapping
    // the program and starting in an unrelated folder leaves the installed copy to find its
    // resources from the prefix.
    played.program = prefix.file("bin/maho-game");
    played.folder = elsewhere.path();
    const Outcome outcome = runProgram(played);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(answers(outcome).at(0)["scene"], "CxUiTitleScene");

    // The installed tool finds the save passcode there too.
    program_test::Invocation tool = played;
    tool.program = prefix.file("bin/maho");
    // Depends on the session above: the save verified here is the one left in the data folder when
    // the game quit, so the order cannot be swapped.
    tool.args = {"save", "verify", data.file("basestore.xml")};
    tool.input.clear();
    const Outcome verified = runProgram(tool);
    EXPECT_EQ(verified.status, 0) << verified.err;

    if (const std::string validator = findProgram("desktop-file-validate"); !validator.empty()) {
        program_test::Invocation check;
        check.program = validator;
        check.args = {share + "/applications/com.quillfen.maho.desktop"};
        const Outcome valid = runProgram(check);
        EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    }
    // Like the check before it, this one is skipped without failing when the validator is absent.
    // The --no-net option keeps the result independent of a connection.
    if (const std::string validator = findProgram("appstreamcli"); !validator.empty()) {
        program_test::Invocation check;
        check.program = validator;
        check.args = {"validate", "--no-net", share + "/metainfo/com.quillfen.maho.metainfo.xml"};
        const Outcome valid = runProgram(check);
        EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    }
}

}  // namespace
