// What must hold for every game, checked by playing twenty deals of each to
// their end by its hints and twenty by random legal actions, and searching
// the legal actions from where play stopped (positions told apart as the
// player sees them: see PositionKey; a play stopped at its step cap with
// Deal on is first played on by Deal: see play_on):
//  - a game ends Lost only when no legal play can bring another card home (or
//    otherwise get nearer the goal), and one played to a win ends Won;
//  - a deal where nothing new can happen any more ends instead of staying in
//    play, also one where Deal would only bring the same cards round, or
//    where whatever play does it can undo again;
//  - following the hints never comes back to a position, every hinted move is
//    one the board accepts, "no moves" is said only when nothing useful is
//    left, and after the end the hint never asks for Deal;
//  - a game that ends Lost with cards in its stock has Deal switched off and a
//    hint that says it is over.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game_fixture.h"
#include "game_search.h"

namespace {

using game_test::Action;
using game_test::Answer;
using game_test::HintAction;
using game_test::Progress;

// The deals each game plays to their end, by its hints and by random legal
// actions, one test per deal (so that the long games spread over the test
// shards, and no test plays for minutes where a game's end tests search far);
// all four properties are checked on the same plays, so each deal costs its
// hints and end tests once.
#ifdef VORNELLE_SANITIZE
// The checked build is some thirty times slower, and a hint or end test that
// searches ahead costs seconds there: deal 1 each way, the first few steps,
// tiny searches. It looks for memory and undefined-behaviour faults on the
// paths the properties take; the normal build checks the properties on
// twenty deals each way.
constexpr int kSeeds = 1;
constexpr int kHintSteps = 2;
constexpr int kRandomSteps = 3;
constexpr int kFinishSteps = 2;
constexpr size_t kMinNodeCap = 2;
constexpr size_t kWinNodeCap = 1;
#else
constexpr int kSeeds = 20;  // seeds 1-20
constexpr int kHintSteps = 300;
constexpr int kRandomSteps = 40;
// Then the random play is played out (see walk_random), in at most this many
// actions: enough for a two-deck stock dealt one by one, and the cards home.
constexpr int kFinishSteps = 300;
// The least search that checks a claimed loss or calls a deal in play dead
// (see node_cap): games whose end test looks one move ahead get this much.
constexpr size_t kMinNodeCap = 100;
constexpr size_t kWinNodeCap = 20;
#endif

// A play that stops with Deal on is played on (see play_on) in at most this
// many actions: thirteen passes through two full decks, more than any game
// needs to come round or end. The checked build plays on a step or two.
constexpr int kLongestPlayOn = 13 * 105;
#ifdef VORNELLE_SANITIZE
constexpr int kPlayOnCap = 2;
#else
constexpr int kPlayOnCap = kLongestPlayOn;
#endif

// How many positions the search that checks a claimed loss, or calls a deal
// in play dead, may see: at least as many as the game's own look-ahead sees
// (the caps its scripts set), and never fewer than kMinNodeCap. A deal is
// called dead only when that search has seen every position it can reach.
size_t node_cap(Game& game) {
#ifdef VORNELLE_SANITIZE
    (void)game;
    return kMinNodeCap;
#else
    size_t cap = kMinNodeCap;
    for (const char* name : {"search-cap", "end-test-cap", "endgame-cap", "endgame-deep-cap", "ahead-cap", "far-cap",
                             "doom-cap", "climb-cap"}) {
        const std::optional<scheme::Value> own = game.rules.interp->global(name);
        if (own && own->is_int() && own->as_int() > 0) cap = std::max(cap, static_cast<size_t>(own->as_int()));
    }
    return cap;
#endif
}

// Games whose goal is not cards on foundations: what counts as getting nearer
// to it. Every other game counts the cards on its foundation piles.
const std::map<std::string, Progress>& progress_table() {
    const Progress score{Progress::Kind::Score, {}, {}};
    const Progress cleared{Progress::Kind::CardsOff, {"tableau"}, {}};  // cards played off the layout
    static const std::map<std::string, Progress> table = {
        {"accordion", score},  // fewer piles
        {"camelot", score},    // courts placed at home and cards discarded
        {"clock", score},      // cards face up under their hour; every pile is a foundation
        {"cover", {Progress::Kind::CardsOff, {"stock"}, {}}},  // cards dealt from the stock
        {"elevator", cleared},
        {"escalator", cleared},
        {"gaps", score},  // cards in finished runs
        {"golf", cleared},
        {"maze", score},    // cards next to their successor
        {"pileon", score},  // finished sets
        {"poker", {Progress::Kind::CardsOn, {"tableau"}, {}}},  // cards placed in the grid
        {"thieves", cleared},
        {"triple-peaks", cleared},
        {"valentine", score},  // cards in runs from a king
    };
    return table;
}

// Properties that do not hold yet on one play of a game, by game, property
// and play ("hints 7": following the hints of deal 7; "random 3": random
// play of deal 3). The property is still checked on every other play of the
// game; a failure here is reported as known, and an entry that holds again
// is pointed out so that it can go.
struct KnownFailure {
    std::string game;
    std::string property;
    std::string play;
};

const std::vector<KnownFailure>& known_failures() {
    static const std::vector<KnownFailure> table = {
        // Random deals played out to where they stop: dead deals the end test
        // leaves in play (DeadDealsEnd) and losses declared while a card can
        // still go home (NoFalseLoss).
    };
    return table;
}

bool known_failure(const std::string& id, const std::string& property, const std::string& play) {
    return std::any_of(known_failures().begin(), known_failures().end(), [&](const KnownFailure& k) {
        return k.game == id && k.property == property && k.play == play;
    });
}

Progress progress_for(Game& game, const std::string& id) {
    auto it = progress_table().find(id);
    Progress p = it == progress_table().end() ? Progress{} : it->second;
    p.bind(game);
    return p;
}

std::vector<size_t> stock_slots(Game& game) {
    std::vector<size_t> out;
    const std::vector<std::string> types = game_test::pile_types(game);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == "stock") out.push_back(i);
    return out;
}

