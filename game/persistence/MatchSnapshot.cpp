/*
 * Turns a match in progress into JSON text and back, and refuses a snapshot whose parts contradict
 * each other. Write runs Validate and then stores the rules core's state, the random streams and
 * the screen's own data. Read checks the version, picks the reader for that layout and runs
 * Validate on what it gives. The reading helpers check the type of a field as they fetch it and
 * end in Fail, so a bad text throws instead of yielding a half-filled snapshot.
 */
#include "game/persistence/MatchSnapshot.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "game/services/Exception.h"
#include "game/persistence/MatchSnapshotRules.h"
#include "rules/MatchSeeds.h"
#include "rules/MatchStateText.h"

namespace Kestrune::DataPersistence {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Marked noreturn because callers use the checked value straight after the test, with no return of
// their own.
[[noreturn]] void Fail(const std::string& message) { throw Exception("match snapshot: " + message, "MatchSnapshot"); }

// Writing indexes this table by BombState and reading casts the index found back, so the order
// must stay that of the enum.
constexpr const char* BombNames[] = {"None", "Carried", "Armed", "Laid"};

ordered_json Counts(const std::array<int, 6>& counts) {
    ordered_json j = ordered_json::array();
    for (int c : counts) j.push_back(c);
    return j;
}

// The words stay whole 64-bit numbers in the text; as doubles they would be exact only up to 2^53,
// and a rounded word would continue a different stream.
ordered_json RandomState(const Engine::RandomSource::State& state) {
    ordered_json j = ordered_json::array();
    for (uint64_t word : state) j.push_back(word);
    return j;
}

// A null counts as missing, and so does a key looked up in something that is not an object,
// because find then gives end(). The reference points into `j`, which has to outlive it.
const json& Field(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) Fail(std::string("\"") + key + "\" is missing");
    return *it;
}

int Int(const json& j, const char* key) {
    const json& v = Field(j, key);
    if (!v.is_number_integer()) Fail(std::string("\"") + key + "\" is not a whole number");
    // Read as 64 bits first, so that 3000000000 is refused as out of range instead of being cut to
    // another int. A value written as 4.0 has already failed above, being a floating-point number
    // to the JSON library.
    const auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        Fail(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(n);
}

bool Bool(const json& j, const char* key) {
    const json& v = Field(j, key);
    if (!v.is_boolean()) Fail(std::string("\"") + key + "\" is not true or false");
    return v.get<bool>();
}

// A text a snapshot may leave out: empty then.
std::string OptionalText(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string()) Fail(std::string("\"") + key + "\" is not text");
    return it->get<std::string>();
}

// Both ends of lo..hi are accepted, so the bounds passed in must follow the enum when it gains a
// value: with 0 and 3, a stored 4 is refused before the cast.
template <typename E>
E Enum(const json& j, const char* key, int lo, int hi) {
    const int n = Int(j, key);
    if (n < lo || n > hi) Fail(std::string("\"") + key + "\" holds the unknown value " + std::to_string(n));
    return static_cast<E>(n);
}

std::array<int, 6> ReadCounts(const json& j, const char* key) {
    const json& v = Field(j, key);
    if (!v.is_array() || v.size() != 6) Fail(std::string("\"") + key + "\" is not six counts");
    std::array<int, 6> out{};
    for (size_t i = 0; i < 6; ++i) {
        if (!v[i].is_number_integer()) Fail(std::string("\"") + key + "\" holds a count that is not a whole number");
        const auto n = v[i].get<int64_t>();
        // Negative counts have to be caught here, because Validate looks at ForcedSixes but not at
        // the two arrays of counts.
        if (n < 0 || n > std::numeric_limits<int>::max()) Fail(std::string("\"") + key + "\" holds a count out of range");
        out[i] = static_cast<int>(n);
    }
    return out;
}

