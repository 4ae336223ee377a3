// Where a document viewer is: the current URL, the history of earlier URLs and the book's pages.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "framework/doc/common/doc_url.h"

namespace ccx::DocCommon {

/// The display-free half of browsing: the URL of the shown document split into path and
/// section, a bounded history, and a book (an ordered list of page URLs) with the current page.
class DocNavigation {
  public:
    /// The history keeps at most this many URLs; the oldest goes first.
    static constexpr size_t kMaxHistory = 20;
    /// Decides whether a page joins a book; it may rewrite the page's URL first.
    using PageFilter = std::function<bool(std::string& url)>;

    DocNavigation() = default;
    DocNavigation(const DocNavigation&) = delete;
    DocNavigation& operator=(const DocNavigation&) = delete;

    // --- The current document ---------------------------------------------------------------------
    /// Splits url at the first "#": the path is made a full path by the engine's file utilities
    /// (kept as written when no such file is found), the rest is the section name. The current URL
    /// is the full path, plus "#" and the section when there is one.
    void setLocation(const std::string& url, bool isFile);
    const std::string& getCurrentUrl() const { return currentUrl_; }
    const std::string& getDocumentPath() const { return documentPath_; }
    const std::string& getSectionName() const { return sectionName_; }
    bool isFile() const { return isFile_; }
    /// A URL relative to the current document (see resolveUrl).
    std::string resolve(const std::string& url) const;

    // --- History ----------------------------------------------------------------------------------
    /// Pushes the current URL; nothing for an empty URL. False when nothing was pushed.
    bool addHistory() { return pushHistory(currentUrl_); }
    /// Pushes a URL (not an empty one), dropping the oldest beyond kMaxHistory.
    bool pushHistory(const std::string& url);
    /// Takes the last URL off the history; false when it is empty.
    bool popHistory(std::string* url);
    const std::deque<std::string>& getHistory() const { return history_; }
    void clearHistory() { history_.clear(); }

    // --- Book -------------------------------------------------------------------------------------
    /// Loads a book: a "body" root whose "a" children name the pages with "href", in order,
    /// relative to the book's own path unless they contain ":". Pages the filter refuses and
    /// URLs already in the book are left out. The book is cleared first; with path and content
    /// both empty it stays empty and the result is true. Otherwise true when the root was "body".
    bool setBookFile(const std::string& path, const std::string& content, bool isFile,
                     const PageFilter& filter);
    void clearBook();
    const DocPageList& getBook() const { return book_; }
    int getTotalPages() const { return book_.size(); }
    bool isValidPage(int index) const { return index >= 0 && index < book_.size(); }
    bool isValidCurrentPage() const { return isValidPage(currentPage_); }
    /// The page whose URL is url, or -1.
    int getPageFromUrl(const std::string& url) const;
    /// The URL of a page, or "" outside the book.
    std::string getPageUrl(int index) const;
    /// A file document that is a page of the book (by its URL, else by its path) makes that the
    /// current page; anything else makes it -1. Returns the current page.
    int updateCurrentPageFromUrl();
    int getCurrentPage() const { return currentPage_; }
    void setCurrentPage(int page) { currentPage_ = page; }

  private:
    std::string currentUrl_;
    std::string documentPath_;
    std::string sectionName_;
    bool isFile_ = false;
    std::deque<std::string> history_;
    DocPageList book_;
    int currentPage_ = -1;
};

}  // namespace ccx::DocCommon