size_t stock_cards(Game& game) {
    size_t n = 0;
    for (size_t s : stock_slots(game)) n += game.table.slots.at(s).cards.size();
    return n;
}

// One play of a deal to its end (or to the step cap).
struct Walk {
    std::string how;  // "hints" or "random"
    uint64_t seed = 0;
    std::vector<std::string> moves;  // each described on the table it started from
    std::vector<std::string> faults;
    std::string last_hint;
    bool hint_says_over = false;
    bool stopped_unknown = false;  // a hint text the reader does not know
    int played_on = 0;             // of the moves, those made after the play stopped (see play_on)

    std::string where() const {
        std::string out = how + " seed " + std::to_string(seed) + " after " + std::to_string(moves.size()) +
                          " moves";
        if (played_on > 0) out += " (the last " + std::to_string(played_on) + " played on by Deal and progress)";
        const size_t from = moves.size() > 8 ? moves.size() - 8 : 0;
        if (from < moves.size()) out += ", last moves:";
        for (size_t i = from; i < moves.size(); ++i) out += "\n    " + std::to_string(i) + ": " + moves[i];
        return out;
    }
};

bool ended(const Game& game) { return game.state == GameState::Won || game.state == GameState::Lost; }

// Follows the hints until the game ends, the hint names nothing, or the step
// cap. Notes every hint that names no accepted move and every position that
// comes round again.
Walk walk_hints(Game& game, uint64_t seed) {
    Walk walk{"hints", seed, {}, {}, {}, false, false};
    std::unordered_set<std::string> seen;
    game_test::run_delayed(game);
    for (int step = 0; step < kHintSteps && !ended(game); ++step) {
        if (!seen.insert(game_test::search_key(game)).second) {
            walk.faults.push_back("position came round again at step " + std::to_string(step) +
                                  " (last hint: " + walk.last_hint + ")\n" + game_test::show(game.table));
            break;
        }
        walk.last_hint = game.rules.hint(game.table);
        const HintAction h = game_test::read_hint(walk.last_hint);
        if (h.kind == HintAction::Kind::Over) {
            walk.hint_says_over = true;
            break;
        }
        if (h.kind == HintAction::Kind::Unknown) {
            walk.stopped_unknown = true;
            break;
        }
        // The hint has nothing fresh to offer; the game plays on, and the
        // dead-deal check below judges whether it should.
        if (h.kind == HintAction::Kind::Nothing) break;
        const std::vector<Action> actions = game_test::hint_actions(game, h);
        if (actions.empty()) {
            walk.faults.push_back("step " + std::to_string(step) + ": the hint \"" + walk.last_hint +
                                  "\" names no move the board accepts; legal: " +
                                  game_test::describe(game_test::legal_actions(game), game.table) + "\n" +
                                  game_test::show(game.table));
            break;
        }
        walk.moves.push_back(game_test::describe(actions.front(), game.table) + "  [" + walk.last_hint + "]");
        game_test::apply(game, actions.front());
    }
    return walk;
}