Engine::RandomSource::State ReadRandom(const json& j, const char* key) {
    const json& v = Field(j, key);
    if (!v.is_array() || v.size() != 4) Fail(std::string("\"") + key + "\" is not a random state of four words");
    Engine::RandomSource::State out{};
    for (size_t i = 0; i < 4; ++i) {
        // A word may use all 64 bits, and from 2^63 up it fits only the unsigned form; a signed
        // number is therefore accepted only when it is not negative.
        if (!v[i].is_number_unsigned() && !(v[i].is_number_integer() && v[i].get<int64_t>() >= 0))
            Fail(std::string("\"") + key + "\" holds a word that is not an unsigned number");
        out[i] = v[i].get<uint64_t>();
    }
    // xoshiro never leaves the all-zero state, and never reaches it either.
    if (out == Engine::RandomSource::State{}) Fail(std::string("\"") + key + "\" is the all-zero state");
    return out;
}

// A snapshot from before the bots had a stream of their own: one derived from its dice.
Engine::RandomSource::State BotsStreamOf(const Engine::RandomSource::State& dice) {
    // Folds the four words into one number, for instance 1, 2, 4 and 8 into 15. That number
    // depends on the saved dice state alone, and the dice state itself is not advanced.
    return Rules::RandomStream(Rules::MatchSeeds::BotsFrom(dice[0] ^ dice[1] ^ dice[2] ^ dice[3])).GetState();
}

}  // namespace

// Writes the flat layout of the versions below 3, in which each seat carries its own pieces. It
// has no keys for DiceDesign, LastFace and Face, and it does not call Validate itself.
std::string MatchSnapshot::WriteSeatsLayout(const MatchSnapshot& s, int version) {
    ordered_json j = ordered_json::object();
    j["Version"] = version;
    j["Mode"] = static_cast<int>(s.Mode);
    j["Type"] = static_cast<int>(s.Type);
    j["Count"] = static_cast<int>(s.Count);
    j["Color"] = static_cast<int>(s.Color);
    ordered_json seats = ordered_json::array();
    for (const Seat& seat : s.Seats) {
        ordered_json o = ordered_json::object();
        o["Id"] = static_cast<int>(seat.Id);
        o["Color"] = static_cast<int>(seat.Color);
        // Null stands for a seat without a bot; the readers treat a missing key the same way.
        o["Bot"] = seat.Bot ? ordered_json(static_cast<int>(*seat.Bot)) : ordered_json(nullptr);
        ordered_json pieces = ordered_json::array();
        for (const PieceState& p : seat.Pieces) {
            ordered_json po = ordered_json::object();
            po["Cell"] = p.Cell;
            po["Bomb"] = BombNames[static_cast<int>(p.Bomb)];
            po["BombCell"] = p.BombCell;
            pieces.push_back(po);
        }
        o["Pieces"] = pieces;
        o["SkipTurns"] = seat.SkipTurns;
        o["FreeTurnTaken"] = seat.FreeTurnTaken;
        o["ForcedSixDue"] = seat.ForcedSixDue;
        // Written only when true. The reader looks for the key first and otherwise leaves the
        // field as a new Seat has it.
        if (seat.HomeRollDue) o["HomeRollDue"] = true;
        if (seat.BombPaid) o["BombPaid"] = true;
        o["Score"] = seat.Score;
        o["BombsLeft"] = seat.BombsLeft;
        o["DiceRandom"] = Counts(seat.Dice.Random);
        o["DiceForcedSixes"] = seat.Dice.ForcedSixes;
        o["DiceChosen"] = Counts(seat.Dice.Chosen);
        seats.push_back(o);
    }
    j["Seats"] = seats;
    j["Turn"] = static_cast<int>(s.Turn);
    j["ExtraTurnPending"] = s.ExtraTurnPending;
    j["WaitForBackOff"] = s.WaitForBackOff;
    j["ClockSeconds"] = s.ClockSeconds;
    j["FeePaid"] = s.FeePaid;
    j["DiceRandom"] = RandomState(s.DiceRandom);
    j["MatchRandom"] = RandomState(s.MatchRandom);
    // Version 1 has no such key; its reader derives the bots' stream from the dice state instead.
    if (version >= 2) j["BotsRandom"] = RandomState(s.BotsRandom);
    if (!s.MoveLog.empty()) j["MoveLog"] = s.MoveLog;
    if (!s.ServerMatchId.empty()) j["ServerMatchId"] = s.ServerMatchId;
    if (!s.EntryAdToken.empty()) j["EntryAdToken"] = s.EntryAdToken;
    return j.dump();
}

