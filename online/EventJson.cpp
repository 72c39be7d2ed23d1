/*
 * Turns an online event into a flat JSON object and back, with "what" deciding which other fields
 * go with it. Reading looks that name up in one table, and the index found there chooses both the
 * branch and the kind. Fields are read through JsonFields, so a bad one ends the read with an
 * exception and no half-filled event gets out.
 */
#include "online/EventJson.h"

#include "online/JsonFields.h"

namespace Kestrune::Online {
namespace {

using nlohmann::json;
using Kind = Rules::MatchEvent::Kind;

// The position of a name matters: Read casts the index to an enum value, so a name inserted or
// moved here without the same change in the enums would be read as another kind.
const std::vector<const char*>& Names() {
    // The rules core's kinds in their order, then the server's own.
    static const std::vector<const char*> names{"Turn", "Roll", "NothingToMove", "Move",  "Capture", "Home", "Arm",
                                                "Lay",  "Explode", "End",       "Deadline", "Away",  "Emote"};
    return names;
}
// The index of the first name that is not the rules core's: "End" is 9 and goes to ReadRules,
// "Deadline" is 10 and does not.
constexpr int RulesKinds = 10;

json WriteRules(const Rules::MatchEvent& e) {
    return {{"what", Names()[static_cast<size_t>(e.What)]},
            {"seat", static_cast<int>(e.Seat)},
            {"piece", e.Piece},
            {"value", e.Value},
            {"from", e.From},
            {"to", e.To},
            {"cell", e.Cell},
            {"forced_six", e.ForcedSix},
            {"other", static_cast<int>(e.Other)},
            {"other_piece", e.OtherPiece},
            {"pieces", e.Pieces}};
}

Rules::MatchEvent ReadRules(const json& j, int kind) {
    Rules::MatchEvent e;
    e.What = static_cast<Kind>(kind);
    // The range is checked before the cast, so the enum gets a value from 0 to 3.
    e.Seat = static_cast<Rules::PlayerId>(JsonFields::Int(j, "seat", 0, 3));
    e.Piece = static_cast<int>(JsonFields::Int(j, "piece", -1, 3));
    e.Value = static_cast<int>(JsonFields::Int(j, "value", -1000, 1000));
    e.From = static_cast<int>(JsonFields::Int(j, "from", -1000, 1000));
    e.To = static_cast<int>(JsonFields::Int(j, "to", -1000, 1000));
    e.Cell = static_cast<int>(JsonFields::Int(j, "cell", -1000, 1000));
    e.ForcedSix = JsonFields::Bool(j, "forced_six");
    e.Other = static_cast<Rules::PlayerId>(JsonFields::Int(j, "other", 0, 3));
    e.OtherPiece = static_cast<int>(JsonFields::Int(j, "other_piece", -1, 3));
    e.Pieces = JsonFields::Ints(j, "pieces", 0, 3, 4);
    return e;
}

}  // namespace

json EventJson::Write(const OnlineEvent& event) {
    switch (event.What) {
        case OnlineEvent::Kind::Rules: return WriteRules(event.Match);
        case OnlineEvent::Kind::Deadline:
            return {{"what", "Deadline"}, {"seat", static_cast<int>(event.Seat)}, {"step", event.Step}, {"ms", event.Ms}};
        case OnlineEvent::Kind::Away:
            return {{"what", "Away"}, {"seat", static_cast<int>(event.Seat)}, {"bot", event.Bot}};
        case OnlineEvent::Kind::Emote:
            return {{"what", "Emote"}, {"seat", static_cast<int>(event.Seat)}, {"emote", event.Emote}};
    }
    // Reached only with a value outside the enum; the result is then JSON null, not an object.
    return {};
}

OnlineEvent EventJson::Read(const json& j) {
    const int kind = JsonFields::OneOf(j, "what", Names());
    OnlineEvent e;
    if (kind < RulesKinds) {
        // What keeps its default, Rules, so filling Match is enough.
        e.Match = ReadRules(j, kind);
        return e;
    }
    // The + 1 steps over Rules: "Deadline" is index 10 and gives 1, "Emote" is index 12 and gives
    // 3.
    e.What = static_cast<OnlineEvent::Kind>(kind - RulesKinds + 1);
    e.Seat = static_cast<Rules::PlayerId>(JsonFields::Int(j, "seat", 0, 3));
    if (e.What == OnlineEvent::Kind::Deadline) {
        e.Step = JsonFields::String(j, "step", 8);
        if (e.Step != "roll" && e.Step != "move") JsonFields::Bad("\"step\" must be \"roll\" or \"move\"");
        e.Ms = static_cast<int>(JsonFields::Int(j, "ms", 0, 3'600'000));
    } else if (e.What == OnlineEvent::Kind::Away) {
        e.Bot = JsonFields::Bool(j, "bot");
    } else {
        e.Emote = JsonFields::String(j, "emote", 16);
    }
    return e;
}

}  // namespace Kestrune::Online