// Random legal actions until the end or the step cap; half the time an action
// that makes progress, when there is one, so that deals reach their end. The
// candidates are tried in random order until one serves, so a step costs
// about as many tries as it takes to find a legal action. After the step cap
// the deal is played out: an action that makes progress while there is one,
// else Deal while it is on, else the first line to progress a small search
// finds. Forty random steps alone leave most deals with cards in the stock,
// where nothing can be checked; played out, a deal stops where none of these
// is left, and the properties judge the game there.
Walk walk_random(Game& game, uint64_t seed, const Progress& progress) {
    Walk walk{"random", seed, {}, {}, {}, false, false};
    std::mt19937 rng(static_cast<uint32_t>(seed * 7919 + 17));
    game_test::run_delayed(game);
    game.start_playing();
    for (int step = 0; step < kRandomSteps + kFinishSteps && !ended(game); ++step) {
        const bool finishing = step >= kRandomSteps;
        std::vector<Action> candidates = game_test::candidate_actions(game);
        std::shuffle(candidates.begin(), candidates.end(), rng);
        const bool want_progress = finishing || rng() % 2 == 0;
        const long now = progress.measure(game.table);
        std::optional<Action> pick;
        bool gains = false;
        game_test::for_each_step(game, candidates, [&](game_test::Step&& s) {
            const bool better = progress.measure(s.after.table) > now;
            if (!pick || better) pick = s.action;
            gains = gains || better;
            return want_progress && !better;
        });
        if (finishing && !gains && game.dealable) pick = Action{Action::Kind::Deal, 0, 0, 0};
        if (finishing && !gains && !game.dealable) {
            // No one action gains: the shortest line that does, as far as a
            // small search sees.
            const game_test::SearchResult line = game_test::search_progress(game, progress, kMinNodeCap);
            if (line.answer != Answer::Yes) break;
            for (const Action& a : line.path) {
                walk.moves.push_back(game_test::describe(a, game.table));
                game_test::apply(game, a);
            }
            continue;
        }
        if (!pick) break;
        walk.moves.push_back(game_test::describe(*pick, game.table));
        game_test::apply(game, *pick);
    }
    return walk;
}

// How a play that stopped with Deal on and cards in the stock was played on
// (see play_on).
struct PlayedOn {
    enum class End : uint8_t {
        NotNeeded,  // the play stopped elsewhere: ended, Deal off, or the stock empty
        DealOff,    // Deal switched off
        Ended,      // the game ended
        // Play came back to a position it had been in, or to one but for the
        // pass counter in a game that never limits its passes.
        Round,
        Cap,  // the cap on actions, and none of the above
    };
    End end = End::NotNeeded;
    int round_from = 0;  // Round: the actions made when the position first stood
    // Round: in every position on the way round Deal was the only action,
    // and it made no progress: nothing else can ever happen.
    bool only_deal = true;
};

// Would Deal stay on in the position on the table after any number of
// passes? Asked with the pass counter far beyond any limit a game sets; the
// position is put back.
bool passes_unlimited(Game& game) {
    const Snapshot here = game_test::capture(game);
    const bool dealable = game.dealable;
    game.rules.interp->set_global(scheme::Sym::intern("FLIP-COUNTER"), scheme::Value::integer(1000));
    game_test::refresh_dealable(game);
    const bool unlimited = game.dealable;
    game_test::put_back(game, here, dealable);
    return unlimited;
}

