// The application object: launch, background and foreground callbacks, the main loop, the language.
#pragma once

#include <functional>
#include <string>

namespace eng {

/// Languages the engine tells apart (ISO 639-1 codes through getCurrentLanguageCode).
enum class LanguageType {
    kEnglish,
    kJapanese,
    kChinese,
    kKorean,
    kFrench,
    kGerman,
    kSpanish,
    kItalian,
    kOther
};

/// The one application object; the game derives from it. On the desktop, the window being
/// minimised or hidden sends it to the background, restoring it brings it to the foreground.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application object, or none before one is constructed.
    static Application* getInstance();

    /// Creates the view and runs the first scene; false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// The main loop ended (the window was closed, or the director was ended) and the scenes are
    /// still there: the last moment to keep what must outlive the run. Nothing by default.
    virtual void applicationWillTerminate() {}

    /// Launches, runs frames until the director ends, tells the application it terminates, then
    /// leaves every scene and closes the view; the exit status (1 when launching failed).
    int run();
    /// The end of `run` after the loop: `applicationWillTerminate`, the director's reset, the
    /// view closed. For programs that run the loop themselves.
    void finishRun();

    /// The device language, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG (the first that names one),
    /// unless a language was set with `setLanguageOverride`.
    static LanguageType getCurrentLanguage();
    /// Its two-letter code ("en", "ja"); "en" when no variable names a language.
    static std::string getCurrentLanguageCode();
    /// Uses this language code instead of the environment's (a command-line choice); "" goes
    /// back to the environment. Main thread only.
    static void setLanguageOverride(const std::string& code);
    /// The same rule over any source of variables (for tests).
    static std::string languageCodeFrom(const std::function<const char*(const char*)>& getVariable);
    static LanguageType languageTypeFromCode(const std::string& code);
};

}  // namespace eng
