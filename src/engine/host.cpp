#include "host.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

Result get_slot(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    auto index = rules::slot_index(host, args[0]);
    if (!index) return Value::nil();
    return Value::list({args[0], rules::cards_to_value(host.table.slots[index.value()].cards)});
}

Result set_cards(Interp& interp, Args& args) {
    Host& host = host_of(interp);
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
};

}  // namespace

namespace host {

std::string_view callback_name(Callback c) { return kCallbackNames[size_t(c)]; }

void install(Interp& interp) {
    for (const HostProcedure& p : kProcedures) interp.register_builtin(p.name, p.fn, p.min_args, p.max_args);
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