// A play stopped at its step cap with Deal on and cards in the stock says
// nothing about the deal yet, and a game whose Deal never switches off
// would leave every such play there. So the deal is played on, by an
// action that makes progress while there is one, else by Deal, until Deal
// switches off, the game ends, or play comes back to a position it has been
// in since (told apart by PositionKey); the properties judge it there (see
// check_end). A game that counts its passes in the pass counter comes back
// to a position only but for the counter: where the game limits its passes,
// play goes on until Deal switches off; where it never does, the counter
// changes nothing, and the deal has come round. The actions are counted in
// the walk.
PlayedOn play_on(Game& game, Walk& walk, const Progress& progress, int cap = kPlayOnCap) {
    PlayedOn on;
    if (ended(game) || !game.dealable || stock_cards(game) == 0 || !walk.faults.empty() || walk.hint_says_over ||
        walk.stopped_unknown)
        return on;
    auto stop = [&](PlayedOn::End end) {
        on.end = end;
        return on;
    };
    const game_test::PositionKey uncounted(game, false);
    struct Stood {
        int actions;         // actions made when the position stood
        std::string passes;  // the pass counter then
    };
    std::unordered_map<std::string, Stood> seen;  // by position, the pass counter aside
    std::vector<bool> only_deal;  // by actions made: Deal was the only action there, and no gain
    for (;;) {
        if (ended(game)) return stop(PlayedOn::End::Ended);
        if (!game.dealable) return stop(PlayedOn::End::DealOff);
        const Snapshot here = game_test::capture(game);
        const std::string passes = game_test::pass_counter(here);
        auto [first, added] = seen.try_emplace(uncounted(here), Stood{walk.played_on, passes});
        if (!added && first->second.passes != passes && !passes_unlimited(game)) {
            first->second = Stood{walk.played_on, passes};
            added = true;
        }
        if (!added) {
            on.round_from = first->second.actions;
            on.only_deal = std::all_of(only_deal.begin() + on.round_from, only_deal.end(), [](bool b) { return b; });
            return stop(PlayedOn::End::Round);
        }
        if (walk.played_on == cap) return stop(PlayedOn::End::Cap);
        const long now = progress.measure(game.table);
        std::optional<Action> gain;
        std::optional<std::string> dealt;  // the position Deal leads to
        std::set<std::string> leads_to;
        game_test::for_each_step(game, game_test::candidate_actions(game), [&](game_test::Step&& s) {
            if (s.state == GameState::Won || progress.measure(s.after.table) > now) gain = s.action;
            if (s.action.kind == Action::Kind::Deal) dealt = s.key;
            leads_to.insert(s.key);
            return !gain;
        });
        only_deal.push_back(!gain && dealt && leads_to.size() == 1);
        const Action next = gain.value_or(Action{Action::Kind::Deal, 0, 0, 0});
        walk.moves.push_back(game_test::describe(next, game.table));
        game_test::apply(game, next);
        ++walk.played_on;
    }
}

// The dead-deal check tells a position that can go round from one whose
// lines all run out: a cycle anywhere in the graph, self-made or reached.
TEST(SearchGraph, ACycleIsFoundWhereverItLies) {
    const struct {
        std::vector<std::vector<int>> edges;
        bool cycle;
    } cases[] = {
        {{{}}, false},
        {{{1}, {}}, false},
        {{{1, 2}, {2}, {}}, false},                // two ways to one end
        {{{1}, {0}}, true},                        // back and forth
        {{{1}, {2}, {3}, {1}}, true},              // a loop reached after a step
        {{{1, 3}, {2}, {}, {4}, {5}, {3}}, true},  // one branch ends, the other loops
    };
    for (const auto& c : cases)
        EXPECT_EQ(game_test::has_cycle(c.edges), c.cycle) << testing::PrintToString(c.edges);
}

