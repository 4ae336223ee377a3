// The shared objects of the document viewer: a URL with its page number, the user object of a
// link button, the pages of a book, and the names under which rendered nodes are registered.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "framework/doc/common/ref_list.h"

namespace ccx::DocCommon {

/// A URL and its page number in a book (-1 when it is not a page).
class DocUrl : public eng::Ref {
  public:
    static DocUrl* create(const std::string& url, int index = -1) {
        return eng::createAutoreleased<DocUrl>(url, index);
    }
    bool init(const std::string& url, int index) {
        url_ = url;
        index_ = index;
        return true;
    }
    const std::string& getUrl() const { return url_; }
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }

  private:
    std::string url_;
    int index_ = -1;
};

/// What a link button knows: the URL it opens (retained).
class DocNodeDesc : public eng::Ref {
  public:
    static DocNodeDesc* create(DocUrl* url) { return eng::createAutoreleased<DocNodeDesc>(url); }
    bool init(DocUrl* url) {
        url_ = url;
        return true;
    }
    DocUrl* getUrl() const { return url_.get(); }

  private:
    eng::RefPtr<DocUrl> url_;
};

/// The pages of a book in order, indexed by URL.
class DocPageList : public CCxRefList<DocUrl> {};

/// A name under which rendered nodes are registered: a name and the index of the next node.
struct DocNodeName {
    std::string name;
    unsigned index = 0;

    /// Empty for an empty name, the name alone for index 0, otherwise "name[index]".
    std::string getName() const {
        if (name.empty()) return {};
        if (index == 0) return name;
        return name + "[" + std::to_string(index) + "]";
    }
};

}  // namespace ccx::DocCommon
