// The document checker: every document, book and style sheet of a resource tree, read with the
// project's own document reader, and what they link, show and take from the screens.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct DocCheckReport {
    int documents = 0;
    int books = 0;
    int styleSheets = 0;
    std::vector<std::string> problems;  ///< "doc/howto/x.html: reason", in file order
    bool ok() const { return problems.empty(); }
};

/// Checks the documents under resourcesDir/docFolder (paths in the report are relative to
/// resourcesDir):
/// - every ".html" document parses and lays out with the document reader, with a title; every
///   element is part of the mark-up, every class it names is defined;
/// - every sprite sheet, style sheet and font it names exists, and every image it shows is a frame
///   of a sheet it links;
/// - every link goes to an existing document and section of the same language, to a "self://"
///   action the screen that shows the document handles, or (where that screen opens web pages) to
///   a web address;
/// - every value element is one its screen fills, and a document that a screen fills shows every
///   value and has every named place the screen needs (a label where the screen sets a text);
/// - every English document has its Japanese twin ("-ja" before the extension) with the same
///   sections, values, named places, pictures and links (each to the twin of the English target);
/// - every ".book" has a "body" root whose children are all "a" elements with an href naming an
///   existing page (file and section) in both languages, each page once; a "-ja" book lists the same
///   pages as its English book (the popup localises each page);
/// - every ".xml" style sheet holds only "style" elements of tag styles and classes;
/// - every frame of a sheet under docFolder is shown by some document of each language.
DocCheckReport checkDocuments(const std::string& resourcesDir, const std::string& docFolder = "doc");

/// The report as text: the counts, then one problem a line, then "documents: ok" or "FAILED".
std::string formatDocReport(const DocCheckReport& report);

}  // namespace assets
