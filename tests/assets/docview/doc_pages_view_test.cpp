// The built documents as the document popup shows them, on a headless window: every page of both
// books, the index and every dialog document, in English and in Japanese, lays out inside its
// window without running past the sides; the dialogs fit without scrolling; every room's
// description fits its place in the room popups. With MAHO_DOC_SHOTS naming a folder, each page's
// whole content is also saved there as a PNG, for a person to look at.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/render_texture.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"
#include "engine/text/text_layout.h"
#include "engine/text/ttf_font.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/text/string_resource.h"
#include "framework/doc/common/doc_navigation.h"
#include "framework/doc/doc_label.h"
#include "framework/doc/doc_view.h"
#include "framework/storage/file_utils.h"
#include "game/match/maho_room.h"
#include "game/progress/doc_values.h"

namespace {

namespace fs = std::filesystem;

// Document URLs in these tests are paths relative to this folder, so one string can be suffixed
// for a language, joined to the folder for loading and printed in a failure message.
const fs::path kResources = MAHO_TEST_RESOURCES_DIR;
// Also relative to the resource folder: SetUp() and the glyph check join it to kResources, while
// styles and labels get it as it stands and rely on the resource root that SetUp() sets.
constexpr const char* kFont = "fonts/mplus-1p-medium.ttf";
// The window paper the content shows on.
const eng::Color4B kPaper(251, 247, 240, 255);
// What the popup gives a help page, and the height the room popups give a description.
const eng::Size kHelpSize(580, 720);
// Serves both as the height given to the description label and as the limit its lines are measured
// against, so the two cannot drift apart.
constexpr float kDescHeight = 240.0f;

// The suffix names the files of a language: loadStrings() puts it before ".xml", so
// "string/string" becomes "string/string-ja.xml", and localised() applies it to document URLs.
struct Language {
    const char* suffix;  // "" or "-ja"
    const char* name;
};
const Language kLanguages[] = {{"", "en"}, {"-ja", "ja"}};

// Tests the first character of the suffix, so English, with its empty suffix, gets the URL back
// unchanged.
std::string localised(const std::string& url, const Language& language) {
    return *language.suffix ? ccx::CCxFileUtils::appendSuffixToFileName(url, language.suffix) : url;
}

// A test calls loadStrings() when its documents need texts, then show() for one document, then the
// expect helpers, and shoot() last. show() clears the scene each time, so a view is to be used
// only until the next call.
class DocPagesTest : public ::testing::Test {
  protected:
    // One view serves every test of the process: the static is filled on the first call, and a
    // failed creation leaves it null for good, which SetUp() turns into a test failure.
    static eng::GLViewImpl* glView() {
        static eng::GLViewImpl* shared = [] {
            // The last argument, 0, keeps a driver that the environment already names.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            eng::GLViewImpl* v = eng::GLViewImpl::createHeadless("doc-pages", eng::Size(640, 1024));
            // Holds a reference for the rest of the process, because TearDown() drains the
            // autorelease pool after each test while this pointer stays in use.
            if (v) v->retain();
            return v;
        }();
        return shared;
    }

    void SetUp() override {
        // Stands before all engine work, so a tree without built resources skips without creating
        // a window.
        if (!fs::exists(kResources / "doc" / "doc_pictures.plist") || !fs::exists(kResources / kFont)) {
            GTEST_SKIP() << "the resources are not built: nothing to show";
        }
        ASSERT_NE(glView(), nullptr) << "no headless view (SDL offscreen driver)";
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setDefaultResourceRootPath(kResources.string());
        files->setSearchPaths({});
        eng::Director* director = eng::Director::getInstance();
        // The director is shared between tests, so it starts from a reset before it gets the view
        // and a new scene.
        director->reset();
        glView()->setDesignResolutionSize(640, 1024, eng::ResolutionPolicy::kShowAll);
        director->setOpenGLView(glView());
        scene_ = eng::Scene::create();
        director->runWithScene(scene_);
        director->mainLoop();
        // Without the variable shots_ stays empty, which is what shoot() tests.
        if (const char* shots = std::getenv("MAHO_DOC_SHOTS")) {
            shots_ = shots;
            fs::create_directories(shots_);
        }
    }

