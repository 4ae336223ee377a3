// Elements parsed from mark-up text, for the attribute, style and parser tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <tinyxml2.h>

#include "engine/core/ref.h"

namespace ccx::DocCommon::testing {

/// A parsed document that stays alive with the test; whitespace collapsed as the viewer reads.
class Xml {
  public:
    explicit Xml(const std::string& text)
        : document_(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::COLLAPSE_WHITESPACE)) {
        ok_ = document_->Parse(text.c_str()) == tinyxml2::XML_SUCCESS;
    }
    bool ok() const { return ok_; }
    const tinyxml2::XMLDocument& document() const { return *document_; }
    /// The first top-level element.
    const tinyxml2::XMLElement* root() const { return document_->FirstChildElement(); }

  private:
    std::unique_ptr<tinyxml2::XMLDocument> document_;
    bool ok_ = false;
};

/// An element written as mark-up, such as `<div color="#FF0000"/>`.
inline Xml element(const std::string& text) {
    return Xml(text);
}

/// Drains the autorelease pool after the last test, so objects made outside a frame are released.
class DrainPool : public ::testing::Environment {
  public:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};
inline const ::testing::Environment* const kDrainPool = ::testing::AddGlobalTestEnvironment(new DrainPool);

}  // namespace ccx::DocCommon::testing
