// The application object and the device language.
#include "engine/scene/application.h"

#include <cctype>
#include <cstdlib>

#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"

namespace eng {
namespace {

// Registers the application object, drives a run from launch to shutdown and works out the
// language. run repeats the director's main loop until the director is ending, then hands over to
// finishRun. The language code comes from the override or else from the environment, and is then
// mapped to the enum.
Application* g_application = nullptr;

// A function-local static is built on first use, so an override can be set even while other
// globals are being initialised.
std::string& languageOverride() {
    static std::string code;
    return code;
}

}  // namespace

Application::Application() {
    g_application = this;
}

Application::~Application() {
    // An application constructed later may have taken the pointer over; it is then left alone.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

int Application::run() {
    // A failed launch skips finishRun, so applicationWillTerminate is not called.
    if (!applicationDidFinishLaunching()) return 1;
    Director* director = Director::getInstance();
    while (!director->isEnding()) director->mainLoop();
    finishRun();
    return 0;
}

void Application::finishRun() {
    applicationWillTerminate();
    Director* director = Director::getInstance();
    director->reset();
    // The reset keeps the director's view, so it can still be fetched and ended here.
    if (GLView* view = director->getOpenGLView()) view->end();
}

// LANG=C.UTF-8 yields "c" and is skipped, as is a value that starts with a non-letter. LANGUAGE=ja
// wins even when LC_ALL=C, because it is asked first.
std::string Application::languageCodeFrom(const std::function<const char*(const char*)>& getVariable) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getVariable(name);
        if (!value || !*value) continue;
        // "ja_JP.UTF-8", "ja:en", "de_DE@euro": the leading letters name the language.
        std::string code;
        for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        }
        // The C and POSIX locales name no language; look further.
        if (code.empty() || code == "c" || code == "posix") continue;
        return code;
    }
    return "en";
}

void Application::setLanguageOverride(const std::string& code) {
    languageOverride() = code;
}

std::string Application::getCurrentLanguageCode() {
    if (!languageOverride().empty()) return languageOverride();
    return languageCodeFrom([](const char* name) { return std::getenv(name); });
}

// Compares exactly, in lower case. Overrides are not lower-cased, so "JA" gives kOther.
LanguageType Application::languageTypeFromCode(const std::string& code) {
    if (code == "en") return LanguageType::kEnglish;
    if (code == "ja") return LanguageType::kJapanese;
    if (code == "zh") return LanguageType::kChinese;
    if (code == "ko") return LanguageType::kKorean;
    if (code == "fr") return LanguageType::kFrench;
    if (code == "de") return LanguageType::kGerman;
    if (code == "es") return LanguageType::kSpanish;
    if (code == "it") return LanguageType::kItalian;
    return LanguageType::kOther;
}

LanguageType Application::getCurrentLanguage() {
    return languageTypeFromCode(getCurrentLanguageCode());
}

}  // namespace eng
