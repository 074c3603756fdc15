#include "host.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using scheme::Args;
using scheme::Error;
using scheme::Expected;
using scheme::Interp;
using scheme::Result;
using scheme::Value;

namespace {

constexpr std::array<std::string_view, kCallbackCount> kCallbackNames = {
    "new-game", "button-pressed", "button-released", "button-clicked", "button-double-clicked",
    "game-over", "winning-game", "hint", "get-options", "apply-options",
    "timeout", "droppable", "dealable",
};

// Every host procedure is registered by this interpreter's rules host, so the
// host object is always a Host.
Host& host_of(Interp& interp) { return *interp.host<Host>(); }

// An Int, or a Real, as a double; absent for anything else.
std::optional<double> number_of(const Value& v) {
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_real()) return v.as_real();
    return std::nullopt;
}

Result set_feature_word(Interp& interp, Args& args) {
    auto n = host::to_integer(args[0]);
    if (!n) return n.error();
    host_of(interp).features = static_cast<uint32_t>(static_cast<uint64_t>(n.value()));
    return Value::nil();
}

Result get_feature_word(Interp& interp, Args&) {
    return Value::integer(host_of(interp).features);
}

Result set_statusbar_message(Interp& interp, Args& args) {
    if (args[0].is_str()) host_of(interp).table.message = args[0].as_str();
    return Value::nil();
}

Result reset_surface(Interp& interp, Args&) {
    host_of(interp).table.slots.clear();
    return Value::nil();
}

// (id cards (word (x y) visible) [type]); see the checks' order below.
Result add_slot(Interp& interp, Args& args) {
    Table& table = host_of(interp).table;
    auto desc = args[0].to_vec();
    if (!desc || desc->size() < 3) return Error{"add-slot: bad slot"};
    auto placement = (*desc)[2].to_vec();
    if (!placement) return Error{"add-slot: bad placement"};

    Slot slot;
    std::string_view word;
    if (!placement->empty() && (*placement)[0].is_symbol()) word = (*placement)[0].as_sym().name();
    if (placement->size() > 1) {
        if (auto coords = (*placement)[1].to_vec()) {
            if (coords->size() > 0) slot.x = number_of((*coords)[0]).value_or(0.0);
            if (coords->size() > 1) slot.y = number_of((*coords)[1]).value_or(0.0);
        }
    }
    if (placement->size() > 2) {
        auto visible = host::to_integer((*placement)[2]);
        if (!visible) return visible.error();
        slot.visible = static_cast<uint64_t>(visible.value());
    }
    slot.expansion = card::expansion_for(word);

    auto cards = rules::value_to_cards((*desc)[1]);
    if (!cards) return cards.error();
    slot.cards = cards.take();
    std::reverse(slot.cards.begin(), slot.cards.end());

    auto id = host::to_integer((*desc)[0]);
    if (!id) return id.error();
    if (static_cast<uint64_t>(id.value()) != table.slots.size())
        return scheme::error("add-slot: slot ids must be consecutive, got {}",
                             static_cast<uint64_t>(id.value()));
    table.slots.push_back(std::move(slot));
    return Value::nil();
}

// The lent search position's element for a slot id, or "no slot with id {}".
Expected<Value*> search_slot(Host& host, const Value& id) {
    auto n = host::to_integer(id);
    if (!n) return n.error();
    std::vector<Value>& items = host.search->as_vector()->items;
    if (n.value() < 0 || static_cast<uint64_t>(n.value()) >= items.size())
        return scheme::error("no slot with id {}", n.value());
    return &items[static_cast<size_t>(n.value())];
}

Result get_slot(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    if (host.search) {
        auto slot = search_slot(host, args[0]);
        if (!slot) return Value::nil();
        return Value::list({args[0], *slot.value()});
    }
    auto index = rules::slot_index(host, args[0]);
    if (!index) return Value::nil();
    return Value::list({args[0], rules::cards_to_value(host.table.slots[index.value()].cards)});
}

// A slot's cards, top first: of the lent search position, or of the table.
Result get_cards(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    if (host.search) {
        auto slot = search_slot(host, args[0]);
        if (!slot) return slot.error();
        return *slot.value();
    }
    auto index = rules::slot_index(host, args[0]);
    if (!index) return index.error();
    return rules::cards_to_value(host.table.slots[index.value()].cards);
}