    void TearDown() override {
        // GoogleTest runs TearDown() even after a skip in SetUp(), when there is no engine state
        // here to undo.
        if (IsSkipped()) return;
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::Director::getInstance()->reset();
        ccx::CCxStringResource::destroy();
        // Drained last, so that objects the calls above leave to the pool go before the next test
        // starts.
        eng::AutoreleasePool::current().drain();
    }

    /// The string tables of a language, for the texts the screens put into documents.
    static void loadStrings(const Language& language) {
        // Dropping the old instance first keeps texts of the previous language from filling in for
        // keys that the new tables lack.
        ccx::CCxStringResource::destroy();
        for (const char* table : {"string/string", "string/string_ui", "string/string_room"}) {
            ccx::CCxStringResource::ref()->load(
                (kResources / (std::string(table) + language.suffix + ".xml")).string());
        }
    }

    /// A document view as the document popup makes it, showing the URL (a resource path).
    ccx::CCxDocView* show(const std::string& url, const eng::Size& size, const eng::ValueMap& values = {}) {
        // Size, styles, values and section level are all set before setDocument(), so that the
        // layout can use them. The size is only a start: a document may change it, and callers
        // read it back from the view.
        ccx::CCxDocView* view = ccx::CCxDocView::create();
        view->setContentSize(size);
        // A reference into the view's own style, so the edits below act on this view without being
        // set back.
        auto& base = view->getStyle().getBaseStyleSet();
        for (auto& block : base.blocks) block.text.font.set(kFont);
        using Tag = ccx::DocCommon::Style::StyleSet;
        base[Tag::kDiv].text.color.set(eng::Color3B::BLACK);
        base[Tag::kDiv].img.blendColor.set(eng::Color3B(140, 0, 80));
        // Scales the size the style already holds, for example 30 to 36, so the H1 block must have
        // a font size at this point.
        base[Tag::kH1].text.fontSize.set(*base[Tag::kH1].text.fontSize * 1.2f);
        base[Tag::kA].text.color.set(eng::Color3B::BLUE);
        view->setValueMap(values);
        view->setSectionLevel(1);
        // Takes out the view of the previous call, so the scene holds one document at a time.
        scene_->removeAllChildren();
        scene_->addChild(view);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. After a failure the view is still returned and the caller goes on with
        // it.
        EXPECT_TRUE(view->setDocument((kResources / url).string(), "", true)) << url;
        return view;
    }