// Nothing lasts only where every position play reaches can lead back to the
// start: a loop that leaves the start for good, or a branch that runs out,
// is something that lasts.
TEST(SearchGraph, EveryPositionComesBackOnlyWhereTheStartLiesOnOneLoopWithAll) {
    const struct {
        std::vector<std::vector<int>> edges;
        bool back;
    } cases[] = {
        {{{}}, true},                      // the start alone
        {{{1}, {0}}, true},                // back and forth
        {{{1, 2}, {2}, {0}}, true},        // two ways round
        {{{1}, {2}, {1}}, false},          // a loop reached after a step, never back to the start
        {{{1, 2}, {0}, {}}, false},        // one way back, one branch runs out
        {{{1}, {2, 0}, {3}, {2}}, false},  // back from the first step, not from the loop beyond it
    };
    for (const auto& c : cases)
        EXPECT_EQ(game_test::all_come_back(c.edges), c.back) << testing::PrintToString(c.edges);
}

class GameProperties : public testing::TestWithParam<std::string> {};

// Every game knows what progress is: its foundations, or an entry of the table.
TEST_P(GameProperties, ProgressIsMeasured) {
    const std::string id = GetParam();
    Game game = game_test::open(id, 1);
    const Progress progress = progress_for(game, id);
    EXPECT_TRUE(progress.kind == Progress::Kind::Score || !progress.slots.empty())
        << id << ": no foundation piles and no entry in the progress table; pile types: "
        << testing::PrintToString(game_test::pile_types(game));
}

// The verdicts of the properties on one play: a failure unless it is a known
// one, and a note when a known failure holds again.
struct Verdicts {
    const std::string& id;
    const Walk& walk;
    std::map<std::string, std::vector<std::string>> faults;  // by property; checked ones have an entry

    void check(const std::string& property, bool ok, const std::string& why) {
        std::vector<std::string>& found = faults[property];
        if (!ok) found.push_back(why);
    }

    ~Verdicts() {
        const std::string play = walk.how + " " + std::to_string(walk.seed);
        for (const auto& [property, found] : faults) {
            const bool known = known_failure(id, property, play);
            if (found.empty() && known)
                std::cerr << id << ": " << property << " holds again on " << play << ": drop it from known_failures\n";
            if (!found.empty() && known) std::cerr << id << ": " << property << " fails on " << play << " (known)\n";
            if (found.empty() || known) continue;
            std::string all;
            for (const std::string& why : found) all += "\n  " + why;
            ADD_FAILURE() << property << ": " << id << ", " << walk.where() << all;
        }
    }
};

