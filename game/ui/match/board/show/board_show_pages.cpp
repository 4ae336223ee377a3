// Gallery pages of the board: a round of a seeded game on the real board at its moments, the
// opening, the stock standing up, a human turn played by keys, a computer turn, a declaration, the
// human's time running out and the end of the round.
#include <functional>

#include "game/app/show/show_pages.h"
#include "game/match/maho_game_round.h"
#include "game/ui/match/board/show/board_show_scene.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/table/ui_maho_stack.h"

namespace {

using Scene = CxUiBoardShowScene;

// A page with its caption and cycle, the rest of its setup changed by `edit`.
std::function<eng::Scene*()> page(const char* caption, float cycle,
                                  std::function<void(Scene::Setup&)> edit = nullptr) {
    // The caption is kept as a bare pointer, so it must outlive the page, as a string literal
    // does. Each call starts from a default Setup (room 1, the fighter playing, no moment) and
    // `edit` runs last, so what it sets wins even over the caption and the cycle.
    return [caption, cycle, edit] {
        Scene::Setup setup;
        setup.caption = caption;
        setup.cycle = cycle;
        if (edit) edit(setup);
        return static_cast<eng::Scene*>(Scene::create(std::move(setup)));
    };
}

// Null while the scene has no board, as when the game could not start. The moments that read the
// round test this first, so that they never reach through a null layer.
const CxMahoGameRound* roundOf(const Scene& s) {
    return s.getLayer() ? s.getLayer()->getRound() : nullptr;
}

// With no moment set there is no unseen run: the round plays in view from its first step, and the
// 12 s count from there.
const CxShowPageRegistration kDeal{
    {"board-deal",
     "the opening of a game's first round: players, the stock, the deal, the seats into play, the first "
     "turns (every 12 s)",
     page("board: the opening", 12)}};

// The table's pages of the opening and of the turns, played by the board itself.
const CxShowPageRegistration kTableDeal{
    {"table-deal",
     "the opening of a round on the board: players, the stock thrown, the deal, the seats into play "
     "(every 12 s; as board-deal)",
     page("table: the opening", 12)}};

const CxShowPageRegistration kTableTurns{
    {"table-turns",
     "turns on the board from the first one: takes, the human's exchanges and discards, the computers' puts, "
     "feints and discards (every 21 s)",
     page("table: turns", 21, [](Scene::Setup& s) {
         // The run goes on unseen while the stock holds 144 or more; at 143 the page opens and its
         // 21 s begin.
         s.moment = [](const Scene& scene) {
             const CxMahoGameRound* round = roundOf(scene);
             return round && round->getStock().size() < 144;
         };
     })}};

// The scene writes the fast game setting anew on every cycle, 1 here and 0 for the other pages, so
// it does not carry over to the next board page.
const CxShowPageRegistration kDealFast{
    {"board-deal-fast", "the same opening with fast game on: all at once, the shorter steps (every 8 s)",
     page("board: the opening, fast game", 8, [](Scene::Setup& s) { s.fastGame = true; })}};

const CxShowPageRegistration kLocate{
    {"board-locate", "the deal over: the stock stands up at the left, the seats move into play (every 5 s)",
     page("board: into play", 5, [](Scene::Setup& s) {
         // This moment is read off the board, not the round: the run stops at the first step that
         // leaves the stack at its standing order.
         s.moment = [](const Scene& scene) {
             return scene.getLayer() &&
                    scene.getLayer()->getStack()->getLocalZOrder() == CxUiMahoLayer::kZStackStanding;
         };
     })}};

const CxShowPageRegistration kHuman{{"board-human",
                                     "the player's turn by keys: the highlight walks the box and the taken "
                                     "koma, Return exchanges (every 6 s)",
                                     page("board: your turn, by keys", 6, [](Scene::Setup& s) {
                                         // Human turns before the moment are played by the same
                                         // walk, unseen. More than 8 ended turns means the tenth
                                         // turn at the earliest. After the 0.6 s hold the seven
                                         // keys go out 0.35 s apart, so Return comes at 0.6 + 6 *
                                         // 0.35 = 2.7 s, well within the 6 s cycle.
                                         s.human = Scene::Human::kKeys;
                                         s.humanHold = 0.6f;
                                         s.moment = [](const Scene& scene) {
                                             return scene.getLayer() && scene.getLayer()->isHumanTurnOpen() &&
                                                    scene.getTurns() > 8;
                                         };
                                     })}};

const CxShowPageRegistration kComputer{
    {"board-computer", "a computer player's turn in mid-round: the take, the pause, its move (every 4 s)",
     page("board: a computer's turn", 4, [](Scene::Setup& s) {
         // Seat 0 is the human's, so a turn of another seat is a computer's. The check of the
         // taken koma keeps the page from opening before there is one to show.
         s.moment = [](const Scene& scene) {
             const CxMahoGameRound* round = roundOf(scene);
             return round && scene.getTurns() >= 40 && round->getTurn() != 0 && round->getTaken().isCorrect();
         };
     })}};

const CxShowPageRegistration kDeclare{
    {"board-declare", "a computer player declares late in the round: its mark flies to its seat (every 6 s)",
     page("board: a declaration", 6, [](Scene::Setup& s) {
         // Only the decision seed differs from the other pages; which seat declares, and when,
         // follows from it. The round's end is the second way out: without it, a round with no
         // declaration would run on towards the limit of 36000 unseen steps.
         s.decisionSeed = 9;
         s.moment = [](const Scene& scene) {
             return scene.getDeclarations() > 0 || (roundOf(scene) && scene.getLayer()->isRoundEnded());
         };
     })}};

const CxShowPageRegistration kTimeOut{
    {"board-timeout",
     "a timed room: the player's clock runs out, the taken koma is dropped for it (every 6 s)",
     page("board: the time runs out", 6, [](Scene::Setup& s) {
         // The idle seat schedules no move, so only the clock can end its turn. That clock is
         // driven by the scene's scheduler and so runs in the unseen steps too; opening at 3 s or
         // less leaves about half of the 6 s cycle for the drop.
         s.roomId = 3;
         s.human = Scene::Human::kIdle;
         s.moment = [](const Scene& scene) {
             const CxMahoGameRound* round = roundOf(scene);
             return round && scene.getLayer()->isTurnRunning() && round->getTurn() == 0 &&
                    round->getPlayer(0).timeLeft <= 3.0f;
         };
     })}};

const CxShowPageRegistration kEnd{
    {"board-end", "the end of the round: every box open, the seats to their results, the crown (every 8 s)",
     page("board: the end of the round", 8, [](Scene::Setup& s) {
         // The whole round is played unseen, the human seat by its fighter, before the first frame
         // is drawn.
         s.moment = [](const Scene& scene) { return roundOf(scene) && scene.getLayer()->isRoundEnded(); };
     })}};

}  // namespace
