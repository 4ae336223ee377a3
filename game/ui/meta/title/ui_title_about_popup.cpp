// The about box: the version text in the author document, and its links.
#include "game/ui/meta/title/ui_title_about_popup.h"

#include <cstdio>

#include "game/app/helper_locale.h"
#include "game/progress/doc_values.h"
#include "game/ui/meta/title/ui_title_scene.h"

// Turns packed version numbers into text, shows that text in the about box and passes touched
// links on to linkCallback. A packed version holds its first number above the low 16 bits and the
// other two in one byte each, so 0x00010203 reads ver.1.2.3.
std::string getVersionString(uint32_t version) {
    char text[40];
    std::snprintf(text, sizeof text, "ver.%u.%u.%u", version >> 16, (version >> 8) & 255u, version & 255u);
    return text;
}

CxUiTitleAboutPopup* CxUiTitleAboutPopup::create() {
    return eng::createAutoreleased<CxUiTitleAboutPopup>();
}

std::string CxUiTitleAboutPopup::getVersionText(const std::string& appVersion, uint32_t coreVersion,
                                                uint32_t saveVersion) {
    // A save version of 0 is shown as the word new instead of ver.0.0.0.
    return " ver." + appVersion + " " + "\nCore " + getVersionString(coreVersion) + " " + "\nSave " +
           (saveVersion == 0 ? std::string("new") : getVersionString(saveVersion));
}

void CxUiTitleAboutPopup::build(const std::string& versionText) {
    eng::ValueMap values;
    values[CxDocValues::kVersion] = eng::Value(versionText);
    setDocumentWithFile(CxHelper::getLocalized(kDocument), &values);
}

bool CxUiTitleAboutPopup::onTouchedLink(const std::string& url) {
    if (linkCallback) {
        // Called through a copy, so the function stays alive even if the call replaces
        // linkCallback or destroys the popup.
        std::function<void(const std::string&)> callback = linkCallback;
        callback(url);
    }
    return false;
}
