// Localised asset paths follow the device language the engine reads from the environment.
#include "game/app/helper_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets LANGUAGE (which the engine reads first) for one test and puts it back afterwards.
class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* old = std::getenv("LANGUAGE")) saved_ = old;
    }
    void TearDown() override {
        if (saved_)
            setenv("LANGUAGE", saved_->c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }
    static void speak(const char* language) { setenv("LANGUAGE", language, 1); }

  private:
    std::optional<std::string> saved_;
};

TEST_F(LanguageTest, JapaneseDeviceGetsTheJapaneseAssets) {
    speak("ja_JP.UTF-8");
    EXPECT_TRUE(CxHelper::isJapanese());
    struct Case {
        const char* path;
        const char* localized;
    };
    const Case cases[] = {
        {"string/string.xml", "string/string-ja.xml"},
        {"doc/ui/ui_author.html", "doc/ui/ui_author-ja.html"},
        {"doc/howto/doc_opes.html#page2", "doc/howto/doc_opes-ja.html#page2"},  // the fragment stays after
        {"doc/howto/readme", "doc/howto/readme-ja"},                            // no dot: at the end
        {"my.folder/readme", "my.folder/readme-ja"},  // a folder's dot is not the file's
    };
    for (const Case& c : cases) EXPECT_EQ(CxHelper::getLocalized(c.path), c.localized) << c.path;
    EXPECT_EQ(CxHelper::getLocalizedFolder("doc/howto/doc_opes.html"), "doc/howto/ja/doc_opes.html");
    EXPECT_EQ(CxHelper::getLocalizedFolder("table.csv"), "ja/table.csv");
}

TEST_F(LanguageTest, OtherLanguagesKeepTheDefaultAssets) {
    for (const char* language : {"en_US.UTF-8", "fr", "zh_CN"}) {
        speak(language);
        EXPECT_FALSE(CxHelper::isJapanese()) << language;
        EXPECT_EQ(CxHelper::getLocalized("string/string.xml"), "string/string.xml") << language;
        EXPECT_EQ(CxHelper::getLocalizedFolder("doc/a.html"), "doc/a.html") << language;
    }
}

}  // namespace
