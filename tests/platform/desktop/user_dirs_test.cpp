// The pictures folder as user-dirs.dirs names it: the quoting a shell would apply, values that a
// shell would expand or run refused, and the fallbacks.
#include "platform/desktop/user_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/platform/scoped_env.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform_test::ScopedEnv;
using platform_test::TempFolder;

TEST(UserDirsTest, ValuesAreReadAsTheShellWouldQuoteThemAndAnythingElseIsRefused) {
    struct Case {
        std::string text;
        std::optional<std::string> folder;  // none: refused or not assigned
    };
    const std::string home = "/home/ada";
    static const char kWithNul[] = "XDG_PICTURES_DIR=\"$HOME/nul\0x\"";
    const Case cases[] = {
        // The forms xdg-user-dirs-update writes, and the other plain ones.
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ada/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/My Pictures\"", "/home/ada/My Pictures"},
        {"XDG_PICTURES_DIR=\"${HOME}/Fotos\"", "/home/ada/Fotos"},
        {"XDG_PICTURES_DIR=\"/srv/photos/\"", "/srv/photos"},
        {"XDG_PICTURES_DIR=$HOME/Bilder", "/home/ada/Bilder"},
        {"XDG_PICTURES_DIR=/srv/bare # a comment", "/srv/bare"},
        {"XDG_PICTURES_DIR=\"$HOME\"", "/home/ada"},  // a folder switched off is the home itself
        {"XDG_PICTURES_DIR=\"$HOME/\"", "/home/ada"},
        {"XDG_PICTURES_DIR=\"$HOME/\xE5\x86\x99\xE7\x9C\x9F\"", "/home/ada/\xE5\x86\x99\xE7\x9C\x9F"},
        {"XDG_PICTURES_DIR=\"$HOME/say \\\"cheese\\\"\"", "/home/ada/say \"cheese\""},
        {"XDG_PICTURES_DIR=\"$HOME/a\\$b\\`c\\\\d\"", "/home/ada/a$b`c\\d"},
        {"XDG_PICTURES_DIR=\"$HOME/a\\nb\"", "/home/ada/a\\nb"},  // other backslashes stay
        {"  export XDG_PICTURES_DIR=\"$HOME/e\"  # exported", "/home/ada/e"},
        {"XDG_PICTURES_DIR=\"$HOME/crlf\"\r\n", "/home/ada/crlf"},
        // Comments, other folders, and the last assignment deciding.
        {"# "
         "XDG_PICTURES_DIR=\"/commented\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/P\"\n",
         "/home/ada/P"},
        {"XDG_PICTURES_DIR=\"$HOME/first\"\nXDG_PICTURES_DIR=\"$HOME/second\"", "/home/ada/second"},
        {"XDG_PICTURES_DIR=\"$HOME/first\"\nXDG_PICTURES_DIR=\"$HOME/../x\"", std::nullopt},
        // Not assigned.
        {"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", std::nullopt},
        {"XDG_PICTURES_DIRS=\"$HOME/x\"", std::nullopt},
        {"XDG_PICTURES_DIR = \"$HOME/x\"", std::nullopt},
        // Relative, escaping or empty.
        {"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"\"", std::nullopt},
        {"XDG_PICTURES_DIR=", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/../../etc\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/a/../../b\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"/tmp/..\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"~/Pictures\"", std::nullopt},
        {"XDG_PICTURES_DIR=~/Pictures", std::nullopt},
        // What a shell would expand or run.
        {"XDG_PICTURES_DIR=\"$USER/Pictures\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEPATH/Pictures\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/$(id)\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$(touch /tmp/pwned)\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/`id`\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/${EVIL}\"", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/a\"; rm -rf /", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\"b\"", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/a;id", std::nullopt},
        {"XDG_PICTURES_DIR=$HOME/a$(id)", std::nullopt},
        {"XDG_PICTURES_DIR='$HOME/single'", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/unclosed", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOME/tab\there\"", std::nullopt},
        {std::string(kWithNul, sizeof kWithNul - 1), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ccx::parseUserDir(c.text, "PICTURES", home), c.folder) << c.text;
    }
    // $HOME needs an absolute home; an absolute value does not.
    EXPECT_EQ(ccx::parseUserDir("XDG_PICTURES_DIR=\"$HOME/P\"", "PICTURES", "relative/home"), std::nullopt);
    EXPECT_EQ(ccx::parseUserDir("XDG_PICTURES_DIR=\"$HOME/P\"", "PICTURES", ""), std::nullopt);
    EXPECT_EQ(ccx::parseUserDir("XDG_PICTURES_DIR=\"/abs\"", "PICTURES", ""), std::string("/abs"));
    EXPECT_EQ(ccx::parseUserDir("XDG_MUSIC_DIR=\"$HOME/Music\"", "MUSIC", home),
              std::string("/home/ada/Music"));
}

TEST(UserDirsTest, ThePicturesFolderFallsBackToPicturesInTheHome) {
    TempFolder folder;
    const std::string home = folder.file("home");
    const std::string config = folder.file("config");
    fs::create_directories(home);
    folder.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    folder.write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/FromDotConfig\"\n");
    folder.write("hostile/user-dirs.dirs", "XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n");
    folder.write("huge/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Huge\"\n" + std::string(70 * 1024, '#'));
    fs::create_directories(folder.file("folder/user-dirs.dirs"));
    struct Case {
        std::optional<std::string> configHome, home;
        std::string expected;
    };
    const Case cases[] = {
        {config, home, home + "/Bilder"},
        {folder.file("nothing-here"), home, home + "/Pictures"},  // no file
        {std::string("relative/config"), home, home + "/FromDotConfig"},
        {std::string(""), home, home + "/FromDotConfig"},
        {std::nullopt, home, home + "/FromDotConfig"},
        {folder.file("hostile"), home, home + "/Pictures"},
        {folder.file("huge"), home, home + "/Pictures"},
        {folder.file("folder"), home, home + "/Pictures"},
        {config, home + "/", home + "/Bilder"},
        {config, std::string("relative/home"), ""},
        {config, std::nullopt, ""},
        {config, home + "/../home", ""},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("XDG_CONFIG_HOME", c.configHome);
        env.set("HOME", c.home);
        EXPECT_EQ(ccx::getPicturesFolder(), c.expected)
            << c.configHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

}  // namespace