// The four properties at the end of one play.
//  - NoFalseLoss: a game that ended Lost has nothing left that could bring
//    progress; undone from its loss and played to a win, it is Won.
//  - DeadDealsEnd: a deal still in play has some progress left to make,
//    unless Deal can still bring cards out of the stock (a game may play on
//    while dealing changes something, and end once it no longer does). A
//    dead deal is one with no legal action, or one where the search sees
//    every position play can reach and none makes progress (its lines go
//    round, or run out), or none is won and each can come back to the
//    position itself (whatever is done can be undone by play, so progress
//    on the way, such as runs a redeal takes apart, lasts no more than the
//    cards a Deal brings round). A play that stopped with Deal on is first
//    played on (see play_on); where it comes round to a position it has
//    been in, the deal is dead when Deal was the only action on the way
//    round and made no progress, or when the search from there finds it
//    dead as above.
//  - HintsAreHonest: the hints named accepted moves and never led back to a
//    position; "no moves" is said only when nothing useful is left; after
//    the end the hint never asks for Deal.
//  - EndAndDealAgree: a game Lost with cards in its stock has Deal off and a
//    hint that says it is over.
void check_end(const std::string& id, Game& game, const Walk& walk, const PlayedOn& on, const Progress& progress,
               bool& replayed) {
    Verdicts verdicts{id, walk, {}};
    auto judge = [&](const char* property, bool ok, const std::string& why) { verdicts.check(property, ok, why); };
    judge("HintsAreHonest", true, "");
    for (const std::string& fault : walk.faults) judge("HintsAreHonest", false, fault);

    const bool lost = game.state == GameState::Lost;
    const bool round = on.end == PlayedOn::End::Round;
    const bool in_play = !round && !ended(game) && !(game.dealable && stock_cards(game) > 0);
    std::optional<game_test::SearchResult> found;
    const bool judged_dead = in_play || (round && !on.only_deal);  // by the search alone
    if (lost || judged_dead || walk.hint_says_over)
        found = game_test::search_progress(game, progress, node_cap(game), judged_dead);
    auto progress_by = [&] {
        return "yet progress is still possible by: " + game_test::describe(found->path, game.table) + "\n" +
               game_test::show(game.table);
    };
    if (lost) judge("NoFalseLoss", found->answer != Answer::Yes, "ended Lost, " + progress_by());
    // Progress that play can always undo again, as in a game whose redeal
    // takes apart what was built, is no progress to the player.
    auto nothing_lasts = [&] {
        return "every one of the " + std::to_string(found->nodes) +
               " positions play can reach (none won) can come back to this one, so nothing that happens lasts, "
               "not even the progress made by " +
               game_test::describe(found->path, game.table);
    };
    if (in_play) {
        const bool dead = found->stuck || found->answer == Answer::No || found->nothing_lasts;
        judge("DeadDealsEnd", !dead,
              std::string("is still in play, but ") +
                  (found->stuck                  ? "no legal action is left"
                   : found->answer == Answer::No ? "no legal play can make progress (all " +
                                                       std::to_string(found->nodes) + " positions it reaches seen; " +
                                                       (found->circular ? "play can go round for ever"
                                                                        : "every line runs out") +
                                                       ")"
                                                 : nothing_lasts()) +
                  (found->stuck ? "" : "; legal: " + game_test::describe(game_test::legal_actions(game), game.table)) +
                  "\n" + game_test::show(game.table));
    }
    if (round) {
        const bool dead = on.only_deal || found->answer == Answer::No || found->nothing_lasts;
        const std::string first = on.round_from == 0 ? "the one where the play stopped"
                                                     : "the one after action " + std::to_string(on.round_from);
        judge("DeadDealsEnd", !dead,
              "is still in play, but play on came round: the position after action " +
                  std::to_string(walk.played_on) + " is " + first + ", and " +
                  (on.only_deal ? std::string("Deal was the only action on the way, none of them making progress")
                   : found->answer == Answer::No
                       ? "no legal play from there can make progress (all " + std::to_string(found->nodes) +
                             " positions it reaches seen)"
                       : nothing_lasts()) +
                  "\n" + game_test::show(game.table));
    }
    if (walk.hint_says_over)
        judge("HintsAreHonest", found->answer != Answer::Yes, "hint says \"" + walk.last_hint + "\", " + progress_by());
    // The hint and the end test judge one position: where the hint sees
    // nothing left to do, the game must have ended too. This also catches a
    // dead deal the test's own search is too small to prove dead.
    if (walk.hint_says_over && !ended(game))
        judge("DeadDealsEnd", false,
              "the hint says \"" + walk.last_hint + "\", yet the game is still in play\n" + game_test::show(game.table));
    if (ended(game)) {
        const std::string hint = game.hint();
        judge("HintsAreHonest", game_test::read_hint(hint).kind != HintAction::Kind::Deal,
                                 "after the end the hint says \"" + hint + "\"");
    }
    if (lost && stock_cards(game) > 0) {
        const std::string hint = game.hint();
        judge("EndAndDealAgree", !game.dealable, "ended Lost with Deal on\n" + game_test::show(game.table));
        judge("EndAndDealAgree", game_test::read_hint(hint).kind == HintAction::Kind::Over,
                                  "ended Lost with " + std::to_string(stock_cards(game)) +
                                      " cards in the stock and the hint \"" + hint + "\"");
    }
    if (!lost || replayed) return;
    // Once per deal: take back a few moves and look for a win from there.
    replayed = true;
    for (int back = 1; back <= 3 && !game.undo_stack.empty(); ++back) {
        game.undo();
        const game_test::SearchResult win = game_test::search_win(game, kWinNodeCap);
        if (win.answer != Answer::Yes) continue;
        const std::string line = game_test::describe(win.path, game.table);
        for (const Action& a : win.path) game_test::apply(game, a);
        judge("NoFalseLoss", game.state == GameState::Won,
              "undone from a loss and played to a win by " + line + ", the game is not Won");
        return;
    }
}

