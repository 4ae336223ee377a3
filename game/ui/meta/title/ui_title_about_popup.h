// The about box of the title: the author document with the versions, its links handed back.
#pragma once

#include <functional>
#include <string>

#include "game/ui/meta/ui_doc_view_popup.h"

/// Shows "doc/ui/ui_author.html" (in the player's language) with the version text in its value
/// "ver_desc". No link opens another document: each goes to `linkCallback` (the title decides
/// between the ranking and the platform).
class CxUiTitleAboutPopup : public CxUiDocViewPopup {
  public:
    static constexpr const char* kDocument = "doc/ui/ui_author.html";

    static CxUiTitleAboutPopup* create();
    /// Shows the document with the version text.
    void build(const std::string& versionText);

    /// The text of the versions: the application's (as the platform reports it), the core's and
    /// the save file's ("new" while the progress has neither been saved nor loaded).
    static std::string getVersionText(const std::string& appVersion, uint32_t coreVersion,
                                      uint32_t saveVersion);

    std::function<void(const std::string& url)> linkCallback;

  protected:
    bool onTouchedLink(const std::string& url) override;
};
