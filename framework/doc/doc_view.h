// The document view: renders a mark-up document into a vertical scroll view, with links, a
// history, books of pages, value substitution and named nodes.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/value.h"
#include "engine/scene/node.h"
#include "framework/doc/common/doc_builder.h"
#include "framework/doc/common/doc_navigation.h"
#include "framework/doc/common/doc_parser.h"
#include "framework/doc/common/doc_url.h"
#include "framework/doc/common/style.h"
#include "framework/doc/safe_node.h"

namespace eng::ui {
class Layout;
class ScrollView;
}  // namespace eng::ui

namespace ccx {

class CCxXml;

/// Shows one document at a time. Each `setDocument` rebuilds the styles (from the base set),
/// the scroll view, the fixed view and the named nodes; the size, the value map, the book, the
/// history and the callbacks stay. Changes started from links and pages take effect one frame
/// later, so a link button is never destroyed while its own click is being handled.
class CCxDocView : public eng::Node {
  public:
    using Url = DocCommon::DocUrl;
    using NodeDesc = DocCommon::DocNodeDesc;
    using PageList = DocCommon::DocPageList;
    using NodeName = DocCommon::DocNodeName;
    using Style = DocCommon::Style;
    using SafeNode = DocCommon::SafeNode;
    using PageFilter = DocCommon::DocNavigation::PageFilter;
    using DocumentChangedCallback = std::function<void()>;
    using LinkCallback = std::function<bool(const std::string& url)>;
    using NodeFilter = std::function<bool(eng::Node* node)>;

    /// The size of a new view.
    static constexpr float kDefaultSize = 200.0f;
    /// Local z of the scroll view and of the fixed view in the root layout.
    static constexpr int kScrollZ = 1;
    static constexpr int kFixedZ = 2;

    static CCxDocView* create() { return eng::createAutoreleased<CCxDocView>(); }
    CCxDocView();
    bool init() override;
    ~CCxDocView() override;

    // --- Virtual operations -------------------------------------------------------------------
    /// Enables or disables the root layout, and with it every link button.
    virtual void setEnabled(bool enabled);
    virtual void createLayout();
    virtual void createScroll();
    virtual void initScroll();
    virtual void createFixedView();
    /// The hook for elements the mark-up does not know; true when it took the element (it may
    /// add nodes with applyStyleAtNode and addNode). The default declines.
    virtual bool parseCustomElementUser(const tinyxml2::XMLElement* element, const Style::Block& style);

    // --- Documents ----------------------------------------------------------------------------
    /// Loads and renders a document: the file of the URL (isFile), or content, which the URL
    /// only names. False for a missing file, malformed XML or no "body"; the old document is gone
    /// then and the document-changed callback is not called.
    bool setDocument(const std::string& url, const std::string& content, bool isFile);
    /// Changes to the file of url in the next frame: resolved against the current document when
    /// asked (unless it contains ":"), the current URL pushed onto the history when asked, and
    /// the scroll position kept as a share of the new content when asked.
    void changeDocument(const std::string& url, bool resolveRelative, bool addToHistory, bool keepScroll);
    /// Pushes the current URL onto the history (nothing for an empty URL).
    void addHistory() { nav_.addHistory(); }
    /// Changes back to the last URL of the history; false when the history is empty.
    bool setDocumentToBack();

    // --- Books --------------------------------------------------------------------------------
    /// Loads a book (see DocNavigation::setBookFile).
    bool setBookFile(const std::string& path, const std::string& content, bool isFile,
                     const PageFilter& filter = nullptr);
    int getTotalPages() const { return nav_.getTotalPages(); }
    bool isValidPage(int index) const { return nav_.isValidPage(index); }
    bool isValidCurrentPage() const { return nav_.isValidCurrentPage(); }
    int getPageFromUrl(const std::string& url) const { return nav_.getPageFromUrl(url); }
    int updateCurrentPageFromUrl() { return nav_.updateCurrentPageFromUrl(); }
    int getCurrentPage() const { return nav_.getCurrentPage(); }
    const PageList& getBook() const { return nav_.getBook(); }
    /// Changes to a page of the book in the next frame; false outside the book.
    bool setDocumentWithPage(int index);
    /// The next or previous page; false at the ends and while the document is not a page.
    bool setDocumentToNext();
    bool setDocumentToPrev();

    // --- Values and named nodes ---------------------------------------------------------------
    /// Replaces the texts of "value" elements with a copy of map (used from the next document on).
    void setValueMap(const eng::ValueMap& map) { parser_.setValueMap(map); }
    const eng::ValueMap& getValueMap() const { return parser_.getValueMap(); }
    /// The node registered under the full name of (name, index), or none.
    eng::Node* getNodeWithName(const std::string& name, unsigned index = 0) const;
    template <typename T>
    T* getNodeT(const std::string& name, unsigned index = 0) const {
        return dynamic_cast<T*>(getNodeWithName(name, index));
    }
    SafeNode safeNode(const std::string& name, unsigned index = 0) const {
        return SafeNode(getNodeWithName(name, index));
    }

    // --- Settings and state -------------------------------------------------------------------
    /// The styles; customise `getStyle().getBaseStyleSet()` once, before the first document.
    Style& getStyle() { return parser_.getStyle(); }
    void setSectionLevel(int level) { parser_.setSectionLevel(level); }
    int getSectionLevel() const { return parser_.getSectionLevel(); }
    void setFollowRelative(bool follow) { followRelative_ = follow; }
    bool isFollowRelative() const { return followRelative_; }
    /// The visible area of the document (the node's content size).
    void setContentSize(const eng::Size& size) override;

    bool isFile() const { return nav_.isFile(); }
    const std::string& getCurrentUrl() const { return nav_.getCurrentUrl(); }
    const std::string& getDocumentPath() const { return nav_.getDocumentPath(); }
    const std::string& getSectionName() const { return nav_.getSectionName(); }
    const std::string& getTitle() const { return parser_.getTitle(); }
    const std::deque<std::string>& getHistory() const { return nav_.getHistory(); }
    eng::ui::Layout* getRootLayout() const { return rootLayout_; }
    eng::ui::ScrollView* getScrollView() const { return scroll_; }
    eng::ui::Layout* getFixedView() const { return fixed_; }

    /// A link button was clicked: its URL goes to the link callback, and is followed when that
    /// returns true (relative as followRelative says, with history, scrolled to the top).
    void onLinkButton(eng::Ref* sender);

    /// Called after every successful document load.
    DocumentChangedCallback documentChangedCallback;
    /// Decides whether a link is followed; without it links do nothing.
    LinkCallback linkCallback;
    /// May refuse nodes before they join the document.
    NodeFilter nodeFilter;

  protected:
    /// For custom elements: the style's anchor, scale, rotation and place in the block.
    void applyStyleAtNode(eng::Node* node, const Style::Block& style) {
        parser_.applyStyleAtNode(node, style);
    }
    /// For custom elements: adds a node below what the block holds so far.
    void addNode(eng::Node* node) { parser_.addNode(node); }

  private:
    /// The node side of the parser: makes the engine nodes of a document.
    class NodeBuilder;

    void removeDocumentViews();

    std::unique_ptr<NodeBuilder> builder_;
    DocCommon::DocNavigation nav_;
    DocCommon::DocParser parser_;
    std::unique_ptr<CCxXml> xml_;
    eng::ui::Layout* rootLayout_ = nullptr;  // a child
    eng::ui::ScrollView* scroll_ = nullptr;  // a child of the root layout
    eng::ui::Layout* fixed_ = nullptr;       // a child of the root layout
    bool followRelative_ = true;
};

}  // namespace ccx
