// The document checker: documents, books and style sheets through the project's document reader.
#include "tools/assets/doccheck/doc_check.h"

#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "framework/doc/common/doc_navigation.h"
#include "framework/doc/common/doc_parser.h"
#include "framework/doc/common/doc_utility.h"
#include "framework/doc/common/style.h"
#include "framework/storage/file_utils.h"
#include "framework/storage/xml.h"
#include "game/progress/doc_values.h"
#include "tools/assets/common/sheet_reader.h"
#include "tools/assets/doccheck/check_builder.h"

namespace fs = std::filesystem;

namespace assets {

namespace {

using ccx::DocCommon::DocParser;
using ccx::DocCommon::Style;

// The style the document popup gives every document before the document's own styles.
constexpr const char* kTextFont = "fonts/mplus-1p-medium.ttf";
// The help book's page: the popup's content size.
const eng::Size kPopupSize(580.0f, 720.0f);
// isJapanese and toEnglish use the length 3 of this suffix as a plain number, so a suffix of
// another length means changing them too.
constexpr const char* kJapanese = "-ja";

// Looks at the stem only, so "doc/a-ja.html" is Japanese whatever its extension. The stem must be
// longer than the suffix: a file named just "-ja.html" counts as English, since cutting the suffix
// would leave it no name.
bool isJapanese(const std::string& rel) {
    const std::string stem = fs::path(rel).stem().string();
    return stem.size() > 3 && stem.compare(stem.size() - 3, 3, kJapanese) == 0;
}

// "doc/a-ja.html" -> "doc/a.html"; other names as they are.
std::string toEnglish(const std::string& rel) {
    if (!isJapanese(rel)) return rel;
    const fs::path path(rel);
    const std::string stem = path.stem().string();
    return (path.parent_path() / (stem.substr(0, stem.size() - 3) + path.extension().string()))
        .generic_string();
}

// The Japanese name of a document or a page URL, as the game makes it (the suffix before the
// last dot of the whole text).
std::string toJapanese(const std::string& url) {
    return ccx::CCxFileUtils::appendSuffixToFileName(url, kJapanese);
}

// The set is sorted, so the same items give the same text on each run. An empty set gives an empty
// string.
std::string joinSet(const std::set<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Reads an XML file as the viewer does; on failure the reason with its line.
bool readXml(const std::string& path, ccx::CCxXml& xml, std::string& error) {
    // The project's reader gives only success or failure. On failure the file is parsed a second
    // time with tinyxml2 alone, just to get an error text; if that parse succeeds, the cause lies
    // outside the XML itself and the general reason is given.
    if (xml.readDocumentFromFile(path, tinyxml2::COLLAPSE_WHITESPACE)) return true;
    tinyxml2::XMLDocument plain(true, tinyxml2::COLLAPSE_WHITESPACE);
    if (plain.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        error = plain.ErrorStr();
    } else {
        error = "empty, unreadable or too large";
    }
    return false;
}

// What a document offers the others and its twin.
struct DocFacts {
    std::string rel;
    bool japanese = false;
    // Stays false when the file could not be parsed. The sets are then empty for want of reading,
    // so checkTwin must not compare them.
    bool read = false;
    std::set<std::string> sections;
    std::set<std::string> values;
    std::set<std::string> frames;
    std::set<std::string> links;  // targets as the English twin would write them
    std::set<std::string> places;
};

// Collects facts in one pass over the files and judges them against each other in later passes.
// docs_ and bookPages_ are filled by checkDocument and checkBook, and the twin and picture checks
// read them afterwards. An object serves for one run only, since run moves the report out.
class Checker {
  public:
    explicit Checker(const std::string& resourcesDir) : root_(fs::path(resourcesDir)) {}

    DocCheckReport run(const std::string& docFolder) {
        std::vector<std::string> documents, books, sheets, styles;
        std::error_code ec;
        // The iterator is used with an error code throughout, so an unreadable folder does not
        // throw here. An error while opening or stepping ends the loop and is reported below
        // together with the case of no documents.
        for (auto it = fs::recursive_directory_iterator(root_ / docFolder, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const std::string rel = fs::relative(it->path(), root_).generic_string();
            const std::string ext = it->path().extension().string();
            if (ext == ".html") documents.push_back(rel);
            if (ext == ".book") books.push_back(rel);
            if (ext == ".plist") sheets.push_back(rel);
            if (ext == ".xml") styles.push_back(rel);
        }
        if (ec || documents.empty())
            problem(docFolder, "no documents found under " + (root_ / docFolder).string());
        // The order in which a directory is walked is not specified; sorting keeps the order of
        // the reported problems the same from run to run.
        for (auto* list : {&documents, &books, &sheets, &styles}) std::sort(list->begin(), list->end());

        // The order of these passes matters. Twins can be compared only once docs_ holds both
        // languages, book twins only once bookPages_ is full, and pictures only once the frames of
        // all documents are known.
        for (const std::string& rel : styles) checkStyleSheet(rel);
        for (const std::string& rel : documents) checkDocument(rel);
        for (const std::string& rel : documents) checkTwin(rel);
        for (const std::string& rel : books) checkBook(rel);
        for (const std::string& rel : books) checkBookTwin(rel);
        for (const std::string& rel : sheets) checkPicturesShown(rel);

        report_.documents = static_cast<int>(documents.size());
        report_.books = static_cast<int>(books.size());
        report_.styleSheets = static_cast<int>(styles.size());
        return std::move(report_);
    }

  private:
    // Returns nothing, so a check that cannot go on can write "return problem(...)" to report and
    // leave in one statement.
    void problem(const std::string& rel, const std::string& text) {
        report_.problems.push_back(rel + ": " + text);
    }
    std::string full(const std::string& rel) const { return (root_ / rel).generic_string(); }
    // The resource-relative name of a full path, or "" when it lies outside the resources.
    std::string relOf(const std::string& fullPath) const {
        // The slash at the end keeps a sibling folder from matching: with the root "/r",
        // "/r/doc/a.html" gives "doc/a.html", while "/r2/a.html" gives "". Both sides are compared
        // as text, so the root must be spelt as it is in the full paths.
        const std::string base = root_.generic_string() + "/";
        return fullPath.rfind(base, 0) == 0 ? fullPath.substr(base.size()) : std::string();
    }
    // Takes the empty name that relOf gives for an outside path and answers false, so callers need
    // no test of their own. Folders do not count, and a file system error also reads as false.
    bool exists(const std::string& rel) const {
        std::error_code ec;
        return !rel.empty() && fs::is_regular_file(root_ / rel, ec);
    }

    // --- Style sheets -----------------------------------------------------------------------------
    void checkStyleSheet(const std::string& rel) {
        ccx::CCxXml xml;
        std::string error;
        if (!readXml(full(rel), xml, error)) return problem(rel, "does not parse: " + error);
        // The walk covers all top-level elements, as a style sheet may have several side by side.
        // It finds entries that would be dropped without a word; the load at the end then tests
        // the file with the project's own style reader.
        for (const tinyxml2::XMLElement* top = xml.getDocument()->FirstChildElement(); top;
             top = top->NextSiblingElement()) {
            if (std::string(top->Name()) != "style") {
                problem(rel, "line " + std::to_string(top->GetLineNum()) + ": <" + top->Name() +
                                 "> is not a style element and is ignored");
                continue;
            }
            checkStyleChildren(rel, top);
        }
        Style style;
        if (!style.load(full(rel))) problem(rel, "the style reader refuses it");
    }

    void checkStyleChildren(const std::string& rel, const tinyxml2::XMLElement* style) {
        static const std::set<std::string> kTags = {"body", "h1", "div", "a", "img"};
        for (const tinyxml2::XMLElement* child = style->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            const std::string name = child->Name();
            // A class needs an underscore and at least one character after it: "_note" passes, "_"
            // alone is reported, and so is "h2", which is not in kTags.
            if ((name.size() < 2 || name[0] != '_') && !kTags.count(name)) {
                problem(rel, "line " + std::to_string(child->GetLineNum()) + ": <" + name +
                                 "> is neither a class (_name) nor a tag style, and is ignored");
            }
        }
    }

    // --- Documents --------------------------------------------------------------------------------
    // The sections a document marks, read once (for links into it).
    const std::set<std::string>* sectionsOf(const std::string& rel) {
        const auto it = sections_.find(rel);
        if (it != sections_.end()) return it->second.read ? &it->second.sections : nullptr;
        // The entry is made before reading, so a failed read is remembered too and not tried
        // again. References into a std::map stay valid when other entries are added, which is why
        // a pointer to the set may be returned.
        DocFacts& facts = sections_[rel];
        ccx::CCxXml xml;
        std::string error;
        if (!exists(rel) || !readXml(full(rel), xml, error)) return nullptr;
        facts.read = true;
        const tinyxml2::XMLElement* body = xml.getDocument()->FirstChildElement("body");
        for (const tinyxml2::XMLElement* a = body ? body->FirstChildElement("a") : nullptr; a;
             a = a->NextSiblingElement("a")) {
            if (const char* name = a->Attribute("name")) facts.sections.insert(name);
        }
        return &facts.sections;
    }

    // Lays the document out with the project's parser over a CheckBuilder, then walks the XML
    // again for what the parser passes over. What both find goes into docs_, where the twin and
    // picture checks look for it.
    void checkDocument(const std::string& rel) {
        DocFacts& facts = docs_[rel];
        facts.rel = rel;
        facts.japanese = isJapanese(rel);
        ccx::CCxXml xml;
        std::string error;
        if (!readXml(full(rel), xml, error)) return problem(rel, "does not parse: " + error);
        facts.read = true;
        const tinyxml2::XMLDocument& document = *xml.getDocument();

        // Must be declared before the parser, which holds its address, so that it is destroyed
        // after it. It also keeps alive the nodes that checkPlaces asks the parser for at the end.
        CheckBuilder builder;
        builder.viewSize = kPopupSize;
        DocParser parser(&builder);
        Style::StyleSet& base = parser.getStyle().getBaseStyleSet();
        // Every block gets a font here, before parsing, so that a document which names none does
        // not have its texts reported by createText. The font also ends up in builder.fonts and is
        // looked for in the resources like the others.
        for (Style::Block& block : base.blocks) block.text.font.set(kTextFont);
        base[Style::StyleSet::kDiv].text.color.set(eng::Color3B::BLACK);
        base[Style::StyleSet::kH1].text.fontSize.set(*base[Style::StyleSet::kH1].text.fontSize * 1.2f);
        base[Style::StyleSet::kA].text.color.set(eng::Color3B::BLUE);
        parser.initDocParam();
        // Given before parsing, since relative links and sheets are resolved against the
        // document's own path.
        parser.setLocation(full(rel), "");
        if (!parser.parseRoot(document))
            problem(rel, "has no body (after an optional head) as its first elements");
        if (parser.getTitle().empty()) problem(rel, "has no title for the window");
        for (const std::string& text : builder.problems) problem(rel, text);
        facts.frames = builder.framesUsed;
        for (const std::string& font : builder.fonts) {
            if (!exists(font)) problem(rel, "the font " + font + " is not in the resources");
        }

        // Runs after the parse because it asks the parser's style for the classes the document
        // uses.
        walkElements(rel, document, parser, facts);
        // Looked up by the English name, so both languages of a document are held to the same
        // values, links and places. Null means that no screen is known to fill it; then each value
        // and each link with a scheme becomes a problem.
        const CxDocValues::DocumentNames* names = CxDocValues::findDocumentNames(toEnglish(rel));
        checkLinks(rel, builder.links, names, facts);
        checkValues(rel, names, facts);
        if (names) checkPlaces(rel, *names, parser, facts);
    }

    // Everything the parser does not report: head links, values, classes and section markers.
    void walkElements(const std::string& rel, const tinyxml2::XMLDocument& document, const DocParser& parser,
                      DocFacts& facts) {
        // A std::function, so that the lambda can call itself. The depth is 0 for a top element
        // such as body and 1 for its direct children; the rules for a elements below depend on it.
        std::function<void(const tinyxml2::XMLElement*, int)> walk = [&](const tinyxml2::XMLElement* e,
                                                                         int depth) {
            const std::string name = e->Name();
            const std::string line = "line " + std::to_string(e->GetLineNum()) + ": ";
            if (name == "link") {
                const char* relAttr = e->Attribute("rel");
                const char* href = e->Attribute("href");
                if (!relAttr || !href) {
                    problem(rel, line + "a link needs rel and href");
                } else if (std::string(relAttr) == "stylesheet" || std::string(relAttr) == "spritesheet") {
                    // A target outside the resources becomes "" in relOf and fails exists, so it
                    // is reported in the same way as a missing file.
                    const std::string target = relOf(ccx::DocCommon::resolveUrl(href, full(rel)));
                    if (!exists(target))
                        problem(rel, line + "links " + href + ", which is not in the resources");
                }
            } else if (name == "value") {
                const char* valueName = e->Attribute("name");
                if (!valueName || !*valueName) {
                    problem(rel, line + "a value without a name shows nothing");
                } else {
                    facts.values.insert(valueName);
                }
            } else if (name == "a" && depth == 1 && !e->Attribute("href")) {
                // Only an a element without href directly under body is a section marker, the same
                // level at which sectionsOf looks for them.
                const char* section = e->Attribute("name");
                if (!section)
                    problem(rel, line + "a section marker without a name");
                else if (!facts.sections.insert(section).second)
                    problem(rel, line + "the section " + std::string(section) + " is marked twice");
                else if (std::string(section).find('.') != std::string::npos)
                    problem(rel, line + "a section name with a dot would take the language suffix");
            }
            // Depth 2 or more means that the link sits inside a block; links placed directly under
            // body are not tested.
            if (name == "a" && e->Attribute("href") && depth >= 2 && sharesBlockWithText(e)) {
                problem(rel, line + "the link to " + std::string(e->Attribute("href")) +
                                 " shares its block with text: each goes on a line of its own");
            }
            if (const char* className = e->Attribute("class")) {
                if (!parser.getStyle().getClass(className))
                    problem(rel, line + "the class " + std::string(className) + " is defined nowhere");
            }
            if (const char* font = e->Attribute("font-src")) {
                if (!exists(font))
                    problem(rel, line + "the font " + std::string(font) + " is not in the resources");
            }
            if (name == "style") return;  // style sheet entries are not mark-up
            for (const tinyxml2::XMLElement* child = e->FirstChildElement(); child;
                 child = child->NextSiblingElement())
                walk(child, depth + 1);
        };
        for (const tinyxml2::XMLElement* top = document.FirstChildElement(); top;
             top = top->NextSiblingElement())
            walk(top, 0);
    }

    // A block lays its texts and links out one below the other, so a link inside a sentence
    // breaks the sentence into three lines.
    static bool sharesBlockWithText(const tinyxml2::XMLElement* link) {
        const tinyxml2::XMLNode* parent = link->Parent();
        for (const tinyxml2::XMLNode* node = parent ? parent->FirstChild() : nullptr; node;
             node = node->NextSibling()) {
            if (node == link) continue;
            const tinyxml2::XMLText* text = node->ToText();
            const tinyxml2::XMLElement* element = node->ToElement();
            if ((text && text->Value() && *text->Value()) ||
                (element && std::string(element->Name()) == "value"))
                return true;
        }
        return false;
    }

    void checkLinks(const std::string& rel, const std::vector<std::string>& links,
                    const CxDocValues::DocumentNames* names, DocFacts& facts) {
        for (const std::string& href : links) {
            if (href.empty()) {
                problem(rel, "a link without a target");
                continue;
            }
            if (ccx::DocCommon::isUrlWithScheme(href)) {
                const bool action = href.rfind("self://", 0) == 0;
                const bool web = href.rfind("https://", 0) == 0 || href.rfind("http://", 0) == 0;
                // An action link must be listed for this document letter by letter, while web
                // links are allowed or refused as a whole. Any other scheme counts as not handled,
                // as does every link with a scheme when names is null.
                const bool handled = action ? names && std::count(names->actionLinks.begin(),
                                                                  names->actionLinks.end(), href) > 0
                                            : web && names && names->webLinks;
                if (!handled)
                    problem(rel, "the link " + href + " is handled by no screen that shows this document");
                facts.links.insert(href);
                continue;
            }
            std::string path, section;
            // The href is first made a full path from the document's own place, then the section
            // is split off, and relOf cuts the root. A target that does not exist is left out of
            // facts.links, so it is not reported again as a difference between the twins.
            ccx::DocCommon::splitUrl(ccx::DocCommon::resolveUrl(href, full(rel)), &path, &section);
            const std::string target = relOf(path);
            if (!exists(target)) {
                problem(rel, "the link " + href + " leads to no document");
                continue;
            }
            if (isJapanese(target) != facts.japanese) {
                problem(rel, "the link " + href + " leads to a document of the other language");
            }
            if (!section.empty()) {
                const std::set<std::string>* sections = sectionsOf(target);
                if (!sections || !sections->count(section))
                    problem(rel, "the link " + href + " names a section " + target + " does not mark");
            }
            // Stored in the English form so that twins can be compared: "b-ja.html#s" in a
            // Japanese document and "b.html#s" in the English one both become "doc/b.html#s" when
            // they lie in doc.
            facts.links.insert(toEnglish(target) + (section.empty() ? "" : "#" + section));
        }
    }

    // Compares both ways. If the screen gives {a, b} and the document shows {b, c}, c is reported
    // as filled by no screen and a as not shown. The first kind gets a line for each value, the
    // second a single line for all.
    void checkValues(const std::string& rel, const CxDocValues::DocumentNames* names, const DocFacts& facts) {
        std::set<std::string> provided;
        if (names) provided.insert(names->values.begin(), names->values.end());
        for (const std::string& value : facts.values) {
            if (!provided.count(value)) problem(rel, "the value " + value + " is filled by no screen");
        }
        std::set<std::string> missing;
        for (const std::string& value : provided) {
            if (!facts.values.count(value)) missing.insert(value);
        }
        if (!missing.empty())
            problem(rel, "the screen fills values the document does not show: " + joinSet(missing));
    }

    void checkPlaces(const std::string& rel, const CxDocValues::DocumentNames& names, const DocParser& parser,
                     DocFacts& facts) {
        for (const CxDocValues::NamedPlace& place : names.places) {
            const std::string label = ccx::DocCommon::DocNodeName{place.name, place.index}.getName();
            // The cast relies on the parser's nodes having been made by CheckBuilder, which
            // creates nothing but CheckNode objects. Their kind then tells a text from a button or
            // an image.
            const auto* node = static_cast<const CheckNode*>(parser.getNodeWithName(place.name, place.index));
            if (!node) {
                problem(rel, "the screen needs the named place " + label + ", which the document lacks");
            } else if (place.label && node->kind != "text") {
                problem(rel,
                        "the screen sets the text of " + label + ", which is not a text but a " + node->kind);
            }
            facts.places.insert(label);
        }
    }

    // --- Twins ------------------------------------------------------------------------------------
    void checkTwin(const std::string& rel) {
        const DocFacts& facts = docs_[rel];
        // The Japanese side only asks whether its English document exists. The contents are
        // compared from the English side alone, so that a difference is not reported twice.
        if (facts.japanese) {
            if (!docs_.count(toEnglish(rel))) problem(rel, "has no English document " + toEnglish(rel));
            return;
        }
        const std::string twinRel = toJapanese(rel);
        const auto twin = docs_.find(twinRel);
        if (twin == docs_.end()) return problem(rel, "has no Japanese document " + twinRel);
        // A document that did not parse still has its entry in docs_, so its twin is not called
        // missing; only the comparison is left out, as the parse error has been reported already.
        if (!facts.read || !twin->second.read) return;
        compare(rel, twinRel, "sections", facts.sections, twin->second.sections);
        compare(rel, twinRel, "values", facts.values, twin->second.values);
        compare(rel, twinRel, "pictures", facts.frames, twin->second.frames);
        compare(rel, twinRel, "links", facts.links, twin->second.links);
    }

    void compare(const std::string& rel, const std::string& twinRel, const char* what,
                 const std::set<std::string>& a, const std::set<std::string>& b) {
        std::set<std::string> onlyA, onlyB;
        // set_difference needs sorted input, which std::set provides. For {x, y} against {y, z}
        // the first call gives x, reported under rel, and the second gives z, reported under
        // twinRel: each line stands under the document that has the extra item.
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(onlyA, onlyA.end()));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::inserter(onlyB, onlyB.end()));
        if (!onlyA.empty())
            problem(rel, std::string(what) + " that " + twinRel + " lacks: " + joinSet(onlyA));
        if (!onlyB.empty())
            problem(twinRel, std::string(what) + " that " + rel + " lacks: " + joinSet(onlyB));
    }

    // --- Books ------------------------------------------------------------------------------------
    void checkBook(const std::string& rel) {
        ccx::CCxXml xml;
        std::string error;
        if (!readXml(full(rel), xml, error)) return problem(rel, "does not parse: " + error);
        const tinyxml2::XMLElement* root = xml.getDocument()->RootElement();
        if (!root || std::string(root->Name()) != "body") return problem(rel, "the root of a book is body");
        std::vector<std::string> hrefs;
        std::set<std::string> pages;
        for (const tinyxml2::XMLNode* node = root->FirstChild(); node; node = node->NextSibling()) {
            const tinyxml2::XMLElement* e = node->ToElement();
            const std::string line = "line " + std::to_string(node->GetLineNum()) + ": ";
            if (!e) {
                // Nodes that are neither elements nor text, such as XML comments, are passed over
                // in silence.
                if (node->ToText()) problem(rel, line + "text between the pages is not a page");
                continue;
            }
            const char* href = e->Attribute("href");
            if (std::string(e->Name()) != "a" || !href || !*href) {
                problem(rel, line + "a page is an a element with an href");
                continue;
            }
            hrefs.push_back(href);
            if (ccx::DocCommon::isUrlWithScheme(href)) {
                problem(rel, line + std::string(href) + " is not a document");
                continue;
            }
            const std::string url = ccx::DocCommon::Utility::getFullPath(full(rel), href);
            if (!pages.insert(url).second) problem(rel, line + std::string(href) + " is a page twice");
            // A book names the English page, and the Japanese one is derived from it: for
            // "doc/a.html#s" the files doc/a.html and doc/a-ja.html must both exist and both mark
            // the section s.
            for (const std::string& page : {url, toJapanese(url)}) {
                std::string path, section;
                ccx::DocCommon::splitUrl(page, &path, &section);
                const std::string target = relOf(path);
                if (!exists(target)) {
                    problem(rel, line + "the page " + (target.empty() ? page : target) + " does not exist");
                } else if (!section.empty() && (!sectionsOf(target) || !sectionsOf(target)->count(section))) {
                    problem(rel, line + "the page " + target + " marks no section " + section);
                } else if (page == url && isJapanese(target)) {
                    // Asked only for the URL as written, since the derived one is meant to be
                    // Japanese.
                    problem(rel, line + "pages are named in English; the popup picks the language");
                }
            }
        }
        // The viewer's own reading of the book gives the same pages.
        ccx::DocCommon::DocNavigation navigation;
        if (!navigation.setBookFile(full(rel), "", true, nullptr)) {
            // pages leaves out links with a scheme and counts a repeated page once, so a book with
            // such entries may show a different count here besides the problem already noted for
            // the line.
            problem(rel, "the document viewer does not read it as a book");
        } else if (navigation.getTotalPages() != static_cast<int>(pages.size())) {
            problem(rel,
                    "the document viewer reads " + std::to_string(navigation.getTotalPages()) + " pages");
        }
        bookPages_[rel] = hrefs;
    }

    // A Japanese book lists the pages of its English book: the popup localises each page itself.
    void checkBookTwin(const std::string& rel) {
        if (!isJapanese(rel)) return;
        const auto english = bookPages_.find(toEnglish(rel));
        if (english == bookPages_.end()) return problem(rel, "has no English book " + toEnglish(rel));
        // Compares the lists as written, so the order of the pages counts as well. A Japanese book
        // therefore holds "a.html" and not "a-ja.html".
        if (english->second != bookPages_[rel])
            problem(rel, "lists other pages than " + toEnglish(rel) + " (the popup localises each page)");
    }

    // --- Pictures ---------------------------------------------------------------------------------
    void checkPicturesShown(const std::string& rel) {
        SheetInfo info;
        std::string error;
        if (!readSheetPlist(full(rel), info, error)) return problem(rel, "cannot be read: " + error);
        // Frames are gathered by name over all documents, whatever sheet they came from. A picture
        // shown in one language only is reported for the other, and one shown nowhere gets two
        // lines.
        std::set<std::string> english, japanese;
        for (const auto& [docRel, facts] : docs_)
            (facts.japanese ? japanese : english).insert(facts.frames.begin(), facts.frames.end());
        for (const auto& [name, frame] : info.frames) {
            if (!english.count(name))
                problem(rel, "the picture " + name + " is shown by no English document");
            if (!japanese.count(name))
                problem(rel, "the picture " + name + " is shown by no Japanese document");
        }
    }

    fs::path root_;
    DocCheckReport report_;
    std::map<std::string, DocFacts> docs_;
    std::map<std::string, DocFacts> sections_;
    std::map<std::string, std::vector<std::string>> bookPages_;
};

}  // namespace

DocCheckReport checkDocuments(const std::string& resourcesDir, const std::string& docFolder) {
    std::error_code ec;
    // The root is brought to its plain absolute form because relOf compares paths as text; a ".."
    // left in it could make files inside the resources look as if they were outside. If that
    // fails, the folder is used as given.
    const std::string root = fs::weakly_canonical(fs::path(resourcesDir), ec).generic_string();
    return Checker(ec ? resourcesDir : root).run(docFolder);
}

// Gives the counts first, then one indented line for each problem, and last a verdict taken from
// report.ok().
std::string formatDocReport(const DocCheckReport& report) {
    std::ostringstream out;
    out << "checked " << report.documents << " documents, " << report.books << " books, "
        << report.styleSheets << " style sheets\n";
    out << "problems: " << report.problems.size() << "\n";
    for (const std::string& problem : report.problems) out << "  " << problem << "\n";
    out << (report.ok() ? "documents: ok\n" : "documents: FAILED\n");
    return out.str();
}

}  // namespace assets
