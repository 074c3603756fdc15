/*
 * Drives one game from deal to verdict, keeping its history, clock and state in step with what the
 * script's callbacks answer. A move starts with record_move, which puts a snapshot in `pending`
 * before the script may touch the table; end_move then pushes it onto the undo stack, or
 * discard_move drops it. test_end_of_game follows and settles the Deal action and the verdict.
 * Undo and redo swap the table with a stored snapshot through restore.
 */
#include "game.h"

#include <utility>

using scheme::Args;
using scheme::Value;

scheme::Expected<Game> Game::open(std::string_view id, uint64_t seed, scheme::Loader loader) {
    auto rules = SchemeRules::load(id, std::move(loader));
    if (!rules) return rules.error();
    Game game;
    game.rules = rules.take();
    // The loaded rules have replaced the ones the constructor linked, so the history pointer must
    // be set again.
    game.link_history();
    game.seed = seed;
    if (auto error = game.deal_with_seed(seed)) return scheme::Error{*error};
    return game;
}

std::optional<std::string> Game::deal_with_seed(uint64_t new_seed) {
    seed = new_seed;
    state = GameState::NotStarted;
    undo_stack.clear();
    redo_stack.clear();
    pending.reset();
    clock_start.reset();
    elapsed = Clock::duration::zero();
    if (auto error = rules.new_game(table, seed)) return error;
    update_dealable();
    return std::nullopt;
}

// Without the dealable feature the Deal action is never offered, nor once
// the game has ended: a deal that is won or lost is over, whatever cards its
// stock still holds.
void Game::update_dealable() {
    if (!(rules.host().features & kFeatureDealable) || state == GameState::Lost || state == GameState::Won) {
        dealable = false;
        return;
    }
    // No answer disables Deal, while an answer that is not a boolean enables it.
    std::optional<Value> answer = rules.call(table, Callback::Dealable);
    if (!answer)
        dealable = false;
    else
        dealable = answer->is_bool() ? answer->as_bool() : true;
}

void Game::start_playing() {
    if (state != GameState::NotStarted) return;
    state = GameState::Playing;
    clock_start = Clock::now();
}

void Game::deal() {
    start_playing();
    record_move();
    rules.call_named(table, "do-deal-next-cards");
    end_move();  // committed whatever the script did
    test_end_of_game();
}

bool Game::click(size_t slot) {
    record_move();
    std::optional<Value> answer =
        rules.call(table, Callback::ButtonClicked, Args{Value::integer(static_cast<int64_t>(slot))});
    bool moved = answer && answer->truthy();
    if (moved)
        end_move();
    else
        discard_move();
    test_end_of_game();
    return moved;
}

void Game::double_click(size_t slot) {
    record_move();
    std::optional<Value> answer =
        rules.call(table, Callback::ButtonDoubleClicked, Args{Value::integer(static_cast<int64_t>(slot))});
    if (answer && answer->truthy())
        end_move();
    else
        discard_move();
    test_end_of_game();
}

bool Game::drag_valid(size_t slot, size_t index) {
    if (slot >= table.slots.size()) return false;
    const std::vector<Card>& cards = table.slots[slot].cards;
    if (index >= cards.size()) return false;
    // Cards lie bottom first, so with five cards and index 3 the top two are lifted; the table
    // keeps its own.
    std::vector<Card> lifted(cards.begin() + static_cast<std::ptrdiff_t>(index), cards.end());
    return rules.button_pressed(table, slot, lifted);
}

