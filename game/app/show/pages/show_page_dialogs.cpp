// The gallery's pages of the game's dialogs: the help book on each kind of page (with and without
// the back button), the tutorial's book, a query of each kind, the records of a room and of all
// rooms, and the settings. `maho-game --show NAME` (`--lang ja` for Japanese).
#include <string>

#include "game/app/helper_locale.h"
#include "game/app/show/pages/show_dialog_page.h"
#include "game/app/show/show_pages.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/ui_config_popup.h"
#include "game/ui/meta/ui_doc_view_popup.h"
#include "game/ui/meta/ui_query_popup.h"
#include "game/ui/meta/ui_record_popup.h"

namespace {

// The book files are handed to the popup as they are, while the index and the documents go through
// `CxHelper::getLocalized` first.
constexpr const char* kHelpBook = "doc/howto/doc.book";
constexpr const char* kHelpIndex = "doc/howto/doc_index.html";
constexpr const char* kGuideBook = "doc/howto/doc_first.book";
const eng::Size kHelpSize{580, 720};

// Shared by all registrations below. The builder is only stored here; the page calls it when it
// opens its popup, and again each time the popup is reopened.
eng::Scene* page(const std::string& caption, CxShowDialogPage::Builder builder) {
    return CxShowDialogPage::create(caption, std::move(builder));
}

/// The help book as the title and the match open it, on one of its pages.
ccx::CCxPopupView* helpPopup(const std::string& document, bool backButton) {
    // The popup is returned set up but neither added nor shown, as `CxShowDialogPage` does both
    // itself.
    CxUiDocViewPopup* popup = CxUiDocViewPopup::create();
    popup->windowStyle.size = kHelpSize;
    popup->bookFile = kHelpBook;
    // The language is looked up when the popup is built, not when the page is registered, so the
    // static registration below does not depend on a language being chosen already.
    popup->indexDocument = CxHelper::getLocalized(kHelpIndex);
    popup->backButton = backButton;
    popup->setDocumentWithFile(CxHelper::getLocalized(document));
    return popup;
}

ccx::CCxPopupView* queryPopup(int mode, const eng::Size& size, const std::string& document) {
    CxUiQueryPopup* popup = CxUiQueryPopup::create();
    // No handlers are passed for the last two arguments. The page follows the query through the
    // event callback that it sets on the popup.
    popup->makeView(mode, size, CxHelper::getLocalized(document), nullptr, nullptr);
    return popup;
}

// One row makes two gallery pages: `name` as it is with the back button, and `name` with "_noback"
// without it.
struct HelpPage {
    const char* name;
    // May end in a fragment such as "#page2" to start on a later page; the whole string, fragment
    // included, goes through `getLocalized`.
    const char* document;
    const char* what;
};

const HelpPage kHelpPages[] = {
    {"help_index", "doc/howto/doc_index.html", "the help book's index"},
    {"help_rule", "doc/howto/doc_rule.html", "the help book on the first rule page"},
    {"help_hands", "doc/howto/doc_hand_list1.html", "the help book on the first hand list"},
    {"help_opes2", "doc/howto/doc_opes.html#page2",
     "the help book on the second opes page (as the round result opens it)"},
};

// The value is of no interest: initialising it runs the lambda once at static initialisation, and
// that registers every dialog page in this source. The help table has to stay above it, in the
// same source, to be ready by then.
const bool kRegistered = [] {
    for (const HelpPage& help : kHelpPages) {
        // Held as strings and captured by value at both levels, because the inner lambda runs long
        // after this loop has ended. A capture by reference would then point at locals that are
        // gone.
        const std::string document = help.document;
        const std::string what = help.what;
        CxShowPages::add({help.name, what + ", with the back button", [document, what] {
                              return page(what, [document] { return helpPopup(document, true); });
                          }});
        // The row "help_rule", for example, has been added under its own name just above and now
        // follows as "help_rule_noback"; the four rows give eight pages.
        CxShowPages::add(
            {std::string(help.name) + "_noback", what + ", without the back button", [document, what] {
                 return page(what + " (no back button)", [document] { return helpPopup(document, false); });
             }});
    }
    CxShowPages::add(
        {"help_guide", "the tutorial's book before a new player's first turn (no back, no index)", [] {
             return page("the tutorial's book", [] {
                 // Built here and not through `helpPopup`, since it uses the guide book and leaves
                 // `indexDocument` unset.
                 CxUiDocViewPopup* popup = CxUiDocViewPopup::create();
                 popup->windowStyle.size = kHelpSize;
                 popup->bookFile = kGuideBook;
                 popup->backButton = false;
                 popup->setDocumentWithFile(CxHelper::getLocalized("doc/howto/doc_rule.html"));
                 // The cast gives the lambda the base pointer that `Builder` returns; the record
                 // and settings pages do the same.
                 return static_cast<ccx::CCxPopupView*>(popup);
             });
         }});

    CxShowPages::add({"query_ok", "a query with OK alone (mode 0)", [] {
                          return page("query, mode 0", [] {
                              // The window size is chosen per query to suit its document and
                              // buttons, so a changed document may need a new size here.
                              return queryPopup(CxUiQueryPopup::kModeOk, eng::Size(500, 380),
                                                "doc/ui/ui_query_reset.html");
                          });
                      }});
    CxShowPages::add({"query_yes_no", "the quit query: no and yes (mode 1)", [] {
                          return page("query, mode 1", [] {
                              return queryPopup(CxUiQueryPopup::kModeYesNo, eng::Size(500, 280),
                                                "doc/ui/ui_query_finish.html");
                          });
                      }});
    CxShowPages::add({"query_never", "the review query: never, later and yes (mode 2)", [] {
                          return page("query, mode 2", [] {
                              return queryPopup(CxUiQueryPopup::kModeNever, eng::Size(520, 340),
                                                "doc/ui/ui_query_review.html");
                          });
                      }});
    CxShowPages::add({"query_euphoria", "the match's euphoria query (mode 1, with its picture)", [] {
                          return page("query, mode 1: euphoria", [] {
                              return queryPopup(CxUiQueryPopup::kModeYesNo, eng::Size(560, 480),
                                                "doc/ui/ui_query_euphoria_base.html");
                          });
                      }});

    CxShowPages::add({"record_room", "the records of the current room", [] {
                          return page("records of the current room", [] {
                              CxUiRecordPopup* popup = CxUiRecordPopup::create();
                              // The room is read each time the popup is built, so reopening it
                              // shows whichever room is current by then.
                              popup->build(CxGameEntity::ref()->current_room_id);
                              return static_cast<ccx::CCxPopupView*>(popup);
                          });
                      }});
    CxShowPages::add({"record_all", "the records of all rooms together", [] {
                          return page("records of all rooms", [] {
                              CxUiRecordPopup* popup = CxUiRecordPopup::create();
                              // Id 0 stands for no single room but for all of them together.
                              popup->build(0);
                              return static_cast<ccx::CCxPopupView*>(popup);
                          });
                      }});
    CxShowPages::add({"config", "the settings: music, sound effects and fast game", [] {
                          return page("settings", [] {
                              CxUiConfigPopup* popup = CxUiConfigPopup::create();
                              // `build` has to run before the popup is handed over, because the
                              // page shows it straight away.
                              popup->build();
                              return static_cast<ccx::CCxPopupView*>(popup);
                          });
                      }});
    return true;
}();

}  // namespace