// Version 3: the rules core's state of the match, the streams it draws from, and what only the
// screen keeps (who plays each seat, scores, stocks, dice counts and looks, the clock, the fee).
std::string MatchSnapshot::Write(const MatchSnapshot& s) {
    // Checked before any text is built, so a snapshot that Read would turn down is never written.
    Validate(s);
    ordered_json seats = ordered_json::array();
    // Colours and pieces are left out on purpose: on reading they come from the "Rules" part, so
    // the two parts cannot disagree about them.
    for (const Seat& seat : s.Seats) {
        ordered_json o = ordered_json::object();
        o["Id"] = static_cast<int>(seat.Id);
        o["Bot"] = seat.Bot ? ordered_json(static_cast<int>(*seat.Bot)) : ordered_json(nullptr);
        if (seat.BombPaid) o["BombPaid"] = true;
        o["Score"] = seat.Score;
        o["BombsLeft"] = seat.BombsLeft;
        o["DiceRandom"] = Counts(seat.Dice.Random);
        o["DiceForcedSixes"] = seat.Dice.ForcedSixes;
        o["DiceChosen"] = Counts(seat.Dice.Chosen);
        o["DiceDesign"] = seat.DiceDesign;
        o["LastFace"] = seat.LastFace;
        o["Face"] = seat.Face;
        seats.push_back(o);
    }
    // Each inner pair begins with a string, which is what makes the JSON library build an object
    // here and not an array.
    ordered_json screen = {{"Seats", seats},
                           {"WaitForBackOff", s.WaitForBackOff},
                           {"ClockSeconds", s.ClockSeconds},
                           {"FeePaid", s.FeePaid}};
    if (!s.MoveLog.empty()) screen["MoveLog"] = s.MoveLog;
    if (!s.ServerMatchId.empty()) screen["ServerMatchId"] = s.ServerMatchId;
    if (!s.EntryAdToken.empty()) screen["EntryAdToken"] = s.EntryAdToken;
    // MatchRandom goes under "Animations" in this layout, while the older one names it
    // "MatchRandom"; the two readers differ accordingly.
    ordered_json j = {{"Version", Version},
                      {"Rules", Rules::MatchStateText::Write(MatchSnapshotRules::ToRules(s))},
                      {"Streams",
                       {{"Dice", RandomState(s.DiceRandom)},
                        {"Bots", RandomState(s.BotsRandom)},
                        {"Animations", RandomState(s.MatchRandom)}}},
                      {"Screen", screen}};
    return j.dump();
}