// Deals that the real script ends, played on with the script's end test
// taken out (Deal never switches off): the dead-deal check must call them
// dead where they come round, and pass the real script's same deal. A
// Treize deal played on by Deal alone ends Lost once its passes bring no
// hit; without its end test it comes round with Deal the only action on
// the way. Valentine's fourteenth deal, where no card ever fits another,
// comes round too, but on the way a redeal puts a king at the bottom of a
// pile and raises the score, and the next redeal takes it apart: the
// search finds progress, yet every position play can reach comes back.
TEST(PlayOn, ADealWhoseDealNeverStopsIsCalledDeadWhereItComesRound) {
    const struct {
        const char* game;
        uint64_t seed;
        const char* patch;  // appended to the script
        PlayedOn::End end;
        bool only_deal;     // (where it comes round)
        const char* fault;  // the DeadDealsEnd failure expected, "" for none
    } cases[] = {
        {"treize", 1, "", PlayedOn::End::Ended, true, ""},
        {"treize", 1, "(define (stuck?) #f)", PlayedOn::End::Round, true, "Deal was the only action on the way"},
#ifndef VORNELLE_SANITIZE
        // The checked build's random plays stop after a few steps, and its
        // searches see two positions, too few for Valentine's loop of 26.
        {"valentine", 14, "", PlayedOn::End::NotNeeded, true, ""},
        {"valentine", 14, "(define (dead-deal?) #f)", PlayedOn::End::Round, false, "nothing that happens lasts"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.patch);
        auto loader = [&](std::string_view name) {
            std::optional<std::string> text = rules::source(name);
            if (text && name.find(c.game) != std::string_view::npos) *text += c.patch;
            return text;
        };
        auto opened = Game::open(c.game, c.seed, loader);
        ASSERT_TRUE(opened) << opened.error().message;
        Game game = opened.take();
        const Progress progress = progress_for(game, c.game);
        Walk walk = walk_random(game, c.seed, progress);
        const PlayedOn on = play_on(game, walk, progress, kLongestPlayOn);
        EXPECT_EQ(on.end, c.end) << walk.where() << "\n" << game_test::show(game.table);
        EXPECT_EQ(on.only_deal, c.only_deal);
        const bool dead = *c.fault != '\0';
        EXPECT_EQ(game.state, dead ? GameState::Playing : GameState::Lost);
        bool replayed = true;  // no replay from the loss: this test is about the dead deal
        if (dead) {
            EXPECT_NONFATAL_FAILURE(check_end(c.game, game, walk, on, progress, replayed), c.fault);
        } else {
            check_end(c.game, game, walk, on, progress, replayed);
        }
    }
}

// A game and a seed.
class GamePlays : public testing::TestWithParam<std::tuple<std::string, int>> {};

// Plays one deal to its end twice, by hints and at random, and checks the
// four properties there (see check_end).
TEST_P(GamePlays, PropertiesHoldWherePlayStops) {
    const std::string id = std::get<0>(GetParam());
    const uint64_t seed = static_cast<uint64_t>(std::get<1>(GetParam()));
    std::set<std::string> unknown;
    bool replayed = false;
    for (int how = 0; how < 2; ++how) {
        Game game = game_test::open(id, seed);
        const Progress progress = progress_for(game, id);
        Walk walk = how == 0 ? walk_hints(game, seed) : walk_random(game, seed, progress);
        if (walk.stopped_unknown) unknown.insert(walk.last_hint);
        const PlayedOn on = play_on(game, walk, progress);
        check_end(id, game, walk, on, progress, replayed);
    }
    for (const std::string& text : unknown) RecordProperty("unrecognised_hint", text);
    if (!unknown.empty()) std::cerr << id << ": hint texts not followed: " << testing::PrintToString(unknown) << "\n";
}

// Every saved variable of the script is either part of the position as the
// player sees it or a record of the past, so that the search's positions
// compare as the player would compare them.
TEST_P(GameProperties, SavedVariablesAreSortedForThePositionKey) {
    const std::string id = GetParam();
    Game game = game_test::open(id, 1);
    for (const std::string& name : game_test::saved_variables(game))
        EXPECT_NE(game_test::position_variables().count(name), game_test::history_variables().count(name))
            << id << " saves " << name
            << ": add it to position_variables (what the player sees, or what decides the legal moves) or to "
               "history_variables (a record of the game so far) in game_search.h";
}

