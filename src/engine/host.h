#pragma once
// The host object of a rule script's interpreter, and the twenty host
// procedures through which a script builds and changes the card table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// What the host procedures work on; one per loaded game, owned by its
// interpreter.
struct Host : scheme::HostObject {
    // The game's table while the engine runs a script; between calls the
    // host's own empty table, which scripts only see while they are loaded.
    Table table;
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

// Binds the twenty host procedures as globals of `interp`, in their order.
void install(scheme::Interp& interp);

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
