// The document view: documents, link following, history and books.
#include "framework/doc/doc_view.h"

#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "framework/doc/doc_view_builder.h"
#include "framework/storage/xml.h"

namespace ccx {

// The builder is declared before the parser in the class, so it exists when the parser takes its
// bare pointer, and it is destroyed after the parser. Keep that order of members. The builder only
// stores the reference to this view, whose other members are not constructed yet.
CCxDocView::CCxDocView()
    : builder_(std::make_unique<NodeBuilder>(*this)),
      parser_(builder_.get()),
      xml_(std::make_unique<CCxXml>()) {}

// Defined here because deleting the builder and the XML reader needs their complete types, which
// the header only declares.
CCxDocView::~CCxDocView() = default;

bool CCxDocView::init() {
    if (!eng::Node::init()) return false;
    // The size must be set before createLayout, which copies it to the root layout. The qualified
    // call goes past overrides, including the one below.
    eng::Node::setContentSize(eng::Size(kDefaultSize, kDefaultSize));
    createLayout();
    return rootLayout_ != nullptr;
}

// --- Virtual operations --------------------------------------------------------------------------

void CCxDocView::setEnabled(bool enabled) {
    if (rootLayout_) rootLayout_->setEnabled(enabled);
}

void CCxDocView::createLayout() {
    if (rootLayout_) return;
    rootLayout_ = eng::ui::Layout::create();
    if (!rootLayout_) return;
    rootLayout_->setContentSize(getContentSize());
    rootLayout_->setPosition(eng::Vec2::ZERO);
    eng::Node::addChild(rootLayout_);
}

// Does nothing while a scroll view exists, so calling it again is harmless. An override has to set
// scroll_ itself, or the builder finds no container.
void CCxDocView::createScroll() {
    if (scroll_ || !rootLayout_) return;
    scroll_ = eng::ui::ScrollView::create();
    if (!scroll_) return;
    scroll_->setDirection(eng::ui::ScrollView::Direction::kVertical);
    rootLayout_->addChild(scroll_, kScrollZ);
}

void CCxDocView::initScroll() {
    if (!scroll_) return;
    scroll_->removeAllChildren();
    scroll_->setContentSize(getContentSize());
    scroll_->setPosition(eng::Vec2::ZERO);
    scroll_->jumpToTopLeft();
    // The height is unknown until the content has been laid out; endScroll then sets the real
    // inner size.
    scroll_->setInnerContainerSize(eng::Size::ZERO);
}

void CCxDocView::createFixedView() {
    if (fixed_ || !rootLayout_) return;
    fixed_ = eng::ui::Layout::create();
    if (!fixed_) return;
    fixed_->setClippingEnabled(true);
    // This layout lies above the scroll view, so it must not take the touches meant for what is
    // below it.
    fixed_->setTouchEnabled(false);
    fixed_->setContentSize(getContentSize());
    fixed_->setPosition(eng::Vec2::ZERO);
    rootLayout_->addChild(fixed_, kFixedZ);
}

bool CCxDocView::parseCustomElementUser(const tinyxml2::XMLElement* /*element*/,
                                        const Style::Block& /*style*/) {
    return false;
}

// Only the root layout follows at once. A scroll or fixed view that already exists keeps its size
// until the next document makes it anew.
void CCxDocView::setContentSize(const eng::Size& size) {
    eng::Node::setContentSize(size);
    if (rootLayout_) rootLayout_->setContentSize(size);
}

// --- Documents -----------------------------------------------------------------------------------

void CCxDocView::removeDocumentViews() {
    if (scroll_) {
        scroll_->removeFromParent();
        // The parent's removal may destroy the node, and createScroll and createFixedView build a
        // new one only when the pointer is null.
        scroll_ = nullptr;
    }
    if (fixed_) {
        fixed_->removeFromParent();
        fixed_ = nullptr;
    }
}

bool CCxDocView::setDocument(const std::string& url, const std::string& content, bool isFile) {
    parser_.initDocParam();
    removeDocumentViews();
    // The location is set before reading, because both the parser and the file read below take the
    // path that is worked out from it.
    nav_.setLocation(url, isFile);
    parser_.setLocation(nav_.getDocumentPath(), nav_.getSectionName());

    const bool read = isFile
                          ? xml_->readDocumentFromFile(nav_.getDocumentPath(), tinyxml2::COLLAPSE_WHITESPACE)
                          : xml_->readDocumentFromString(content, tinyxml2::COLLAPSE_WHITESPACE);
    if (!read) return false;
    const bool parsed = parser_.parseRoot(*xml_->getDocument());
    // The tree is only needed while parsing, so it is released before the result is checked, on
    // failure too.
    xml_->purgeDocument();
    if (!parsed) return false;

    // The page is updated before the callback runs, so the callback already sees the page that
    // belongs to the new document.
    nav_.updateCurrentPageFromUrl();
    if (documentChangedCallback) documentChangedCallback();
    return true;
}

void CCxDocView::changeDocument(const std::string& url, bool resolveRelative, bool addToHistory,
                                bool keepScroll) {
    // The target is resolved and the history pushed now, while the current URL is still that of
    // the document being left; only the loading waits for the next frame.
    const std::string target = resolveRelative ? nav_.resolve(url) : url;
    if (addToHistory) nav_.addHistory();
    // A change names a file: a document given as text is not kept, so it cannot be read again.
    scheduleOnce(
        [this, target, keepScroll](float) {
            if (!keepScroll || !scroll_) {
                setDocument(target, "", true);
                return;
            }
            const float oldY = scroll_->getInnerContainerPosition().y;
            if (!setDocument(target, "", true) || oldY == 0.0f || !scroll_) return;
            // d is how far the new content can scroll. With 500 of content in a view of 200 it is
            // 300, and an old y of -75 gives (-75 + 300) / 300, or 75 percent. Content that fits
            // leaves d at zero or less, so there is no division.
            const float d = scroll_->getInnerContainerSize().height - scroll_->getContentSize().height;
            if (d > 0.0f) scroll_->jumpToPercentVertical((oldY + d) / d * 100.0f);
        },
        0.0f, target);
}

bool CCxDocView::setDocumentToBack() {
    std::string url;
    if (!nav_.popHistory(&url)) return false;
    // Nothing is pushed here; otherwise going back twice would only swap the same two documents.
    changeDocument(url, false, false, false);
    return true;
}

void CCxDocView::onLinkButton(eng::Ref* sender) {
    const auto* node = dynamic_cast<eng::Node*>(sender);
    // The URL travels in the user object that createLinkButton attached. A sender of another kind
    // fails a cast and is ignored.
    const auto* desc = node ? dynamic_cast<NodeDesc*>(node->getUserObject()) : nullptr;
    if (!desc || !desc->getUrl() || !linkCallback) return;
    const std::string url = desc->getUrl()->getUrl();  // a copy: the callback may change the document
    if (linkCallback(url)) changeDocument(url, followRelative_, true, false);
}

eng::Node* CCxDocView::getNodeWithName(const std::string& name, unsigned index) const {
    // The cast is unchecked and relies on every registered object being a node.
    return static_cast<eng::Node*>(parser_.getNodeWithName(name, index));
}

// --- Books ---------------------------------------------------------------------------------------

bool CCxDocView::setBookFile(const std::string& path, const std::string& content, bool isFile,
                             const PageFilter& filter) {
    return nav_.setBookFile(path, content, isFile, filter);
}

bool CCxDocView::setDocumentWithPage(int index) {
    if (!nav_.isValidPage(index)) return false;
    changeDocument(nav_.getPageUrl(index), false, false, false);
    // The page number changes at once, while the document follows in the next frame and then
    // derives the number from its URL again.
    nav_.setCurrentPage(index);
    return true;
}

bool CCxDocView::setDocumentToNext() {
    // The range check is left to setDocumentWithPage: on page 0 the previous page would be -1,
    // which it refuses.
    return nav_.isValidCurrentPage() && setDocumentWithPage(nav_.getCurrentPage() + 1);
}

bool CCxDocView::setDocumentToPrev() {
    return nav_.isValidCurrentPage() && setDocumentWithPage(nav_.getCurrentPage() - 1);
}

}  // namespace ccx