    /// Every character of every text of the content is one the text font draws (a missing one
    /// shows as an empty box).
    static void expectDrawnCharacters(ccx::CCxDocView* view, const std::string& what) {
        // The size does not matter here, as whether a glyph is provided depends on the font file
        // alone.
        TTF_Font* font = eng::getTrueTypeFont((kResources / kFont).string(), 20);
        ASSERT_NE(font, nullptr);
        // A std::function, because the lambda has to call itself by name for the children.
        std::function<void(eng::Node*)> walk = [&](eng::Node* node) {
            if (auto* label = dynamic_cast<eng::Label*>(node)) {
                // Decoding first makes each check cover a whole character: a kana such as U+3042
                // takes three bytes in UTF-8.
                for (const char32_t c : eng::decodeUtf8(label->getString())) {
                    // A line break steers the layout and needs no glyph.
                    if (c == U'\n') continue;
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)))
                        << what << ": U+" << std::hex << static_cast<uint32_t>(c) << " in \""
                        << label->getString() << "\"";
                }
                return;
            }
            for (eng::Node* child : node->getChildren()) walk(child);
        };
        if (view->getScrollView()) walk(view->getScrollView());
    }

    /// Every label and sprite of the content lies between the view's sides.
    static void expectInsideSides(ccx::CCxDocView* view, const std::string& what) {
        // Both edges are converted into the view's own space below, so the limits are simply 0 and
        // this width.
        const float width = view->getContentSize().width;
        std::function<void(eng::Node*)> walk = [&](eng::Node* node) {
            const bool drawn = dynamic_cast<eng::Label*>(node) || dynamic_cast<eng::Sprite*>(node);
            // An outline node is not measured itself, but unless it is a label its children are
            // still walked.
            if (drawn && node->getTag() != ccx::CCxDocLabel::kOutlineTag) {
                const eng::Size& size = node->getContentSize();
                // Going through world space takes in every offset and scale between the node and
                // the view.
                const float left = view->convertToNodeSpace(node->convertToWorldSpace(eng::Vec2::ZERO)).x;
                const float right =
                    view->convertToNodeSpace(node->convertToWorldSpace(eng::Vec2(size.width, 0))).x;
                // The smaller of the two is the left edge even for a node that is mirrored. One
                // unit of slack on each side absorbs rounding: in a view 580 wide, -1 to 581
                // passes.
                EXPECT_GE(std::min(left, right), -1.0f) << what << ": " << describe(node);
                EXPECT_LE(std::max(left, right), width + 1.0f) << what << ": " << describe(node);
            }
            if (dynamic_cast<eng::Label*>(node)) return;  // its children are its outline
            for (eng::Node* child : node->getChildren()) walk(child);
        };
        if (view->getScrollView()) walk(view->getScrollView());
    }

    // Names the offending node in failure messages: a label by its text, anything else by its
    // width.
    static std::string describe(eng::Node* node) {
        if (auto* label = dynamic_cast<eng::Label*>(node)) return "the text \"" + label->getString() + "\"";
        return "an image " + std::to_string(node->getContentSize().width) + " wide";
    }

    /// Saves the whole content of the view (not only what the window shows) when shots are asked for.
    void shoot(ccx::CCxDocView* view, const std::string& name) {
        if (shots_.empty() || !view->getScrollView()) return;
        eng::ui::ScrollView* scroll = view->getScrollView();
        eng::Node* inner = scroll->getInnerContainer();
        const eng::Size size = scroll->getInnerContainerSize();
        // The casts drop a fraction, so content 1234.7 high gives a picture of 1234 rows.
        eng::RenderTexture* target =
            eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
        // A failure here leaves only shoot(); the calling test goes on.
        ASSERT_NE(target, nullptr);
        target->clear(kPaper);
        // The scroll view draws what lies inside it: for the picture it is as tall as its content.
        const eng::Size was = scroll->getContentSize();
        const eng::Vec2 at = inner->getPosition();
        scroll->setContentSize(size);
        // With the scroll view as large as its content, a container at the origin shows all of it.
        inner->setPosition(eng::Vec2::ZERO);
        target->render(scroll);
        // Rendered second, so the fixed part lies over the scrolled content.
        if (eng::Node* fixed = view->getFixedView()) target->render(fixed);
        // The position goes back after the size, so a shift of the container caused by resizing
        // does not remain.
        scroll->setContentSize(was);
        inner->setPosition(at);
        EXPECT_TRUE(target->saveToFile((shots_ / (name + ".png")).string())) << name;
    }

    // Flattens a URL into one file name, since a slash would ask for a subfolder:
    // "doc/ui/ui_author.html" becomes "doc_ui_ui_author.html", and shoot() adds ".png".
    static std::string shotName(const std::string& url) {
        std::string name = url;
        for (char& c : name) {
            if (c == '/' || c == '#') c = '_';
        }
        return name;
    }

    eng::Scene* scene_ = nullptr;
    // Empty means that no pictures are wanted.
    fs::path shots_;
};