namespace {

// Each point of play recorded gets its own number (see Snapshot).
uint64_t next_serial() {
    // Shared by all games and never reset, so position::sync_keys can tell by serial which history
    // entries its keys still match.
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

Snapshot Game::snapshot() {
    Snapshot s;
    s.table = table;
    s.state = rules.save_state(table);
    s.serial = next_serial();
    return s;
}

void Game::record_move() { pending = snapshot(); }

void Game::record_move_from(Table before) {
    Snapshot s;
    // The script's state is read now, so only the table may have changed since the move began.
    s.state = rules.save_state(table);
    s.table = std::move(before);
    s.serial = next_serial();
    pending = std::move(s);
}

void Game::end_move() {
    // Without a pending move the redo stack survives, which lets redo call test_end_of_game.
    if (!pending) return;
    undo_stack.push_back(std::move(*pending));
    pending.reset();
    redo_stack.clear();
}

void Game::discard_move() { pending.reset(); }

void Game::test_end_of_game() {
    end_move();
    update_dealable();
    if (state == GameState::Lost || state == GameState::Won) return;
    std::optional<Value> over = rules.call(table, Callback::GameOver);
    // The callback answers whether play goes on: only #f ends the game, and no answer leaves it
    // running.
    if (!over || !over->is_false()) return;
    std::optional<Value> won = rules.call(table, Callback::WinningGame);
    GameState result = (won && won->truthy()) ? GameState::Won : GameState::Lost;
    if (state == GameState::Playing && clock_start) {
        // Banks the current run: 40 s from earlier runs plus 20 s now gives 60 s, and play_time
        // stops there.
        elapsed += Clock::now() - *clock_start;
        clock_start.reset();
    }
    state = result;
    // update_dealable ran above while the game still counted as in play.
    dealable = false;
}

std::string Game::hint() {
    if (state == GameState::Won) return std::string(rules::kWonHint);
    if (state == GameState::Lost) return std::string(rules::kLostHint);
    return rules.hint(table);
}

Snapshot Game::restore(Snapshot snapshot_to_restore) {
    Snapshot present = snapshot();
    table = std::move(snapshot_to_restore.table);
    rules.restore_state(table, snapshot_to_restore.state);
    return present;
}

void Game::undo() {
    // Taking back an ended game resumes play and its clock, even with nothing to undo.
    if (state == GameState::Lost || state == GameState::Won) {
        state = GameState::Playing;
        clock_start = Clock::now();
    }
    if (undo_stack.empty()) {
        update_dealable();
        return;
    }
    Snapshot s = std::move(undo_stack.back());
    undo_stack.pop_back();
    // With A, B on the undo stack and C on the table, B returns to the table and C goes to redo.
    redo_stack.push_back(restore(std::move(s)));
    update_dealable();
}

void Game::redo() {
    if (redo_stack.empty()) return;
    Snapshot s = std::move(redo_stack.back());
    redo_stack.pop_back();
    undo_stack.push_back(restore(std::move(s)));
    test_end_of_game();
}

void Game::set_option(size_t index, bool value) {
    std::vector<GameOption> options = rules.options(table);
    if (index >= options.size()) return;
    const std::optional<uint32_t> group = options[index].group;
    std::vector<bool> flags;
    flags.reserve(options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        // Turning on an option switches off the others in its group; turning one off leaves them
        // alone. The test of `group` keeps ungrouped options from matching one another.
        if (i == index)
            flags.push_back(value);
        else if (value && group && options[i].group == group)
            flags.push_back(false);
        else
            flags.push_back(options[i].value);
    }
    rules.set_options(table, flags);
}

bool Game::has_delayed_call() const { return rules.host().delayed.has_value(); }

void Game::run_delayed_call() {
    Host& host = rules.host();
    if (!host.delayed) return;
    Value call = std::move(*host.delayed);
    // Cleared before the call runs, since delayed-call refuses a new one while another is pending.
    host.delayed.reset();
    rules.run(table, call);
    test_end_of_game();
}

void Game::cancel_delayed_call() { rules.host().delayed.reset(); }

bool Game::scores_disabled() const { return rules.host().features & kFeatureScoresDisabled; }

Game::Clock::duration Game::play_time() const {
    if (state == GameState::Playing && clock_start) return elapsed + (Clock::now() - *clock_start);
    return elapsed;
}