// The hint texts the reader knows, and what it makes of each.
TEST(HintReader, ReadsWhatAHintAsksFor) {
    using K = HintAction::Kind;
    using T = HintAction::Target;
    struct Case {
        const char* text;
        K kind;
        const char* what;
        const char* where;
        T target;
        const char* from_pile;
        const char* to_pile;
        int beside;
    };
    const Case cases[] = {
        {"Move the ten of spades onto the jack of hearts.", K::Move, "the ten of spades", "the jack of hearts",
         T::Card, "", "", 0},
        {"Move the seven of diamonds from the eighth tableau pile onto the eight of clubs on the first tableau pile.",
         K::Move, "the seven of diamonds", "the eight of clubs", T::Card, "the eighth tableau pile",
         "the first tableau pile", 0},
        {"Move the king of diamonds onto an empty free cell.", K::Move, "the king of diamonds", "", T::Empty, "", "",
         0},
        {"Move the three of clubs onto the gap after the two of clubs.", K::Move, "the three of clubs",
         "the two of clubs", T::Empty, "", "", 1},
        {"Move the six of hearts onto the gap before the seven of hearts.", K::Move, "the six of hearts",
         "the seven of hearts", T::Empty, "", "", -1},
        {"Move the nine of hearts onto the nine o'clock pile.", K::Move, "the nine of hearts", "", T::Pile, "",
         "the nine o'clock pile", 0},
        {"Deal a new card from the stock.", K::Deal, "", "", T::Card, "", "", 0},
        {"Remove the king of spades.", K::Card, "the king of spades", "", T::Card, "", "", 0},
        {"No moves are left. Undo some moves or start a new game.", K::Over, "", "", T::Card, "", "", 0},
        {"Move the pile onto a better place.", K::Unknown, "", "", T::Card, "", "", 0},
    };
    for (const Case& c : cases) {
        const HintAction h = game_test::read_hint(c.text);
        EXPECT_EQ(h.kind, c.kind) << c.text;
        EXPECT_EQ(h.what, c.what) << c.text;
        EXPECT_EQ(h.where, c.where) << c.text;
        EXPECT_EQ(h.target, c.target) << c.text;
        EXPECT_EQ(h.from_pile, c.from_pile) << c.text;
        EXPECT_EQ(h.to_pile, c.to_pile) << c.text;
        EXPECT_EQ(h.beside, c.beside) << c.text;
    }
}

// With two decks a hint names the pile of the card it means; the move read
// from it takes that card and not its twin.
TEST(HintReader, FollowsThePileATwoDeckHintNames) {
    Game game = game_test::open("gypsy", 1);
    std::vector<size_t> tableau;
    const std::vector<std::string> types = game_test::pile_types(game);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == "tableau") tableau.push_back(i);
    ASSERT_GE(tableau.size(), 3u);
    game_test::set_piles(game, {{tableau[0], "8C"}, {tableau[1], "7D"}, {tableau[2], "7D"}});
    const HintAction h = game_test::read_hint(
        "Move the seven of diamonds from the third tableau pile onto the eight of clubs on the first tableau pile.");
    const std::vector<Action> actions = game_test::hint_actions(game, h);
    ASSERT_EQ(actions.size(), 1u) << game_test::describe(actions, game.table);
    EXPECT_EQ(actions[0], (Action{Action::Kind::Drag, tableau[2], 1, tableau[0]}));
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += (c == '-') ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GameProperties, testing::ValuesIn(rules::game_files()), test_name);

std::string plays_name(const testing::TestParamInfo<std::tuple<std::string, int>>& info) {
    std::string name;
    for (char c : std::get<0>(info.param)) name += (c == '-') ? '_' : c;
    return name + "_seed_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Scripts, GamePlays,
                         testing::Combine(testing::ValuesIn(rules::game_files()), testing::Range(1, kSeeds + 1)),
                         plays_name);

}  // namespace
