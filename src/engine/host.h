#pragma once
// The host object of a rule script's interpreter, and the host procedures
// through which a script builds and changes the card table, plays on the
// positions a search lends it, and keys positions.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "card.h"
#include "scheme/mod.h"
#include "scheme/value.h"

// The script's callbacks, by number: the index into `Host::lambdas`.
enum class Callback : uint8_t {
    NewGame = 0,
    ButtonPressed = 1,
    ButtonReleased = 2,
    ButtonClicked = 3,
    ButtonDoubleClicked = 4,
    GameOver = 5,
    WinningGame = 6,
    Hint = 7,
    GetOptions = 8,
    ApplyOptions = 9,
    Timeout = 10,
    Droppable = 11,
    Dealable = 12,
};
inline constexpr size_t kCallbackCount = 13;

// Bits of `Host::features`.
inline constexpr uint32_t kFeatureDroppable = 1;
inline constexpr uint32_t kFeatureScoresDisabled = 2;
inline constexpr uint32_t kFeatureDealable = 4;

// The table and the script's state at one point of play: an entry of the
// undo and redo histories. `serial` names the point of play: a copy of a
// snapshot keeps it, a new one gets a new number, so the host can tell
// whether the history it keys is still the one it keyed before.
struct Snapshot {
    Table table;
    scheme::Value state;  // from SchemeRules::save_state
    uint64_t serial = 0;
};

// The keys of the positions of the undo history by one slots spec, kept from
// one script call to the next: a hint after thousands of moves keys only the
// moves made since the last one.
struct HistoryKeys {
    std::vector<uint64_t> serials;  // of the snapshots keyed, oldest first
    std::vector<std::string> keys;  // their keys, in the same order
    // Where each key stands in the history, oldest first.
    std::unordered_map<std::string, std::vector<uint32_t>> places;
    uint64_t checked = 0;  // the loan in which the entries were last checked
};

// What the host procedures work on; one per loaded game, owned by its
// interpreter.
struct Host : scheme::HostObject {
    // The game's table while the engine runs a script; between calls the
    // host's own empty table, which scripts only see while they are loaded.
    Table table;
    // The game's undo history while the engine runs a script (the game owns
    // it); null between calls. The positions a game has been in are its
    // snapshots' tables and the table.
    const std::vector<Snapshot>* history = nullptr;
    uint64_t loans = 0;  // script calls so far: history keys are checked once in each
    std::unordered_map<std::string, HistoryKeys> history_keys;  // by slots spec
    // The position a search plays on, lent by with-search-position: a vector
    // of every slot's cards (script card lists, top first). While one is lent,
    // the host procedures that read and write slot cards work on it instead
    // of the table.
    std::optional<scheme::Value> search;
    // While a hint keeps its searches away from positions, the procedure
    // (avoid? position) that says which, lent by with-search-avoid; #f
    // otherwise.
    scheme::Value avoid = scheme::Value::boolean(false);
    std::array<scheme::Value, kCallbackCount> lambdas;
    std::optional<scheme::Value> delayed;  // the pending delayed call
    uint64_t rng = 0;                      // marrowick-random state
    int64_t timeout = 0;
    uint32_t features = 0;

    Host() { lambdas.fill(scheme::Value::unspecified()); }
};

namespace host {

// The callback's name, as set-lambda! and the error messages spell it.
std::string_view callback_name(Callback c);

// Binds the host procedures as globals of `interp`, in their order.
void install(scheme::Interp& interp);

// A fresh vector of every slot's cards (script card lists, top first): of the
// lent search position, or of the table.
scheme::Value position_now(const Host& host);

// Lends a search position to the host for as long as it lives, and gives
// back whatever was lent before, however the call it serves ends (a script
// error, the step budget, memory running out).
class SearchLoan {
public:
    SearchLoan(Host& host, scheme::Value position)
        : host_(host), before_(std::exchange(host.search, std::optional<scheme::Value>(std::move(position)))) {}
    ~SearchLoan() { host_.search = std::move(before_); }
    SearchLoan(const SearchLoan&) = delete;
    SearchLoan& operator=(const SearchLoan&) = delete;

private:
    Host& host_;
    std::optional<scheme::Value> before_;
};

// The loops of the library's searches (search.scm), run here rather than in
// the script: the queue, the positions' copies, their keys and the set of
// those seen. The game's moves, play and measure are called back.
// (search-breadth-first slots moves play! measure goal floor cap near-goal [onward onward-cap])
scheme::Result search_breadth_first(scheme::Interp& interp, scheme::Args& args);
// (search-guided slots moves play! measure goal floor estimate cap keep-best [depth-weight])
scheme::Result search_guided(scheme::Interp& interp, scheme::Args& args);

// Integers as the host procedures take them: an Int as it is, a Real
// truncated toward zero with saturation (NaN gives 0); anything else fails with
// "expected integer, got {}".
scheme::Expected<int64_t> to_integer(const scheme::Value& v);
// The same conversion for a double, which a plain cast would leave undefined
// out of range.
int64_t saturate(double d);

// One step of marrowick-random: advances `state` (SplitMix64) and returns a
// number from 0 to n - 1, or 0 when n is below 2.
int64_t next_random(uint64_t& state, int64_t n);

}  // namespace host

namespace rules {

// A card from its script form (rank suit [face-up]).
scheme::Expected<Card> value_to_card(const scheme::Value& v);
// The cards of a list in list order; the first bad card is the error.
scheme::Expected<std::vector<Card>> value_to_cards(const scheme::Value& v);
// A fresh script card list, top card first, of cards stored bottom first.
scheme::Value cards_to_value(const std::vector<Card>& cards);
// A slot index of the host's table, or "no slot with id {}".
scheme::Expected<size_t> slot_index(const Host& host, const scheme::Value& v);

}  // namespace rules

// Keys of positions: a short string per position that is the same for two
// positions exactly when their cards (rank, suit and face) are, slot by slot,
// by a slots spec: a list of slot ids, where a list of ids inside it stands
// for piles that play alike, so that their order does not count. One byte
// per card, one after each pile.
namespace position {

// Of a search position: every slot's script card list, by slot id.
scheme::Expected<std::string> key_of_search(const std::vector<scheme::Value>& position, const scheme::Value& slots);
// Of a table.
scheme::Expected<std::string> key_of_table(const Table& table, const scheme::Value& slots);
// Brings `keys` up to `history`: drops the entries of snapshots no longer in
// it and keys the new ones. The error of a spec that names no slot.
std::optional<scheme::Error> sync_keys(HistoryKeys& keys, const std::vector<Snapshot>& history,
                                       const scheme::Value& slots);

}  // namespace position