// Replaces a slot's cards. A search position takes the list as it is: the
// search hands on only what the game's own moves made of cards it read.
Result set_cards(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    if (host.search) {
        auto slot = search_slot(host, args[0]);
        if (!slot) return slot.error();
        *slot.value() = args[1];
        return Value::boolean(true);
    }
    auto index = rules::slot_index(host, args[0]);
    if (!index) return index.error();
    std::vector<Card> cards;
    if (args[1].is_list()) {
        auto converted = rules::value_to_cards(args[1]);
        if (!converted) return converted.error();
        cards = converted.take();
        std::reverse(cards.begin(), cards.end());
    }
    host.table.slots[index.value()].cards = std::move(cards);
    return Value::boolean(true);
}

Result set_expansion(Interp& interp, Args& args, bool horizontal) {
    Host& host = host_of(interp);
    auto index = rules::slot_index(host, args[0]);
    if (!index) return index.error();
    auto x = number_of(args[1]);
    if (!x)
        return Error{horizontal ? "set-slot-x-expansion!: not a number" : "set-slot-y-expansion!: not a number"};
    Slot& slot = host.table.slots[index.value()];
    (horizontal ? slot.x_expansion : slot.y_expansion) = *x;
    return Value::nil();
}

Result set_slot_y_expansion(Interp& interp, Args& args) { return set_expansion(interp, args, false); }
Result set_slot_x_expansion(Interp& interp, Args& args) { return set_expansion(interp, args, true); }

// The first eleven arguments are callbacks 0 to 10; then droppable and
// dealable follow, each only when its feature bit is set.
Result set_lambda(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    size_t next = 0;
    auto take = [&] { return next < args.size() ? args[next++] : Value::unspecified(); };
    for (size_t i = 0; i <= static_cast<size_t>(Callback::Timeout); ++i) host.lambdas[i] = take();
    if (host.features & kFeatureDroppable) host.lambdas[size_t(Callback::Droppable)] = take();
    if (host.features & kFeatureDealable) host.lambdas[size_t(Callback::Dealable)] = take();
    return Value::nil();
}

Result set_lambda_named(Interp& interp, Args& args) {
    std::string_view name = args[0].is_symbol() ? std::string_view(args[0].as_sym().name()) : "";
    auto it = std::find(kCallbackNames.begin(), kCallbackNames.end(), name);
    if (it == kCallbackNames.end()) return scheme::error("Unknown lambda name in set-lambda!: {}", name);
    host_of(interp).lambdas[size_t(it - kCallbackNames.begin())] = args[1];
    return Value::nil();
}

Result marrowick_random(Interp& interp, Args& args) {
    auto n = host::to_integer(args[0]);
    if (!n) return n.error();
    return Value::integer(host::next_random(host_of(interp).rng, n.value()));
}

Result click_to_move(Interp&, Args&) { return Value::boolean(false); }

Result update_score(Interp& interp, Args& args) {
    host_of(interp).table.score = args[0].display();
    return args[0];
}

Result get_timeout(Interp& interp, Args&) { return Value::integer(host_of(interp).timeout); }

Result set_timeout(Interp& interp, Args& args) {
    auto n = host::to_integer(args[0]);
    if (!n) return n.error();
    host_of(interp).timeout = n.value();
    return args[0];
}

Result delayed_call(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    if (host.delayed) return Error{"Already have a delayed callback pending."};
    host.delayed = args[0];
    return Value::boolean(true);
}

// The window decides itself what is enabled; scripts may still say so.
Result ignore(Interp&, Args&) { return Value::nil(); }

using host::SearchLoan;

}  // namespace

namespace host {
// The search of cells and piles, in host_search.cpp (see search.scm):
// (search-single-cards cells piles foundations builds kings-only take-back cap [order])
scheme::Result search_single_cards(scheme::Interp& interp, scheme::Args& args);
}  // namespace host

