// Gallery pages of the tutorial guide: each page of the guide over the table in play, at the human
// player's turn at which a game would show it (the round played on through the rules until the
// stock is down to the page's limit), in the language of --lang.
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_seed_source.h"
#include "game/ui/match/guide/ui_maho_guide.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/table/show/table_show_scene.h"
#include "game/ui/match/table/show/table_show_table.h"
#include "game/ui/match/table/ui_maho_dish.h"

namespace {

constexpr uint32_t kRoom = 6;  // the farm, a new player's first room
// The scene's places: the menu under the board, the guide over the over decoration.
constexpr int kZMenu = 2;
constexpr int kZGuide = 12;
constexpr float kDishAboveCentre = 10;
// The bar has risen when the human takes; the guide comes one step after the take, as the board
// starts the human's turn then.
constexpr float kTakeAt = 1.5f;
constexpr float kGuideAt = kTakeAt + 2 * CxUiTableShowTable::kStep;
// After the last page of a part the guide comes again this much later.
constexpr float kAgainAfter = 1.5f;
// The computer players' decisions of the turns played ahead.
constexpr uint32_t kDecisionSeed = 300;

// The human's move in the turns played ahead: the exchange that raises its hand score most, or a
// discard when none does.
void playHumanTurn(CxMahoGameRound* round) {
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    const CxMahoBox box = round->getPlayer(0).box;
    int best = -1;
    int bestScore = analyst->getHandScoreInBox(box);
    for (int cell = 0; cell < 9; ++cell) {
        CxMahoBox tried = box;
        tried.cells[cell] = round->getTaken();
        const int score = analyst->getHandScoreInBox(tried);
        if (score > bestScore) {
            bestScore = score;
            best = cell;
        }
    }
    if (best >= 0) {
        round->putKoma(best);
    } else {
        round->dropKoma();
    }
}

void playComputerTurn(CxUiTableShowTable* table, uint32_t seed) {
    CxMahoGameRound* round = table->getRound();
    const uint32_t seat = round->getTurn();
    CxMahoSeedSource::ScopedSequence decisions(seed);
    CxMahoPos cell;
    if (table->getPlayer(seat)->thinkSwap(round->getPlayer(seat).box, round->getTaken(), &cell)) {
        round->putKoma(cell);
    } else {
        round->dropKoma();
    }
}

// Whether the part of the guide that starts at its current page holds `target`; otherwise the guide
// is moved on to the head of its next part.
bool partHolds(CxUiMahoGuide* guide, int target) {
    do {
        if (guide->getCurrentPage() == target) return true;
        guide->setNextPage();
    } while (!guide->isFinished() && !guide->isChapterHead());
    return false;
}

// Plays the round on through the rules, without views, until the human's turn at which the guide
// of `chapter` shows `target` (the turn's take not yet made).
void playUntilShown(CxUiTableShowTable* table, int chapter, int target) {
    eng::RefPtr<CxUiMahoGuide> probe(CxUiMahoGuide::create());
    probe->setChapter(chapter);
    probe->seekFirstPage();
    CxMahoGameRound* round = table->getRound();
    uint32_t seed = kDecisionSeed;
    while (!round->getStock().empty() && !probe->isFinished()) {
        const bool human = round->getTurn() == 0;
        const int afterTake = static_cast<int>(round->getStock().size()) - 1;
        if (human && probe->isShowableNext(afterTake) && partHolds(probe.get(), target)) return;
        round->takeKoma();
        if (human) {
            playHumanTurn(round);
        } else {
            playComputerTurn(table, ++seed);
        }
        round->turnPlayer();
    }
}

// Walks a guide from its first page to `target`.
void openAt(CxUiMahoGuide* guide, int target) {
    guide->seekFirstPage();
    while (!guide->isFinished() && guide->getCurrentPage() < target) guide->setNextPage();
}

// The chapter a page belongs to: its own, or that of the part it continues.
int chapterOf(int page) {
    for (int index = page; index >= 0; --index) {
        const int chapter = CxUiMahoGuide::getPage(index).chapter;
        if (chapter != CxUiMahoGuide::kContinuation) return chapter;
    }
    return 0;
}

void buildGuidePage(CxUiTableShowScene* scene, eng::Layer* content, int target) {
    CxUiTableShowTable* table = CxUiTableShowTable::attach(content, kRoom);
    if (!table) return;
    const int chapter = chapterOf(target);
    playUntilShown(table, chapter, target);

    table->runStandingStock();
    // The dish in its place at the left edge, counting the stock (it slid in during the deal).
    CxUiMahoDish* dish = table->addDish();
    dish->onStartRound();
    dish->stopAllActions();
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    dish->setPosition(screen->getActiveLeft(), screen->getActiveCenterY() + kDishAboveCentre);
    dish->setKomaRemain(static_cast<unsigned>(table->getRound()->getStock().size()));
    dish->setEnabled(false);
    table->placePlaying();
    CxUiMahoMenu* menu = CxUiMahoMenu::create();
    content->addChild(menu, kZMenu);
    menu->runShow();
    menu->setEnabled(false);

    CxUiMahoGuide* guide = CxUiMahoGuide::create();
    guide->setName("guide");
    guide->setChapter(chapter);
    guide->setVisible(false);
    scene->addChild(guide, kZGuide);
    auto show = [guide, target] {
        openAt(guide, target);
        guide->setShown(true);
        guide->setVisible(true);
        guide->showPage();
        guide->showBack();
    };
    // OK as in a match: the next page of the part at once; after its last page the guide hides
    // (and here comes again, so that the page keeps being shown).
    guide->setNextCallback([guide, show](eng::Ref*) {
        guide->setNextPage();
        if (guide->isFinished() || guide->isChapterHead()) {
            guide->setShown(false);
            guide->hidePage();
            guide->hideBack(false);
            guide->scheduleOnce([show](float) { show(); }, kAgainAfter, "guide_show_again");
        } else {
            guide->showPage();
        }
    });
    content->scheduleOnce(
        [table, menu, dish](float) {
            table->takeKoma();
            menu->setEnabled(true);
            dish->setEnabled(true);
        },
        kTakeAt, "guide_show_take");
    content->scheduleOnce([show](float) { show(); }, kGuideAt, "guide_show_page");
}

const struct GuidePages {
    GuidePages() {
        for (int page = 0; page < CxUiMahoGuide::kPageCount; ++page) {
            const int chapter = chapterOf(page);
            CxShowPages::add({"guide-" + std::to_string(page),
                              "the guide's page " + std::to_string(page) + " (chapter " +
                                  std::to_string(chapter) +
                                  ") over the table at the turn a game shows it; OK goes on as in a match",
                              [page] {
                                  return static_cast<eng::Scene*>(CxUiTableShowScene::create(
                                      kRoom, 0,
                                      [page](CxUiTableShowScene* scene, eng::Layer* content) {
                                          buildGuidePage(scene, content, page);
                                      },
                                      true));
                              }});
        }
    }
} kGuidePages;

}  // namespace