TEST_F(DocPagesTest, EveryPageOfTheBooksAndTheIndexStaysInsideTheHelpWindow) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        // The index starts the list and the pages of both books are appended, so all go through
        // the same checks.
        std::vector<std::string> pages = {"doc/howto/doc_index.html"};
        for (const char* book : {"doc/howto/doc.book", "doc/howto/doc_first.book"}) {
            // Lives for one book only; the page URLs are copied into strings, so nothing refers to
            // it afterwards.
            ccx::DocCommon::DocNavigation navigation;
            // The book is read once per language under its plain name; the language comes in
            // later, when localised() is applied to each page.
            ASSERT_TRUE(navigation.setBookFile((kResources / book).string(), "", true, nullptr)) << book;
            for (const auto* page : navigation.getBook()) {
                // The part from '#' on is cut off before the path is made relative and put back
                // afterwards: a page at "doc/howto/a.html#s2" under the resource folder gives
                // "doc/howto/a.html" and then "#s2".
                const std::string rel =
                    fs::relative(page->getUrl().substr(0, page->getUrl().find('#')), kResources)
                        .generic_string();
                const size_t hash = page->getUrl().find('#');
                pages.push_back(rel + (hash == std::string::npos ? "" : page->getUrl().substr(hash)));
            }
        }
        for (const std::string& page : pages) {
            const std::string url = localised(page, language);
            ccx::CCxDocView* view = show(url, kHelpSize);
            EXPECT_EQ(view->getContentSize(), kHelpSize) << url << ": a help page keeps the window's size";
            EXPECT_FALSE(view->getTitle().empty()) << url;
            expectInsideSides(view, url);
            expectDrawnCharacters(view, url);
            shoot(view, shotName(url));
        }
    }
}

TEST_F(DocPagesTest, DialogDocumentsFitTheirWindowsWithoutScrolling) {
    // The sizes the screens give (the dialogs of the match screen), or none where the document's
    // own viewport decides.
    struct Dialog {
        const char* url;
        // A width of 0 means that no size is imposed: the view then starts at 300 x 300 and its
        // final size is not compared with a given one.
        eng::Size screenSize;
        // True only lifts the height check; it does not demand that the document scrolls.
        bool scrolls;
    };
    const Dialog dialogs[] = {
        {"doc/ui/ui_query_euphoria_base.html", {560, 480}, false},
        {"doc/ui/ui_query_clausa_base.html", {560, 480}, false},
        {"doc/ui/ui_query_go_title.html", {500, 330}, false},
        {"doc/ui/ui_query_finish.html", {}, false},
        {"doc/ui/ui_query_reset.html", {}, false},
        {"doc/ui/ui_query_review.html", {}, false},
        {"doc/ui/ui_author.html", {}, false},
        {"doc/ui/ui_room_gate.html", {}, false},
        {"doc/ui/ui_room_gate_lock.html", {}, false},
        {"doc/ui/ui_record.html", {}, true},
    };
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        // Must come before the values are filled, because two of them are texts from these tables.
        loadStrings(language);
        eng::ValueMap values;
        // Gives every record value a number first; the assignments after it replace the number
        // wherever a name needs a text or a rate.
        for (const std::string& name : CxDocValues::getRecordValueNames()) values[name] = eng::Value(1234);
        values[CxDocValues::kRoomName] = eng::Value(ccx::CCxGetStr("txt_total_result"));
        values[CxDocValues::kHandMode] = eng::Value(ccx::CCxGetStr("txt_total"));
        values[CxDocValues::kWinRate] = eng::Value(48.0);
        // Places count from 1, and kPlaceCount itself is included.
        for (int place = 1; place <= CxDocValues::kPlaceCount; ++place)
            values[CxDocValues::getRankRateName(place)] = eng::Value("25.0");
        values[CxDocValues::kVersion] = eng::Value(" ver.0.1.0 \nCore 1.3.3 \nSave new");

        for (const Dialog& dialog : dialogs) {
            const std::string url = localised(dialog.url, language);
            const eng::Size start = dialog.screenSize.width > 0 ? dialog.screenSize : eng::Size(300, 300);
            ccx::CCxDocView* view = show(url, start, values);
            if (dialog.screenSize.width > 0) {
                EXPECT_EQ(view->getContentSize(), dialog.screenSize)
                    << url << ": the document keeps the screen's size";
            }
            // Read after loading, since a document without an imposed size may have set its own.
            const eng::Size size = view->getContentSize();
            // On the design width of 640 this leaves at least 20 units on either side of a centred
            // window.
            EXPECT_LE(size.width, 600.0f) << url << ": the window must fit the screen";
            expectInsideSides(view, url);
            expectDrawnCharacters(view, url);
            ASSERT_NE(view->getScrollView(), nullptr) << url;
            if (!dialog.scrolls) {
                // Content exactly as high as the view passes; anything higher would have to
                // scroll.
                EXPECT_LE(view->getScrollView()->getInnerContainerSize().height, size.height)
                    << url << " scrolls";
            }
            shoot(view, shotName(url));
        }
    }
}