namespace {

// (with-search-position position thunk): (thunk) with the host procedures
// that read and write slot cards working on position, a vector of every
// slot's cards.
Result with_search_position(Interp& interp, Args& args) {
    if (!args[0].is_vector()) return scheme::error("with-search-position: not a position: {}", args[0]);
    SearchLoan loan(host_of(interp), args[0]);
    return interp.apply(args[1], Args{});
}

// Lends another position within the running with-search-position, which
// gives back what it lent first when it ends.
Result set_search_position(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    if (!host.search) return Error{"set-search-position!: no search position is lent"};
    if (!args[0].is_vector()) return scheme::error("set-search-position!: not a position: {}", args[0]);
    host.search = args[0];
    return Value::boolean(true);
}

// (with-search-avoid avoid? thunk): (thunk) with (search-avoid) giving
// avoid? (a procedure, or #f for none), and what it gave before once the
// call ends, however it ends.
Result with_search_avoid(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    struct Restore {
        Host& host;
        Value before;
        ~Restore() { host.avoid = std::move(before); }
    } restore{host, std::exchange(host.avoid, args[0])};
    return interp.apply(args[1], Args{});
}

Result search_avoid(Interp& interp, Args&) { return host_of(interp).avoid; }

// The lent search position itself, or #f.
Result search_position(Interp& interp, Args&) {
    Host& host = host_of(interp);
    return host.search ? *host.search : Value::boolean(false);
}

// A fresh vector of every slot's cards: of the lent search position, or of
// the table.
Result current_position(Interp& interp, Args&) { return host::position_now(host_of(interp)); }

// The key of a position given as a vector, or #f for the current position
// (the lent search position, or the table).
Expected<std::string> key_of(Host& host, const Value& position, const Value& slots) {
    if (position.is_vector()) return position::key_of_search(position.as_vector()->items, slots);
    if (!position.is_false()) return scheme::error("position-key: not a position: {}", position);
    if (host.search) return position::key_of_search(host.search->as_vector()->items, slots);
    return position::key_of_table(host.table, slots);
}

// (position-key position slots): a short string that is the same for two
// positions exactly when the slots tell them apart no more (see position.h).
Result position_key(Interp& interp, Args& args) {
    auto key = key_of(host_of(interp), args[0], args[1]);
    if (!key) return key.error();
    return Value::string(key.take());
}

// (position-age position slots): how many moves ago the game was last in
// the position (by the slots), 0 for the table itself; #f when the game has
// not been there since the deal, or the move that took it there was undone.
Result position_age(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    auto key = key_of(host, args[0], args[1]);
    if (!key) return key.error();
    auto now = position::key_of_table(host.table, args[1]);
    if (!now) return now.error();
    if (now.value() == key.value()) return Value::integer(0);
    // Outside the hint no history is lent: the keys kept for it stay as
    // they are, for the next call that has one.
    if (!host.history) return Value::boolean(false);
    const std::vector<Snapshot>& history = *host.history;
    HistoryKeys& keys = host.history_keys[args[1].repr()];
    if (keys.checked != host.loans) {
        if (auto failed = position::sync_keys(keys, history, args[1])) return *failed;
        keys.checked = host.loans;
    }
    auto at = keys.places.find(key.value());
    if (at == keys.places.end()) return Value::boolean(false);
    return Value::integer(static_cast<int64_t>(history.size() - at->second.back()));
}

// (game-ended?): #t when the game's end test says the game is over in the
// position on the table (or the one lent to a search). The end test runs as
// the engine runs it after a move, blind to the positions the game has been
// in and with no positions avoided, so a hint that asks it agrees with the
// verdict the game shows.
Result game_ended(Interp& interp, Args&) {
    Host& host = host_of(interp);
    const Value end_test = host.lambdas[size_t(Callback::GameOver)];
    if (!end_test.is_procedure()) return Error{"game-ended?: the game has no end test"};
    struct Restore {
        Host& host;
        const std::vector<Snapshot>* history;
        Value avoid;
        ~Restore() {
            host.history = history;
            host.avoid = std::move(avoid);
        }
    } restore{host, std::exchange(host.history, nullptr), std::exchange(host.avoid, Value::boolean(false))};
    Result over = interp.apply(end_test, Args{});
    if (!over) return over;
    return Value::boolean(over.value().is_false());
}

struct HostProcedure {
    std::string_view name;
    scheme::BuiltinFn fn;
    uint32_t min_args;
    std::optional<uint32_t> max_args;
};

const HostProcedure kProcedures[] = {
    {"set-feature-word!", set_feature_word, 1, 1},
    {"get-feature-word", get_feature_word, 0, 0},
    {"set-statusbar-message-c", set_statusbar_message, 1, 1},
    {"reset-surface", reset_surface, 0, 0},
    {"add-slot", add_slot, 1, 1},
    {"get-slot", get_slot, 1, 1},
    {"set-cards-c!", set_cards, 2, 2},
    {"set-slot-y-expansion!", set_slot_y_expansion, 2, 2},
    {"set-slot-x-expansion!", set_slot_x_expansion, 2, 2},
    {"set-lambda", set_lambda, 8, std::nullopt},
    {"set-lambda!", set_lambda_named, 2, 2},
    {"marrowick-random", marrowick_random, 1, 1},
    {"click-to-move?", click_to_move, 0, 0},
    {"update-score", update_score, 1, 1},
    {"get-timeout", get_timeout, 0, 0},
    {"set-timeout!", set_timeout, 1, 1},
    {"delayed-call", delayed_call, 1, 1},
    {"undo-set-sensitive", ignore, 1, 1},
    {"redo-set-sensitive", ignore, 1, 1},
    {"dealable-set-sensitive", ignore, 1, 1},
    {"get-cards", get_cards, 1, 1},
    {"set-cards!", set_cards, 2, 2},
    {"with-search-position", with_search_position, 2, 2},
    {"set-search-position!", set_search_position, 1, 1},
    {"search-position", search_position, 0, 0},
    {"current-position", current_position, 0, 0},
    {"position-key", position_key, 2, 2},
    {"position-age", position_age, 2, 2},
    {"with-search-avoid", with_search_avoid, 2, 2},
    {"search-avoid", search_avoid, 0, 0},
    {"game-ended?", game_ended, 0, 0},
    {"search-breadth-first", host::search_breadth_first, 8, 10},
    {"search-guided", host::search_guided, 9, 10},
    {"search-single-cards", host::search_single_cards, 7, 8},
};

}  // namespace

