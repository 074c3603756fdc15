// What must hold for every game, checked by playing a few deals of each to
// their end, by its hints and by random legal actions, and searching the legal
// actions from where play stopped:
//  - a game ends Lost only when no legal play can bring another card home (or
//    otherwise get nearer the goal), and one played to a win ends Won;
//  - a deal where nothing new can happen any more ends instead of staying in
//    play;
//  - following the hints never comes back to a position, every hinted move is
//    one the board accepts, "no moves" is said only when nothing useful is
//    left, and after the end the hint never asks for Deal;
//  - a game that ends Lost with cards in its stock has Deal switched off and a
//    hint that says it is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "game_fixture.h"
#include "game_search.h"

namespace {

using game_test::Action;
using game_test::Answer;
using game_test::HintAction;
using game_test::Progress;

// The deals each check plays: by hints, and by random legal actions. A play
// by hints costs the game's own hint and end test at every step, so each check
// follows the hints of deals of its own (more deals seen for the same time);
// the random plays are cheap and shared.
struct Plays {
    std::vector<uint64_t> hint_seeds;
    std::vector<uint64_t> random_seeds;
};

#ifdef VORNELLE_SANITIZE
// The checked build is some thirty times slower, and a hint or end test that
// searches ahead costs seconds there: one deal each, the first few steps, tiny
// searches; only the hint check follows hints.
const Plays kHonestPlays{{1}, {}};
const Plays kLossPlays{{}, {1}};
const Plays kDeadPlays{{}, {1}};
const Plays kDealPlays{{}, {1}};
constexpr int kHintSteps = 2;
constexpr int kRandomSteps = 3;
constexpr size_t kNodeCap = 2;
constexpr size_t kWinNodeCap = 1;
#else
const Plays kHonestPlays{{1, 2}, {}};
const Plays kLossPlays{{3}, {1, 2}};
const Plays kDeadPlays{{4}, {1, 2}};
const Plays kDealPlays{{5}, {1, 2}};
constexpr int kHintSteps = 300;
constexpr int kRandomSteps = 40;
constexpr size_t kNodeCap = 40;
constexpr size_t kWinNodeCap = 20;
#endif

// Games whose goal is not cards on foundations: what counts as getting nearer
// to it. Every other game counts the cards on its foundation piles.
const std::map<std::string, Progress>& progress_table() {
    const Progress score{Progress::Kind::Score, {}, {}};
    const Progress cleared{Progress::Kind::CardsOff, {"tableau"}, {}};  // cards played off the layout
    static const std::map<std::string, Progress> table = {
        {"accordion", score},  // fewer piles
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

// Games with a property that does not hold yet, by property name; their test
// is skipped until the script is mended.
const std::map<std::string, std::set<std::string>>& known_failures() {
    static const std::map<std::string, std::set<std::string>> table = {
    };
    return table;
}

bool known_failure(const std::string& id, const std::string& property) {
    auto it = known_failures().find(id);
    return it != known_failures().end() && it->second.count(property) > 0;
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

    std::string where() const {
        std::string out = how + " seed " + std::to_string(seed) + " after " + std::to_string(moves.size()) +
                          " moves";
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
// about as many tries as it takes to find a legal action.
Walk walk_random(Game& game, uint64_t seed, const Progress& progress) {
    Walk walk{"random", seed, {}, {}, {}, false, false};
    std::mt19937 rng(static_cast<uint32_t>(seed * 7919 + 17));
    game_test::run_delayed(game);
    game.start_playing();
    for (int step = 0; step < kRandomSteps && !ended(game); ++step) {
        std::vector<Action> candidates = game_test::candidate_actions(game);
        std::shuffle(candidates.begin(), candidates.end(), rng);
        const bool want_progress = rng() % 2 == 0;
        const long now = progress.measure(game.table);
        std::optional<Action> pick;
        game_test::for_each_step(game, candidates, [&](game_test::Step&& s) {
            const bool better = progress.measure(s.after.table) > now;
            if (!pick || better) pick = s.action;
            return want_progress && !better;
        });
        if (!pick) break;
        walk.moves.push_back(game_test::describe(*pick, game.table));
        game_test::apply(game, *pick);
    }
    return walk;
}

// Plays each deal of `plays` to its end and hands over the game where it ended.
template <class Check>
void for_each_end(const std::string& id, const Plays& plays, Check check) {
    for (int how = 0; how < 2; ++how) {
        for (uint64_t seed : how == 0 ? plays.hint_seeds : plays.random_seeds) {
            Game game = game_test::open(id, seed);
            const Progress progress = progress_for(game, id);
            Walk walk = how == 0 ? walk_hints(game, seed) : walk_random(game, seed, progress);
            check(game, walk, progress);
        }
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

// An ended Lost game has nothing left that could bring progress, and a game
// undone from its loss and played to a win is Won.
TEST_P(GameProperties, NoFalseLoss) {
    const std::string id = GetParam();
    if (known_failure(id, "NoFalseLoss")) GTEST_SKIP() << "known failure, being fixed";
    bool replayed = false;
    for_each_end(id, kLossPlays, [&](Game& game, Walk& walk, const Progress& progress) {
        if (game.state != GameState::Lost) return;
        const game_test::SearchResult found = game_test::search_progress(game, progress, kNodeCap);
        EXPECT_NE(found.answer, Answer::Yes)
            << id << " ended Lost, " << walk.where() << "\n  yet progress is still possible by: "
            << game_test::describe(found.path, game.table) << "\n"
            << game_test::show(game.table);
        if (replayed) return;
        // Take back a few moves and look for a win from there.
        for (int back = 1; back <= 3 && !game.undo_stack.empty(); ++back) {
            game.undo();
            const game_test::SearchResult win = game_test::search_win(game, kWinNodeCap);
            if (win.answer != Answer::Yes) continue;
            for (const Action& a : win.path) game_test::apply(game, a);
            EXPECT_EQ(game.state, GameState::Won)
                << id << ": undone from a loss (" << walk.where() << ") and played to a win by "
                << game_test::describe(win.path, game.table) << ", the game is not Won";
            replayed = true;
            break;
        }
    });
}

// A deal still in play always has some progress left to make, unless Deal
// can still bring cards out of the stock: a game may play on while dealing
// changes something, and end only when it no longer does.
TEST_P(GameProperties, DeadDealsEnd) {
    const std::string id = GetParam();
    if (known_failure(id, "DeadDealsEnd")) GTEST_SKIP() << "known failure, being fixed";
    for_each_end(id, kDeadPlays, [&](Game& game, Walk& walk, const Progress& progress) {
        if (ended(game) || (game.dealable && stock_cards(game) > 0)) return;
        const game_test::SearchResult found = game_test::search_progress(game, progress, kNodeCap);
        // A dead position whose every line runs out of moves ends by itself
        // within those few moves; one where play can go round is the fault.
        EXPECT_FALSE(found.answer == Answer::No && found.circular)
            << id << " is still in play, " << walk.where() << "\n  but no legal play can make progress and play "
            << "can go round for ever (" << found.nodes << " positions); legal: "
            << game_test::describe(game_test::legal_actions(game), game.table) << "\n"
            << game_test::show(game.table);
    });
}

// Hints name accepted moves, never cycle, say "no moves" only when nothing
// useful is left, and never ask for Deal once the game has ended.
TEST_P(GameProperties, HintsAreHonest) {
    const std::string id = GetParam();
    if (known_failure(id, "HintsAreHonest")) GTEST_SKIP() << "known failure, being fixed";
    std::set<std::string> unknown;
    for_each_end(id, kHonestPlays, [&](Game& game, Walk& walk, const Progress& progress) {
        for (const std::string& fault : walk.faults) ADD_FAILURE() << id << ": " << fault << "\n  " << walk.where();
        if (walk.stopped_unknown) unknown.insert(walk.last_hint);
        if (walk.hint_says_over) {
            const game_test::SearchResult found = game_test::search_progress(game, progress, kNodeCap);
            EXPECT_NE(found.answer, Answer::Yes)
                << id << ": the hint says \"" << walk.last_hint << "\", " << walk.where()
                << "\n  yet progress is possible by: " << game_test::describe(found.path, game.table) << "\n"
                << game_test::show(game.table);
        }
        if (ended(game)) {
            const std::string hint = game.rules.hint(game.table);
            EXPECT_NE(game_test::read_hint(hint).kind, HintAction::Kind::Deal)
                << id << ": after the end (" << walk.where() << ") the hint says \"" << hint << "\"";
        }
    });
    for (const std::string& text : unknown) RecordProperty("unrecognised_hint", text);
    if (!unknown.empty()) std::cerr << id << ": hint texts not followed: " << testing::PrintToString(unknown) << "\n";
}

// Lost with cards in the stock: Deal is off and the hint says it is over.
TEST_P(GameProperties, EndAndDealAgree) {
    const std::string id = GetParam();
    if (known_failure(id, "EndAndDealAgree")) GTEST_SKIP() << "known failure, being fixed";
    for_each_end(id, kDealPlays, [&](Game& game, Walk& walk, const Progress&) {
        if (game.state != GameState::Lost || stock_cards(game) == 0) return;
        const std::string hint = game.rules.hint(game.table);
        EXPECT_FALSE(game.dealable) << id << " ended Lost with Deal on, " << walk.where() << "\n"
                                    << game_test::show(game.table);
        EXPECT_EQ(game_test::read_hint(hint).kind, HintAction::Kind::Over)
            << id << " ended Lost with " << stock_cards(game) << " cards in the stock and the hint \"" << hint
            << "\", " << walk.where();
    });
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

}  // namespace