TEST_F(DocPagesTest, EveryRoomDescriptionFitsItsPlaceInTheRoomPopups) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        loadStrings(language);
        // Each room is tried in both popups, as the locked one has its own document and its own
        // text.
        for (const bool locked : {false, true}) {
            const std::string url =
                localised(locked ? "doc/ui/ui_room_gate_lock.html" : "doc/ui/ui_room_gate.html", language);
            for (int index = 0; index < CxMahoRoom::getCount(); ++index) {
                const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(index);
                ASSERT_NE(room, nullptr);
                // A new view for each room, so that no text or panel of the room before is left in
                // it.
                ccx::CCxDocView* view = show(url, eng::Size(300, 300));
                auto* desc = view->getNodeT<eng::Label>("desc", 1);
                ASSERT_NE(desc, nullptr) << url;
                const std::string text = ccx::CCxGetStr(locked ? room->getDescLocked() : room->getDesc());
                // An empty text would pass the height check below without showing anything.
                ASSERT_FALSE(text.empty()) << room->key;
                // As the room popups set it: the text, the label's width and the height of the place.
                desc->setString(text);
                // The width is the label's own, as the document laid it out, so the text wraps as
                // it would in the popup.
                desc->setDimensions(desc->getContentSize().width, kDescHeight);
                desc->setVerticalAlignment(eng::TextVAlignment::kCenter);
                // With a line height of 30, for instance, eight lines fill the 240 exactly and a
                // ninth would fail.
                EXPECT_LE(desc->getStringNumLines() * desc->getLineHeight(), kDescHeight)
                    << room->key << ": " << text;
                // Guards the check above: a label of the wrong width would wrap the text
                // differently. In a window 500 wide it must be wider than 400.
                EXPECT_GT(desc->getContentSize().width, view->getContentSize().width * 0.8f)
                    << url << ": the description's place spans the window";
                // The panels the popups put into the named places, roughly as they build them.
                const char* places[] = {"room_name", locked ? "require" : "reward",
                                        locked ? nullptr : "detail"};
                // The locked popup has two places; the null in the third slot is passed over.
                for (const char* place : places) {
                    if (!place) continue;
                    ASSERT_NE(view->getNodeWithName(place), nullptr) << place;
                    // The room's name appears as the player reads it, at the larger size; the
                    // other places just show their own name as sample text.
                    eng::Label* panel = eng::Label::createWithTTF(
                        std::string(place) == "room_name" ? ccx::CCxGetStr(room->getName())
                                                          : std::string(place),
                        kFont, std::string(place) == "room_name" ? 32.0f : 20.0f);
                    panel->setColor(eng::Color3B(140, 0, 80));
                    // Centred on the place, a panel reaches half its width to each side, so a name
                    // 300 wide needs 150 units both ways.
                    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                    view->safeNode(place).addChild(panel, 1, 0);
                }
                // Runs after the panels are in, so that those below the scroll view are measured
                // along with the document's own nodes.
                expectInsideSides(view, url + " " + room->key);
                expectDrawnCharacters(view, url + " " + room->key);
                // Two rooms are enough to look at; the key in the name keeps their pictures apart.
                if (index == 0 || index == 5) shoot(view, shotName(url) + "_" + room->key);
            }
        }
    }
}

}  // namespace