namespace host {

std::string_view callback_name(Callback c) { return kCallbackNames[size_t(c)]; }

void install(Interp& interp) {
    for (const HostProcedure& p : kProcedures) interp.register_builtin(p.name, p.fn, p.min_args, p.max_args);
}

Value position_now(const Host& host) {
    if (host.search) return Value::vector(host.search->as_vector()->items);
    std::vector<Value> items;
    items.reserve(host.table.slots.size());
    for (const Slot& slot : host.table.slots) items.push_back(rules::cards_to_value(slot.cards));
    return Value::vector(std::move(items));
}

int64_t saturate(double d) {
    // The largest double below 2^63; anything above it does not fit.
    constexpr double kMax = 9223372036854774784.0;
    constexpr double kMin = -9223372036854775808.0;
    if (std::isnan(d)) return 0;
    if (d > kMax) return std::numeric_limits<int64_t>::max();
    if (d <= kMin) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

Expected<int64_t> to_integer(const Value& v) {
    if (v.is_int()) return v.as_int();
    if (v.is_real()) return saturate(v.as_real());
    return scheme::error("expected integer, got {}", v);
}

int64_t next_random(uint64_t& state, int64_t n) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z = z ^ (z >> 31);
    if (n < 2) return 0;
    return static_cast<int64_t>(z % static_cast<uint64_t>(n));
}

}  // namespace host

namespace rules {

Expected<Card> value_to_card(const Value& v) {
    auto items = v.to_vec();
    if (!items || items->size() < 2 || !(*items)[0].is_int() || !(*items)[1].is_int())
        return scheme::error("not a card: {}", v);
    Card card;
    card.rank = static_cast<uint8_t>((*items)[0].as_int() & 0xff);
    int64_t suit = (*items)[1].as_int();
    card.suit = (suit >= 0 && suit <= 2) ? static_cast<uint8_t>(suit) : 3;
    if (items->size() > 2) {
        const Value& up = (*items)[2];
        card.face_up = up.is_bool() ? up.as_bool() : true;
    }
    return card;
}

Expected<std::vector<Card>> value_to_cards(const Value& v) {
    std::vector<Card> cards;
    auto it = v.iter();
    while (auto item = it.next()) {
        auto card = value_to_card(*item);
        if (!card) return card.error();
        cards.push_back(card.value());
    }
    return cards;
}

Value cards_to_value(const std::vector<Card>& cards) {
    std::vector<Value> items;
    items.reserve(cards.size());
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
        items.push_back(
            Value::list({Value::integer(it->rank), Value::integer(it->suit), Value::boolean(it->face_up)}));
    return Value::list(std::move(items));
}

Expected<size_t> slot_index(const Host& host, const Value& v) {
    auto id = host::to_integer(v);
    if (!id) return id.error();
    if (id.value() < 0 || static_cast<uint64_t>(id.value()) >= host.table.slots.size())
        return scheme::error("no slot with id {}", id.value());
    return static_cast<size_t>(id.value());
}

}  // namespace rules

