// The current URL, the history and the book of a document viewer.
#include "framework/doc/common/doc_navigation.h"

#include <tinyxml2.h>

#include "engine/core/file_utils.h"
#include "framework/doc/common/attrib.h"
#include "framework/doc/common/doc_utility.h"
#include "framework/storage/xml.h"

namespace ccx::DocCommon {

namespace {

std::string fullPathOf(const std::string& path) {
    if (path.empty()) return path;
    std::string full = eng::FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

}  // namespace

void DocNavigation::setLocation(const std::string& url, bool isFile) {
    std::string path;
    splitUrl(url, &path, &sectionName_);
    documentPath_ = fullPathOf(path);
    // Built from the full path, so that it can match the book's URLs, which are resolved against a
    // full path as well.
    currentUrl_ = sectionName_.empty() ? documentPath_ : documentPath_ + "#" + sectionName_;
    isFile_ = isFile;
}

std::string DocNavigation::resolve(const std::string& url) const {
    return resolveUrl(url, documentPath_);
}

bool DocNavigation::pushHistory(const std::string& url) {
    if (url.empty()) return false;
    history_.push_back(url);
    while (history_.size() > kMaxHistory) history_.pop_front();
    return true;
}

bool DocNavigation::popHistory(std::string* url) {
    if (history_.empty()) return false;
    // A null url just drops the entry.
    if (url) *url = history_.back();
    history_.pop_back();
    return true;
}

void DocNavigation::clearBook() {
    book_.clear();
    currentPage_ = -1;
}

bool DocNavigation::setBookFile(const std::string& path, const std::string& content, bool isFile,
                                const PageFilter& filter) {
    // Clearing comes before any check, so a failed load leaves an empty book and no current page.
    // Loading does not choose a page either; updateCurrentPageFromUrl does that afterwards.
    clearBook();
    if (path.empty() && content.empty()) return true;
    // The path is the base for relative links even when the book itself is read from content.
    const std::string bookPath = fullPathOf(path);
    CCxXml xml;
    const bool read = isFile ? xml.readDocumentFromFile(bookPath, tinyxml2::COLLAPSE_WHITESPACE)
                             : xml.readDocumentFromString(content, tinyxml2::COLLAPSE_WHITESPACE);
    const tinyxml2::XMLElement* root = read ? xml.getDocument()->RootElement() : nullptr;
    if (!root || !isStrcmp(root->Name(), "body")) return false;
    for (const tinyxml2::XMLElement* a = root->FirstChildElement("a"); a; a = a->NextSiblingElement("a")) {
        const char* href = a->Attribute("href");
        if (!href) continue;
        std::string url = isUrlWithScheme(href) ? std::string(href) : Utility::getFullPath(bookPath, href);
        // The filter runs before the page is made, so a URL it rewrites is the one stored and
        // later looked up.
        if (filter && !filter(url)) continue;
        DocUrl* page = DocUrl::create(url);
        const int index = book_.add(-1, url, page);
        // The page remembers its place in the list, which is what getPageFromUrl returns. A
        // negative index means the page did not join.
        if (index >= 0) page->setIndex(index);
    }
    return true;
}

int DocNavigation::getPageFromUrl(const std::string& url) const {
    const DocUrl* page = url.empty() ? nullptr : book_.getWithName(url);
    return page ? page->getIndex() : -1;
}

std::string DocNavigation::getPageUrl(int index) const {
    const DocUrl* page = book_.at(index);
    return page ? page->getUrl() : std::string();
}

int DocNavigation::updateCurrentPageFromUrl() {
    currentPage_ = -1;
    if (isFile_ && !book_.empty()) {
        currentPage_ = getPageFromUrl(currentUrl_);
        // With a book that lists "a.xml" and a current URL of "a.xml#s2", the first lookup finds
        // nothing and the path alone finds the page. A book that lists "a.xml#s2" itself matches
        // at the first lookup.
        if (currentPage_ < 0) currentPage_ = getPageFromUrl(documentPath_);
    }
    return currentPage_;
}

}  // namespace ccx::DocCommon
