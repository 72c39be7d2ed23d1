/*
 * Converts a match between the stored MatchSnapshot and the MatchState the rules core works on.
 * ToRules builds a fresh core match from the settings, then lays each seat's pieces, bombs and
 * flags over it. FromRules goes the other way and overwrites just the fields the core knows, in a
 * snapshot the caller supplies. Enums cross by plain cast, so both sides must number their values
 * alike: BombState::Armed, 2 here, has to be 2 in the core too.
 */
#include "game/persistence/MatchSnapshotRules.h"

namespace Kestrune::DataPersistence {
namespace {

Rules::MatchSettings SettingsOf(const MatchSnapshot& s) {
    Rules::MatchSettings settings;
    settings.Mode = static_cast<Rules::GameMode>(s.Mode);
    settings.Type = static_cast<Rules::GameType>(s.Type);
    settings.Color = static_cast<Rules::PlayerColor>(s.Color);
    settings.Count = static_cast<int>(s.Count);
    for (const MatchSnapshot::Seat& seat : s.Seats) {
        // A seat played by a person writes nothing, so the bot levels keep the defaults of
        // MatchSettings.
        if (!seat.Bot) continue;
        // Seat One has a bot level of its own; the other seats share one field, which ends with
        // the level of the last bot seat in the list.
        if (seat.Id == Enums::PlayerId::One)
            settings.SeatOneBot = static_cast<Rules::BotLevel>(*seat.Bot);
        else
            settings.Bots = static_cast<Rules::BotLevel>(*seat.Bot);
    }
    return settings;
}

}  // namespace

Rules::MatchState MatchSnapshotRules::ToRules(const MatchSnapshot& s) {
    Rules::MatchState m(SettingsOf(s));
    for (const MatchSnapshot::Seat& seat : s.Seats) {
        // Looked up by id, so the order of the snapshot's seats need not match the core's.
        Rules::SeatState& core = m.SeatOf(static_cast<Rules::PlayerId>(seat.Id));
        core.SkipTurns = seat.SkipTurns;
        core.ForcedSixTaken = seat.FreeTurnTaken;
        for (size_t k = 0; k < core.Piece.size(); ++k) {
            const MatchSnapshot::PieceState& p = seat.Pieces[k];
            core.Piece[k].Squares = p.Cell;
            core.Piece[k].Bomb = static_cast<Rules::BombState>(p.Bomb);
            core.Piece[k].BombCell = p.BombCell;
            // Bombs lie again in seat and piece order, as a resume lays them.
            if (p.Bomb == MatchSnapshot::BombState::Laid) core.Piece[k].LaidOrder = ++m.BombsLaid;
            // The snapshot does not record which piece moved last, so the seat's first piece at
            // home stands in: cells 12, 57, 57, 0 give index 1.
            if (seat.HomeRollDue && !m.LastMoved && p.Cell == MatchSnapshot::PathLength)
                m.LastMoved = Rules::PieceRef{core.Id, static_cast<int>(k)};
        }
        // The core has one such flag for the whole match, so just the seat on turn supplies it.
        if (seat.Id == s.Turn) m.ForcedSixDue = seat.ForcedSixDue;
    }
    // TurnIndex is a position in the seat list, not a player id: with seats One and Three, Three's
    // turn is index 1.
    for (size_t i = 0; i < m.Seats.size(); ++i)
        if (m.Seats[i].Id == static_cast<Rules::PlayerId>(s.Turn)) m.TurnIndex = static_cast<int>(i);
    m.ExtraTurnTaken = s.ExtraTurnPending;
    return m;
}

void MatchSnapshotRules::FromRules(const Rules::MatchState& m, MatchSnapshot& s) {
    s.Mode = static_cast<Enums::GameMode>(m.Settings.Mode);
    s.Type = static_cast<Enums::GameType>(m.Settings.Type);
    s.Color = static_cast<Enums::PlayerColor>(m.Settings.Color);
    s.Count = static_cast<Enums::PlayersCount>(m.Settings.Count);
    s.Turn = static_cast<Enums::PlayerId>(m.CurrentSeat().Id);
    s.ExtraTurnPending = m.ExtraTurnTaken;
    // Seats kept by the resize hold on to their bot, score, stock and dice by position; the loop
    // below replaces the core's fields alone.
    s.Seats.resize(m.Seats.size());
    for (size_t i = 0; i < m.Seats.size(); ++i) {
        const Rules::SeatState& core = m.Seats[i];
        MatchSnapshot::Seat& seat = s.Seats[i];
        seat.Id = static_cast<Enums::PlayerId>(core.Id);
        seat.Color = static_cast<Enums::PlayerColor>(core.Color);
        seat.SkipTurns = core.SkipTurns;
        seat.FreeTurnTaken = core.ForcedSixTaken;
        seat.ForcedSixDue = m.ForcedSixDue && static_cast<int>(i) == m.TurnIndex;
        seat.HomeRollDue = m.LastMoved && m.LastMoved->Seat == core.Id;
        for (size_t k = 0; k < core.Piece.size(); ++k)
            seat.Pieces[k] = {core.Piece[k].Squares, static_cast<MatchSnapshot::BombState>(core.Piece[k].Bomb),
                              core.Piece[k].BombCell};
    }
}

}  // namespace Kestrune::DataPersistence