namespace position {

namespace {

// A card's byte: its rank, suit and face as a card list gives them, always
// above kPileEnd.
constexpr char kPileEnd = '|';
char card_byte(int64_t rank, int64_t suit, bool face_up) {
    int s = (suit >= 0 && suit <= 2) ? static_cast<int>(suit) : 3;
    return static_cast<char>(0x80 + (rank & 15) * 8 + s * 2 + (face_up ? 1 : 0));
}

// Appends the bytes of a script card list (top first); false for a list that
// holds something that is no card.
bool append_cards(std::string& out, const Value& cards) {
    for (Value rest = cards; rest.is_pair();) {
        const scheme::Pair* pair = rest.as_pair();
        const Value& card = pair->car;
        if (!card.is_pair() || !card.as_pair()->car.is_int()) return false;
        const Value& tail = card.as_pair()->cdr;
        if (!tail.is_pair() || !tail.as_pair()->car.is_int()) return false;
        const Value& face = tail.as_pair()->cdr;
        bool up = face.is_pair() && (face.as_pair()->car.is_bool() ? face.as_pair()->car.as_bool() : true);
        out += card_byte(card.as_pair()->car.as_int(), tail.as_pair()->car.as_int(), up);
        rest = pair->cdr;
    }
    return true;
}

// The key of a position whose piles `pile(id, out)` appends, by the slots
// spec: each slot's cards then kPileEnd, and for a list of slots inside the
// spec the piles of those slots sorted, so that their order does not count.
template <class Pile>
Expected<std::string> key_by(const Value& slots, Pile pile) {
    std::string key;
    auto append = [&](const Value& id, std::string& out) -> std::optional<Error> {
        auto n = host::to_integer(id);
        if (!n) return n.error();
        if (auto failed = pile(n.value(), out)) return failed;
        out += kPileEnd;
        return std::nullopt;
    };
    auto it = slots.iter();
    while (auto item = it.next()) {
        if (item->is_pair()) {
            std::vector<std::string> piles;
            auto inner = item->iter();
            while (auto id = inner.next()) {
                piles.emplace_back();
                if (auto failed = append(*id, piles.back())) return *failed;
            }
            std::sort(piles.begin(), piles.end());
            for (const std::string& p : piles) key += p;
        } else if (auto failed = append(*item, key)) {
            return *failed;
        }
    }
    return key;
}

}  // namespace

Expected<std::string> key_of_search(const std::vector<Value>& position, const Value& slots) {
    return key_by(slots, [&](int64_t id, std::string& out) -> std::optional<Error> {
        if (id < 0 || static_cast<uint64_t>(id) >= position.size()) return scheme::error("no slot with id {}", id);
        if (!append_cards(out, position[static_cast<size_t>(id)]))
            return scheme::error("not a card list: {}", position[static_cast<size_t>(id)]);
        return std::nullopt;
    });
}

Expected<std::string> key_of_table(const Table& table, const Value& slots) {
    return key_by(slots, [&](int64_t id, std::string& out) -> std::optional<Error> {
        if (id < 0 || static_cast<uint64_t>(id) >= table.slots.size()) return scheme::error("no slot with id {}", id);
        const std::vector<Card>& cards = table.slots[static_cast<size_t>(id)].cards;
        for (auto c = cards.rbegin(); c != cards.rend(); ++c) out += card_byte(c->rank, c->suit, c->face_up);
        return std::nullopt;
    });
}

std::optional<Error> sync_keys(HistoryKeys& keys, const std::vector<Snapshot>& history, const Value& slots) {
    size_t same = 0;
    while (same < keys.serials.size() && same < history.size() && keys.serials[same] == history[same].serial)
        ++same;
    // What undo took back, or a new deal, goes first, newest first.
    while (keys.serials.size() > same) {
        auto at = keys.places.find(keys.keys.back());
        at->second.pop_back();
        if (at->second.empty()) keys.places.erase(at);
        keys.keys.pop_back();
        keys.serials.pop_back();
    }
    for (size_t i = same; i < history.size(); ++i) {
        auto key = key_of_table(history[i].table, slots);
        if (!key) return key.error();
        keys.places[key.value()].push_back(static_cast<uint32_t>(i));
        keys.keys.push_back(key.take());
        keys.serials.push_back(history[i].serial);
    }
    return std::nullopt;
}

}  // namespace position
