// The document build: koma notation, the picture lists, the hand check against the hand analysis,
// the hand names and opes written into documents, and the pictures drawn from koma frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/assets/temp_dir.h"
#include "tools/assets/docbuild/box_picture.h"
#include "tools/assets/docbuild/doc_pages.h"
#include "tools/assets/docbuild/koma_notation.h"
#include "tools/assets/docbuild/picture_list.h"

namespace {

using assets::PicturePlan;

// Tests the document build from koma notation to finished pictures and pages. The list readers
// turn text lines into PicturePlans, checkPictures compares each plan with the hands its koma
// really hold, and drawPicture makes an image of it. A separate path loads hand names from a
// string table and writes them into page text. A line that cannot be read makes the reader return
// false with one message, while faults in readable lines are gathered as a list of problems.
TEST(DocBuildTest, KomaAreWrittenAsTribeVocationAndGrade) {
    const auto red = assets::parseKoma("Rw7");
    ASSERT_TRUE(red);
    // The written grade is one above the stored one: the 7 of "Rw7" is stored as 6.
    EXPECT_EQ(*red, CxMahoKoma(1, 1, 6));
    EXPECT_EQ(assets::komaNotation(CxMahoKoma(4, 3, 0)), "Cf1");
    EXPECT_EQ(assets::komaNotation(CxMahoKoma(0, 0, 8)), "Gg9");
    // Case matters, grades start at 1, and the text must be exactly three characters long.
    for (const char* bad : {"rw7", "RW7", "Rw0", "Rx7", "Rw", "Rw77", ""})
        EXPECT_FALSE(assets::parseKoma(bad)) << bad;
}

TEST(DocBuildTest, AHandExampleMustHoldExactlyItsHands) {
    assets_test::TempDir dir;
    // The first box holds one line of warriors (I.Guild) and nothing else; the second is meant to
    // be a Clan but holds a Guild, and so is the third; the fourth holds a Clan and a Guild and
    // says so.
    dir.write("hands.txt",
              "# examples\n"
              "guild1 Gw8 Cw3 Gw7 | Rg2 Rf7 Pm8 | Gw6 Gm2 Cf4 mark 012\n"
              "rural1 Gw8 Cw3 Gw7 | Rg2 Rf7 Pm8 | Gw6 Gm2 Cf4\n"
              "guild2 Gw8 Cw3 Gw7 | Rg2 Rf7 Pm8 | Gw6 Gm2 Cf4\n"
              "rural1 Rw6 Rm5 Rf4 | Yw3 Pg8 Gm2 | Cw1 Pf9 Yg6 also guild1\n");
    std::vector<PicturePlan> plans;
    std::string error;
    ASSERT_TRUE(assets::readHandExamples(dir.file("hands.txt"), plans, error)) << error;
    ASSERT_EQ(plans.size(), 4u);
    EXPECT_EQ(plans[0].frame, "doc_hand_guild1.png");
    // The digits after "mark" are cell numbers counted from 0 and each sets its bit: 012 gives
    // bits 0, 1 and 2.
    EXPECT_EQ(plans[0].marked, 0b111);
    EXPECT_EQ(plans[1].marked, 0x1FF) << "unmarked: every cell at full strength";
    // "also guild1" is stored as the id of that hand, the same 1 that stands in brackets in the
    // messages below.
    EXPECT_EQ(plans[3].alsoIds, std::vector<int>{1});

    // With false, only the plans given are checked; hands without an example are not reported.
    const std::vector<std::string> problems = assets::checkPictures(plans, false);
    // The message is built from problems[0] only if there is one, as the count may be 0 when this
    // fails.
    ASSERT_EQ(problems.size(), 3u) << (problems.empty() ? "" : problems[0]);
    // The fourth line makes the frame of rural1 a second time.
    // Each names the line, the hand it should show and the hands it holds.
    EXPECT_NE(problems[0].find("hands.txt:3: the box of rural1 (2) holds guild1 (1)"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("hands.txt:4: the box of guild2 (4) holds guild1 (1)"), std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("hands.txt:5: doc_hand_rural1.png is made twice"), std::string::npos)
        << problems[2];

    // Every hand of the table needs its example when asked for.
    const std::vector<std::string> all = assets::checkPictures(plans, true);
    // The exact number depends on the table of hands, so only a lower limit is tested.
    EXPECT_GT(all.size(), 40u);
    EXPECT_NE(std::find_if(all.begin(), all.end(),
                           [](const std::string& p) { return p == "no example of qiv_age (49)"; }),
              all.end());
}

TEST(DocBuildTest, BadLinesAndDoubledKomaAreRefused) {
    assets_test::TempDir dir;
    // Each line has a single fault: eight koma instead of nine, for example, or cell 9 where cells
    // run from 0 to 8. The bars between the rows are left out, as they are optional.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"guild9 Gw8 Cw3 Gw7 Rg2 Rf7 Pm8 Gw6 Gm2 Cf4", "not the key of a hand"},
        {"guild1 Gw8 Cw3 Gw7 Rg2 Rf7 Pm8 Gw6 Gm2", "nine koma"},
        {"guild1 Gw8 Cw3 Gw7 Rg2 Rf7 Pm8 Gw6 Gm2 Zz4", "is not a koma"},
        {"guild1 Gw8 Cw3 Gw7 Rg2 Rf7 Pm8 Gw6 Gm2 Cf4 mark 9", "cell digits"},
        {"guild1 Gw8 Cw3 Gw7 Rg2 Rf7 Pm8 Gw6 Gm2 Cf4 also", "hand keys"},
        {"guild1 Gw8 Cw3 Gw7 Rg2 Rf7 Pm8 Gw6 Gm2 Cf4 mark 012 Rw1", "unexpected \"Rw1\""},
    };
    for (const auto& c : cases) {
        dir.write("one.txt", std::string("\n") + c.line + "\n");
        std::vector<PicturePlan> plans;
        std::string error;
        EXPECT_FALSE(assets::readHandExamples(dir.file("one.txt"), plans, error)) << c.line;
        EXPECT_NE(error.find("one.txt:2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    dir.write("koma.txt",
              "row doc_a Rw1 Rw2\nbox doc_b Gw8 Cw3 Gw7 Rg2 Rf7 Pm8 Gw6 Gm2 Gw8\nrow doc_a Yf1\n");
    std::vector<PicturePlan> plans;
    std::string error;
    ASSERT_TRUE(assets::readKomaPictures(dir.file("koma.txt"), plans, error)) << error;
    const std::vector<std::string> problems = assets::checkPictures(plans, false);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("koma.txt:2: a koma is there twice"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("koma.txt:3: doc_a.png is made twice"), std::string::npos) << problems[1];
    dir.write("named.txt", "row pic Rw1\n");
    // The name of a picture is checked by the reader itself, so this fails before any plan is
    // checked.
    EXPECT_FALSE(assets::readKomaPictures(dir.file("named.txt"), plans, error));
    EXPECT_NE(error.find("start with doc_"), std::string::npos) << error;
}

TEST(DocBuildTest, HandNamesAndOpesAreWrittenIntoDocuments) {
    assets_test::TempDir dir;
    // The name holds an escaped ampersand, so that the page test shows it is still valid mark-up
    // once written into a document.
    dir.write(
        "string.xml",
        "<plist><dict><key>hand_number_02</key><string>II</string><key>hand_guild</key>"
        "<string>Guild &amp; Co</string><key>hand_qiv_age</key><string>Golden Age</string></dict></plist>");
    const assets::HandFactTable facts = assets::loadHandFacts(dir.file("string.xml"));
    ASSERT_FALSE(facts.empty());
    std::vector<std::string> problems;
    // The first line uses the three known elements, the second has extra spaces inside a tag, and
    // the third holds only faults: an unknown key, an unknown element and a missing key.
    const std::string page = assets::fillHandFacts(
        "<div><hand-name key=\"guild2\"/>: <hand-opes key=\"guild2\"/> (<hand-word key=\"guild2\"/>)</div>\n"
        "<div><hand-name key=\"qiv_age\"/> <hand-opes  key=\"qiv_age\" /></div>\n"
        "<div><hand-name key=\"nothing\"/><hand-colour key=\"guild1\"/><hand-name/></div>",
        facts, problems);
    // hand-name puts the number from hand_number_02 before the name, while hand-word gives the
    // name alone.
    EXPECT_NE(page.find("<div>II.Guild &amp; Co: 100 (Guild &amp; Co)</div>"), std::string::npos) << page;
    // This key has no number at its end, so its name stands without a prefix.
    EXPECT_NE(page.find("<div>Golden Age 3650</div>"), std::string::npos) << page;
    // One fault does not stop the filling: all three are reported, in page order, with the line
    // they stand on.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "line 3: no hand has the key \"nothing\"");
    EXPECT_NE(problems[1].find("line 3: <hand-colour"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("line 3: <hand-name/>"), std::string::npos) << problems[2];
    EXPECT_NE(page.find("<hand-name key=\"nothing\"/>"), std::string::npos) << "left as it was";

    // Only a "-ja" at the end of the file's name selects the Japanese table; a page called just
    // ja.html gets the plain one.
    EXPECT_EQ(assets::stringTableFor("doc/howto/doc_rule-ja.html", "s"), "s/string-ja.xml");
    EXPECT_EQ(assets::stringTableFor("doc/howto/doc_rule.html", "s"), "s/string.xml");
    EXPECT_EQ(assets::stringTableFor("doc/ja.html", "s"), "s/string.xml");
}

TEST(DocBuildTest, PicturesStackEveryKomaAndFadeTheCellsOutsideTheHand) {
    // Frames of plain colour stand for the koma art: the face (inner) shows where each koma lies.
    assets::FrameSet frames;
    assets::Image face(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) face.set(x, y, {200, 40, 40, 255});
    // The only frame supplied, so drawPicture returns false below but still draws the faces it
    // can.
    frames["koma_tribe_red_inner.png"] = face;
    PicturePlan plan;
    for (int i = 0; i < 9; ++i) plan.koma.push_back(CxMahoKoma(1, 1, static_cast<uint8_t>(i)));
    // Cells run row by row, three to a row, so bits 0 to 2 mark the top row and leave the other
    // six cells faded.
    plan.marked = 0b000000111;
    assets::Image picture;
    EXPECT_FALSE(assets::drawPicture(frames, plan, picture)) << "the other frames are missing";
    // A koma is 60 pixels wide at half scale and the next starts 65 further on, so three take 65 +
    // 65 + 60 = 190. The height is 4 more than that.
    EXPECT_EQ(picture.width, 190);
    EXPECT_EQ(picture.height, 194);
    const assets::Rgba marked = picture.at(30, 40);      // the top-left koma, at half scale
    const assets::Rgba faded = picture.at(30, 40 + 65);  // the koma below it
    EXPECT_EQ(marked.a, 255);
    EXPECT_LT(faded.a, 120) << "outside the hand";
    // The first koma ends at x = 60 and the second starts at 65, so x = 62 must stay transparent.
    EXPECT_EQ(picture.at(62, 40).a, 0) << "the gap between two koma";

    PicturePlan row;
    // Without the box the koma lie in a single row of any length: two give 65 + 60 = 125 in width,
    // and the height is 60 + 4.
    row.box = false;
    row.koma = {CxMahoKoma(1, 1, 0), CxMahoKoma(1, 2, 0)};
    // False again for the missing frames. The image of the box is passed in once more and must
    // come back with the size of the row.
    ASSERT_FALSE(assets::drawPicture(frames, row, picture));
    EXPECT_EQ(picture.width, 125);
    EXPECT_EQ(picture.height, 64);
}

}  // namespace
