#pragma once
#include <optional>
#include <string>

#include "game/common/Enums.h"
#include "rules/MoveLog.h"

namespace Kestrune {

// What the server needs to settle a match: its move log (the settings, the seeds its dice and
// bots drew from, every choice a person made, in order), the server's id for it when the server
// started it, and the entry ad's completion token that paid its fee. Written as the match is
// played; carried across a resume by the match's snapshot.
struct MatchRecord {
    Rules::MoveLog Log;
    std::optional<std::string> ServerMatchId;
    std::string EntryAdToken;
    // A face the person bought for the coming roll: the token of the advertisement that paid it.
    std::string FaceAdToken;
    // The next person's move is the turn timer's.
    bool NextMoveByTimer = false;
    // False for a match resumed from a snapshot written before matches kept their logs.
    bool Complete = true;

    void Move(Enums::PlayerId seat, int piece);
    void Arm(Enums::PlayerId seat);
    void Face(Enums::PlayerId seat, int face);
};

}  // namespace Kestrune