// The rules part comes first because it creates the seats. The screen part then only adds to seats
// that exist, and cannot bring in one of its own.
MatchSnapshot MatchSnapshot::ReadCoreLayout(const nlohmann::json& j) {
    MatchSnapshot s;
    try {
        MatchSnapshotRules::FromRules(Rules::MatchStateText::Read(Field(j, "Rules")), s);
    } catch (const Rules::MatchStateError& e) {
        Fail(e.what());
    }
    const json& streams = Field(j, "Streams");
    s.DiceRandom = ReadRandom(streams, "Dice");
    s.BotsRandom = ReadRandom(streams, "Bots");
    s.MatchRandom = ReadRandom(streams, "Animations");
    const json& screen = Field(j, "Screen");
    const json& seats = Field(screen, "Seats");
    if (!seats.is_array() || seats.size() != s.Seats.size()) Fail("the screen's seats are not the match's");
    for (size_t i = 0; i < s.Seats.size(); ++i) {
        const json& o = seats[i];
        Seat& seat = s.Seats[i];
        // Seats are paired by position. If the rules list seats 0 and 1 and the screen lists 1 and
        // 0, the text is refused; otherwise scores and bots would land on the wrong seat.
        if (Enum<Enums::PlayerId>(o, "Id", 0, 3) != seat.Id) Fail("the screen's seats are not in the match's order");
        if (auto bot = o.find("Bot"); bot != o.end() && !bot->is_null()) seat.Bot = Enum<Enums::BotLevel>(o, "Bot", 0, 2);
        // The key may be absent, but once present it must hold true or false: a null, which passes
        // for "Bot", is refused here.
        if (o.contains("BombPaid")) seat.BombPaid = Bool(o, "BombPaid");
        seat.Score = Int(o, "Score");
        seat.BombsLeft = Int(o, "BombsLeft");
        seat.Dice.Random = ReadCounts(o, "DiceRandom");
        seat.Dice.ForcedSixes = Int(o, "DiceForcedSixes");
        seat.Dice.Chosen = ReadCounts(o, "DiceChosen");
        seat.DiceDesign = OptionalText(o, "DiceDesign");
        seat.LastFace = Int(o, "LastFace");
        seat.Face = Int(o, "Face");
    }
    s.WaitForBackOff = Bool(screen, "WaitForBackOff");
    const json& clock = Field(screen, "ClockSeconds");
    // Whole and fractional numbers are both accepted; whether the value makes sense as a time is
    // left to Validate.
    if (!clock.is_number()) Fail("\"ClockSeconds\" is not a number");
    s.ClockSeconds = clock.get<double>();
    s.FeePaid = Bool(screen, "FeePaid");
    s.MoveLog = OptionalText(screen, "MoveLog");
    s.ServerMatchId = OptionalText(screen, "ServerMatchId");
    s.EntryAdToken = OptionalText(screen, "EntryAdToken");
    return s;
}

MatchSnapshot MatchSnapshot::Read(std::string_view text) {
    // The last argument turns parse exceptions off. Broken text then comes back as a discarded
    // value and is reported through Fail like other refusals.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) Fail("not JSON");
    if (!j.is_object()) Fail("not a JSON object");
    // Read before the other keys, since the version decides which of them to expect.
    const int version = Int(j, "Version");
    if (version < OldestVersion || version > Version)
        Fail("version " + std::to_string(version) + " is not a version this game reads (" +
             std::to_string(OldestVersion) + " to " + std::to_string(Version) + ")");
    MatchSnapshot s = version >= 3 ? ReadCoreLayout(j) : ReadSeatsLayout(j, version);
    // Covers both layouts, so neither reader has to compare fields with each other.
    Validate(s);
    return s;
}

