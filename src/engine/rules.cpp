/*
 * Runs card games written as embedded Scheme scripts. Loading a game gives it an interpreter with
 * its own host, runs the library scripts and then the game script, and refuses the game if a
 * required callback is not a procedure. After that, each game event becomes a script call during
 * which the caller's table is swapped into the host and then swapped back. Script errors go to
 * stderr and reach the caller as an empty result, which the methods here turn into false, nil, an
 * empty list or a fallback text.
 */
#include "rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "theme.h"
#include "vornelle_scripts.h"

using scheme::Args;
using scheme::Expected;
using scheme::Value;

namespace rules {

std::optional<std::string> source(std::string_view path) {
    size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string record(last);
    // Only the last path component counts and the suffix is optional, so "games/foo", "foo" and
    // "foo.scm" all look up "foo.scm".
    if (!(last.size() >= 4 && last.ends_with(".scm"))) record += ".scm";
    for (const EmbeddedFile& file : vornelle_scripts())
        if (file.name == record) return std::string(file.text());
    return std::nullopt;
}

std::vector<std::string> sort_by_title(std::vector<std::string> ids) {
    auto key = [](const std::string& id) {
        std::string title = theme::display_name(id);
        // Folds ASCII letters only; other bytes, such as those of accented UTF-8 letters, are
        // compared as they are.
        for (char& c : title)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return title;
    };
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(ids.size());
    // std::move is just a cast here: the id is emptied inside emplace_back, after key(id) has
    // already read it, whichever argument is evaluated first.
    for (std::string& id : ids) keyed.emplace_back(key(id), std::move(id));
    // Stable, so ids with equal titles keep the order they came in.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (auto& entry : keyed) sorted.push_back(std::move(entry.second));
    return sorted;
}

std::vector<std::string> game_files() {
    std::vector<std::string> ids;
    for (const EmbeddedFile& file : vornelle_scripts()) {
        // Library scripts are embedded beside the games but can't be played, so they stay off the
        // list.
        if (std::find(std::begin(kLibraryScripts), std::end(kLibraryScripts), file.name) !=
            std::end(kLibraryScripts))
            continue;
        std::string_view id = file.name;
        while (id.ends_with(".scm")) id.remove_suffix(4);
        ids.emplace_back(id);
    }
    return sort_by_title(std::move(ids));
}

void report(std::string_view message) {
    // A string_view need not end in a null byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace rules

namespace {

// Lends the game's table, with its undo history, to the host for one script
// call. Whatever the script changed stays with the game's table, also when
// the call fails.
class TableLoan {
public:
    TableLoan(Host& host, Table& table, const std::vector<Snapshot>* history) : host_(host), table_(table) {
        // While the loan lasts, the caller's Table object holds the host's former contents, so
        // only the host's table may be used for the game. Two loans of the same table must not
        // overlap: the second swap would take the game's table out of the host again.
        std::swap(host_.table, table_);
        host_.history = history;
        ++host_.loans;
    }
    ~TableLoan() {
        std::swap(host_.table, table_);
        // Cleared so that the host keeps no pointer to a history that may change or go away after
        // the call.
        host_.history = nullptr;
    }
    // A copy would run the destructor's swap a second time and undo the return of the table.
    TableLoan(const TableLoan&) = delete;
    TableLoan& operator=(const TableLoan&) = delete;

private:
    Host& host_;
    Table& table_;
};

// A table dimension from new-game's result: a number, at least 0.1; anything
// else counts as one card cell.
double table_dimension(const std::vector<Value>& items, size_t index) {
    if (index >= items.size() || !items[index].is_number()) return 1.0;
    double x = items[index].as_number();
    // NaN needs its own test because NaN < 0.1 is false; 0, -3 and NaN all become 0.1.
    if (std::isnan(x) || x < 0.1) return 0.1;
    return x;
}

}  // namespace

Expected<SchemeRules> SchemeRules::load(std::string_view id, scheme::Loader loader) {
    SchemeRules rules;
    rules.interp = std::make_unique<scheme::Interp>(std::move(loader), std::make_unique<Host>());
    host::install(*rules.interp);
    // Libraries go first so that the game script can use their definitions while it loads. The
    // first failure ends the load.
    for (std::string_view library : rules::kLibraryScripts)
        if (auto r = rules.interp->load_file(library); !r) return r.error();
    if (auto r = rules.interp->load_file(id); !r) return r.error();

    Host& host = rules.host();
    // Checked once here, after the scripts have run, so that a broken game is refused before play.
    // Timeout is included in the range; droppable and dealable are required only when their
    // feature bit is set.
    for (size_t i = 0; i <= size_t(Callback::Timeout); ++i)
        if (!host.lambdas[i].is_procedure())
            return scheme::error("{}: {} is not a procedure", id, host::callback_name(Callback(i)));
    if ((host.features & kFeatureDroppable) && !host.lambdas[size_t(Callback::Droppable)].is_procedure())
        return scheme::error("{}: droppable is not a procedure", id);
    if ((host.features & kFeatureDealable) && !host.lambdas[size_t(Callback::Dealable)].is_procedure())
        return scheme::error("{}: dealable is not a procedure", id);

    rules.name = std::string(id);
    rules.title = theme::display_name(id);
    return rules;
}

std::optional<Value> SchemeRules::apply(Table& table, const Value& proc, Args args, std::string_view what,
                                       const std::vector<Snapshot>* lent_history) {
    // The lambda limits the loan: the table is back with the caller before the result is looked at
    // or an error reported. An empty return means the call failed, which differs from a script
    // that answered false.
    scheme::Result r = [&] {
        TableLoan loan(host(), table, lent_history);
        return interp->apply(proc, std::move(args));
    }();
    if (!r) {
        rules::report(scheme::error("{}: error in {}: {}", name, what, r.message()).message);
        return std::nullopt;
    }
    return r.take();
}

std::optional<Value> SchemeRules::call(Table& table, Callback callback, Args args) {
    Value proc = host().lambdas[size_t(callback)];
    // An absent callback gives an empty result without a report, unlike call_named, which reports
    // an undefined name.
    if (!proc.is_procedure()) return std::nullopt;
    // Only the hint sees the positions the game has been in, to keep its
    // advice from going round; every other callback, the end test above all,
    // judges the position alone, however play got there.
    const std::vector<Snapshot>* lent = callback == Callback::Hint ? history : nullptr;
    return apply(table, proc, std::move(args), host::callback_name(callback), lent);
}

std::optional<Value> SchemeRules::call_named(Table& table, std::string_view proc_name, Args args) {
    std::optional<Value> proc;
    {
        // This loan covers the lookup only and must end before apply takes its own; if both were
        // open, the second swap would hand the script the host's old table.
        TableLoan loan(host(), table, history);
        proc = interp->global(proc_name);
    }
    if (!proc) {
        rules::report(scheme::error("{}: error in {}: {} is not defined", name, proc_name, proc_name).message);
        return std::nullopt;
    }
    return apply(table, *proc, std::move(args), proc_name, history);
}

// Runs a postponed procedure without arguments or history. Its result is dropped and a failure is
// only reported.
void SchemeRules::run(Table& table, const Value& delayed) {
    scheme::Result r = [&] {
        TableLoan loan(host(), table, nullptr);
        return interp->apply(delayed, Args{});
    }();
    if (!r) rules::report(scheme::error("{}: error in delayed call: {}", name, r.message()).message);
}

Value SchemeRules::save_state(Table& table) {
    scheme::Result r = [&] {
        TableLoan loan(host(), table, nullptr);
        return interp->eval_str(rules::kSaveExpression);
    }();
    // A failed save gives nil without a report, and restore_state takes nil to mean there is
    // nothing to restore.
    return r ? r.take() : Value::nil();
}

void SchemeRules::restore_state(Table& table, const Value& state) {
    if (state.is_nil()) return;
    call_named(table, "undo-func", Args{state});
}

std::optional<std::string> SchemeRules::new_game(Table& table, uint64_t seed) {
    Host& h = host();
    // Seeded once, before the loop: each new attempt carries on from the generator's current state
    // instead of repeating the deal just rejected.
    h.rng = seed;
    // Drops a delayed call left from the previous game, so it can't act on the new table.
    h.delayed.reset();
    constexpr int kAttempts = 100;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // Each attempt starts from an empty table, without leftovers of the rejected deal.
        table = Table{};
        std::optional<Value> size = call(table, Callback::NewGame);
        if (!size) return scheme::error("{}: new-game failed", name).message;
        // A result of (7 4.5) gives width 7 and height 4.5; (7) gives height 1; a result that is
        // no list gives 1 by 1.
        if (auto items = size->to_vec()) {
            table.width = table_dimension(*items, 0);
            table.height = table_dimension(*items, 1);
        } else {
            table.width = table.height = 1.0;
        }
        // The result is ignored: a failing start-game is reported, but the deal goes on.
        call_named(table, "start-game");
        // Only an explicit false leads to another deal; a failed call ends the loop too. After 100
        // attempts the last deal stands, and the empty return still means success.
        std::optional<Value> over = call(table, Callback::GameOver);
        // A deal with no move at all is dealt again; the last one is kept.
        if (!(over && over->is_false())) break;
    }
    return std::nullopt;
}

namespace {

// An options entry is an option when it is a non-empty proper list headed by a
// string. Reading and setting the options both count entries this way, so each
// flag lands on the option it was read from.
bool is_option(const std::optional<std::vector<Value>>& items) {
    return items && !items->empty() && (*items)[0].is_str();
}

}  // namespace

std::vector<GameOption> SchemeRules::options(Table& table) {
    std::vector<GameOption> out;
    std::optional<Value> list = call(table, Callback::GetOptions);
    if (!list) return out;
    auto entries = list->to_vec();
    if (!entries) return out;
    // For the entries ("A") x ("B") ("C") x ("D"), A has no group, B and C share group 0, and D
    // has none again. A further marker would open group 1.
    uint32_t counter = 0, group = 0;
    bool in_group = false;
    for (const Value& entry : *entries) {
        auto items = entry.to_vec();
        if (is_option(items)) {
            GameOption option;
            option.text = (*items)[0].as_str();
            if (in_group) option.group = group;
            // An option with no second item reads as off.
            option.value = items->size() > 1 && (*items)[1].truthy();
            out.push_back(std::move(option));
        } else if (items && !items->empty()) {
            continue;  // a list that is no option: skipped
        } else if (in_group) {
            in_group = false;  // a marker closes the open group...
        } else {
            group = counter++;  // ...or opens the next one
            in_group = true;
        }
    }
    return out;
}

void SchemeRules::set_options(Table& table, const std::vector<bool>& flags) {
    std::optional<Value> list = call(table, Callback::GetOptions);
    if (!list) return;
    if (list->is_list()) {
        // Counts options, not entries: with the flags {true, false} and the entries ("A" #f) x
        // ("B" #t), the marker x uses up no flag, so A becomes true and B false.
        size_t k = 0;
        auto it = list->iter();
        while (auto entry = it.next()) {
            if (!is_option(entry->to_vec())) continue;
            if (k < flags.size()) {
                // The flag is written into the script's own list cell, so the list passed to
                // apply-options below already carries it. An option without a second item has no
                // cell to write to but still uses up its flag, and options beyond the end of the
                // flags keep their value.
                Value second = *entry->cdr();
                if (second.is_pair()) second.as_pair()->car = Value::boolean(flags[k]);
            }
            ++k;
        }
    }
    call(table, Callback::ApplyOptions, Args{*list});
}

// Turns the script's answer into text: (0 "Deal again") gives that string itself, and (1 "the ace"
// "the king") gives "Move the ace onto the king." A false answer means hints aren't supported; a
// failed call or any other shape gives the no-hint text.
std::string SchemeRules::hint(Table& table) {
    std::optional<Value> result = call(table, Callback::Hint);
    if (!result) return std::string(rules::kNoHint);
    if (result->is_false()) return std::string(rules::kNoHintSupport);
    auto items = result->to_vec();
    if (items && items->size() >= 2 && (*items)[0].is_int()) {
        int64_t kind = (*items)[0].as_int();
        if (kind == 0 && (*items)[1].is_str()) return (*items)[1].as_str();
        if ((kind == 1 || kind == 2) && items->size() >= 3 && (*items)[1].is_str() && (*items)[2].is_str())
            return "Move " + (*items)[1].as_str() + " onto " + (*items)[2].as_str() + ".";
    }
    return std::string(rules::kNoHint);
}

namespace {

// A failed or absent callback counts as no.
bool yes(const std::optional<Value>& answer) { return answer && answer->truthy(); }

Value slot_value(size_t slot) { return Value::integer(static_cast<int64_t>(slot)); }

}  // namespace

bool SchemeRules::button_pressed(Table& table, size_t slot, const std::vector<Card>& cards) {
    return yes(call(table, Callback::ButtonPressed, Args{slot_value(slot), rules::cards_to_value(cards)}));
}

bool SchemeRules::button_released(Table& table, size_t from, const std::vector<Card>& cards, size_t to) {
    return yes(call(table, Callback::ButtonReleased,
                    Args{slot_value(from), rules::cards_to_value(cards), slot_value(to)}));
}

bool SchemeRules::droppable(Table& table, size_t from, const std::vector<Card>& cards, size_t to) {
    // Without the feature bit, load doesn't require a droppable procedure, so the answer is no and
    // the script isn't asked.
    if (!(host().features & kFeatureDroppable)) return false;
    return yes(call(table, Callback::Droppable, Args{slot_value(from), rules::cards_to_value(cards), slot_value(to)}));
}