MatchSnapshot MatchSnapshot::ReadSeatsLayout(const nlohmann::json& j, int version) {
    MatchSnapshot s;
    s.Mode = Enum<Enums::GameMode>(j, "Mode", 0, 1);
    s.Type = Enum<Enums::GameType>(j, "Type", 0, 1);
    // Only the range is checked here. Whether the list below really holds that many seats is
    // settled by Validate.
    s.Count = Enum<Enums::PlayersCount>(j, "Count", 2, 4);
    s.Color = Enum<Enums::PlayerColor>(j, "Color", 0, 3);
    const json& seats = Field(j, "Seats");
    if (!seats.is_array()) Fail("\"Seats\" is not a list");
    for (const json& o : seats) {
        if (!o.is_object()) Fail("a seat is not an object");
        Seat seat;
        seat.Id = Enum<Enums::PlayerId>(o, "Id", 0, 3);
        seat.Color = Enum<Enums::PlayerColor>(o, "Color", 0, 3);
        if (auto bot = o.find("Bot"); bot != o.end() && !bot->is_null())
            seat.Bot = Enum<Enums::BotLevel>(o, "Bot", 0, 2);
        const json& pieces = Field(o, "Pieces");
        if (!pieces.is_array()) Fail("\"Pieces\" is not a list");
        // Has to come before the loop, which indexes the list up to PiecesPerSeat and would run
        // past the end of a shorter one.
        if (pieces.size() != PiecesPerSeat)
            Fail("seat " + std::to_string(static_cast<int>(seat.Id) + 1) + " has " + std::to_string(pieces.size()) +
                 " pieces, not " + std::to_string(PiecesPerSeat));
        for (size_t i = 0; i < PiecesPerSeat; ++i) {
            const json& po = pieces[i];
            if (!po.is_object()) Fail("a piece is not an object");
            PieceState& p = seat.Pieces[i];
            p.Cell = Int(po, "Cell");
            const json& bomb = Field(po, "Bomb");
            bool known = false;
            // The matching index is the enum value: "Armed" is found at 2 and becomes BombState 2.
            // A value that is not text matches nothing and is refused below.
            for (int b = 0; b < 4; ++b)
                if (bomb.is_string() && bomb.get<std::string>() == BombNames[b]) {
                    p.Bomb = static_cast<BombState>(b);
                    known = true;
                }
            if (!known) Fail("a piece's \"Bomb\" is not None, Carried, Armed or Laid");
            p.BombCell = Int(po, "BombCell");
        }
        seat.SkipTurns = Int(o, "SkipTurns");
        seat.FreeTurnTaken = Bool(o, "FreeTurnTaken");
        seat.ForcedSixDue = Bool(o, "ForcedSixDue");
        if (o.contains("HomeRollDue")) seat.HomeRollDue = Bool(o, "HomeRollDue");
        if (o.contains("BombPaid")) seat.BombPaid = Bool(o, "BombPaid");
        seat.Score = Int(o, "Score");
        seat.BombsLeft = Int(o, "BombsLeft");
        seat.Dice.Random = ReadCounts(o, "DiceRandom");
        seat.Dice.ForcedSixes = Int(o, "DiceForcedSixes");
        seat.Dice.Chosen = ReadCounts(o, "DiceChosen");
        s.Seats.push_back(seat);
    }
    s.Turn = Enum<Enums::PlayerId>(j, "Turn", 0, 3);
    s.ExtraTurnPending = Bool(j, "ExtraTurnPending");
    s.WaitForBackOff = Bool(j, "WaitForBackOff");
    const json& clock = Field(j, "ClockSeconds");
    if (!clock.is_number()) Fail("\"ClockSeconds\" is not a number");
    s.ClockSeconds = clock.get<double>();
    s.FeePaid = Bool(j, "FeePaid");
    s.DiceRandom = ReadRandom(j, "DiceRandom");
    s.MatchRandom = ReadRandom(j, "MatchRandom");
    s.BotsRandom = version >= 2 ? ReadRandom(j, "BotsRandom") : BotsStreamOf(s.DiceRandom);
    s.MoveLog = OptionalText(j, "MoveLog");
    s.ServerMatchId = OptionalText(j, "ServerMatchId");
    s.EntryAdToken = OptionalText(j, "EntryAdToken");
    return s;
}

// Checks the fields against each other, stopping with an exception at the first rule broken and
// changing nothing in the snapshot.
void MatchSnapshot::Validate(const MatchSnapshot& s) {
    if (s.Seats.size() != static_cast<size_t>(s.Count))
        Fail(std::to_string(s.Seats.size()) + " seats for a match of " + std::to_string(static_cast<int>(s.Count)));
    // NaN would slip through the `< 0` test alone. The JSON library also writes NaN and infinity
    // as null, which the readers would then refuse as a missing clock.
    if (!std::isfinite(s.ClockSeconds) || s.ClockSeconds < 0) Fail("the match clock is not a time");
    std::set<int> ids, colors;
    bool turnSeated = false;
    int finishedSeats = 0;
    int homeRollsDue = 0;
    for (const Seat& seat : s.Seats) {
        const std::string who = "seat " + std::to_string(static_cast<int>(seat.Id) + 1);
        // insert reports false for a value already in the set, which is how a repeated id, and
        // below it a repeated colour, shows up.
        if (!ids.insert(static_cast<int>(seat.Id)).second) Fail(who + " is listed twice");
        if (!colors.insert(static_cast<int>(seat.Color)).second) Fail("two seats play the same colour");
        if (seat.Id == s.Turn) turnSeated = true;
        // 0 is accepted along with the faces 1 to 6, and the avatar face below may be -1 or
        // anything above it.
        if (seat.LastFace < 0 || seat.LastFace > 6) Fail(who + " shows a die face that is not 1 to 6");
        if (seat.Face < -1) Fail(who + " has an avatar face that is not one");
        if (seat.SkipTurns < 0 || seat.Score < 0 || seat.BombsLeft < 0 || seat.Dice.ForcedSixes < 0)
            Fail(who + " holds a negative count");
        int home = 0;
        for (const PieceState& p : seat.Pieces) {
            // Both ends belong to the path: cell 0 is the yard and PathLength is home, so only
            // values outside them are refused.
            if (p.Cell < 0 || p.Cell > PathLength) Fail(who + " has a piece off its path (cell " + std::to_string(p.Cell) + ")");
            if (p.Cell == PathLength) ++home;
            if (s.Mode == Enums::GameMode::Classic && p.Bomb != BombState::None) Fail(who + " has a bomb in a Classic match");
            // BombCell and the state must agree: a laid bomb needs a cell from 1 to PathLength - 1
            // and the other states need 0, so a cell left over on a carried bomb is refused.
            if (p.Bomb == BombState::Laid) {
                // A bomb lies on a shared cell of the path: never in the yard or the home column.
                if (p.BombCell < 1 || p.BombCell >= PathLength) Fail(who + " has a bomb laid off its path");
            } else if (p.BombCell != 0) {
                Fail(who + " has a bomb cell for a bomb that is not laid");
            }
            // A held bomb is shown only for a move on the board.
            if (p.Bomb == BombState::Armed && (p.Cell == 0 || p.Cell == PathLength))
                Fail(who + " has a bomb armed on a piece that is not on the board");
        }
        if (home == PiecesPerSeat) ++finishedSeats;
        // The roll is earned by a piece reaching home, so at least one must be there; the total is
        // kept because only one seat at a time may be owed it.
        if (seat.HomeRollDue && home == 0) Fail(who + " is owed the roll of a piece brought home, with none home");
        if (seat.HomeRollDue) ++homeRollsDue;
        if (seat.BombPaid && s.Mode != Enums::GameMode::Battle) Fail(who + " has paid for bombs in a Classic match");
        // As ids are unique, this also means that at most one seat can have BombPaid set.
        if (seat.BombPaid && seat.Id != s.Turn) Fail(who + " has paid for the bombs of a turn that is not its own");
    }
    if (!turnSeated) Fail("the turn belongs to a seat that is not in the match");
    // The right number of distinct ids is not enough: SeatPlays decides from the size of the match
    // which ids take part in it.
    for (const Seat& seat : s.Seats)
        if (!Rules::MatchSettings::SeatPlays(static_cast<Rules::PlayerId>(seat.Id), static_cast<int>(s.Count)))
            Fail("seat " + std::to_string(static_cast<int>(seat.Id) + 1) + " does not play a match of " +
                 std::to_string(static_cast<int>(s.Count)) + " seats");
    if (homeRollsDue > 1) Fail("two seats are owed the roll of the last piece brought home");
    // A match ends before its last seat is home.
    if (!s.Seats.empty() && finishedSeats == static_cast<int>(s.Seats.size())) Fail("every seat is home");
}

}  // namespace Kestrune::DataPersistence
