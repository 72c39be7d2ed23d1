/*
 * Carries a room from lobby through play to its end. Join, Start and ClientSeed each try TryBegin,
 * which takes the fees, creates the match and calls Pace. From then on Pace sets one timer for the
 * due step, and OnTimer or a person's Act plays the step and calls Pace again, until the match is
 * over and Finish settles it. Match events reach people through SendAll, which skips seats whose
 * m_Live is false; Resume replays those from the match log. Timer handlers hold weak pointers, so
 * a pending wait does not keep the room alive.
 */
#include "server/online/OnlineRoom.h"

#include <openssl/rand.h>

#include <iostream>

#include <nlohmann/json.hpp>

#include "online/EnumNames.h"
#include "online/Hex.h"
#include "online/ProtocolError.h"
#include "online/ServerCodec.h"
#include "rules/RewardTable.h"

namespace Kestrune::Server {

using Online::ProtocolError;
using Rules::PlayerId;

// The dice seed and its commitment are fixed here, before anyone can join. m_Commit is computed
// from m_Seed, so m_Seed must stay declared before it.
OnlineRoom::OnlineRoom(OnlineContext& context, std::string id, std::string code, Rules::GameMode mode, int seats)
    : m_Context(context), m_Id(std::move(id)), m_Code(std::move(code)), m_Mode(mode), m_SeatCount(seats),
      m_Seed(Online::DiceDerivation::RandomSeed()), m_Commit(Online::DiceDerivation::Commitment(m_Seed)),
      m_Timer(context.Io) {}

OnlineRoom::~OnlineRoom() = default;

// Seat numbers are indexes into m_Seats, in ascending order. The client seeds for the dice, the
// start and end messages and m_Rewards all follow this order, so their entries line up.
std::vector<int> OnlineRoom::PlayingSeats() const {
    std::vector<int> out;
    for (int s = 0; s < 4; ++s)
        if (Rules::MatchSettings::SeatPlays(static_cast<PlayerId>(s), m_SeatCount)) out.push_back(s);
    return out;
}

std::optional<int> OnlineRoom::SeatOf(const std::string& playerId) const {
    for (int s = 0; s < 4; ++s)
        if (m_Seats[s] && m_Seats[s]->PlayerId == playerId) return s;
    return std::nullopt;
}

bool OnlineRoom::HasFreeSeat() const {
    for (int s : PlayingSeats())
        if (!m_Seats[s]) return true;
    return false;
}

int OnlineRoom::People() const {
    int n = 0;
    for (const auto& m : m_Seats) n += m && !m->Bot ? 1 : 0;
    return n;
}

void OnlineRoom::SendTo(const std::string& playerId, const Online::ServerMessage& message) const {
    m_Context.SendTo(playerId, Online::ServerCodec::Encode(message));
}

void OnlineRoom::SendAll(const Online::ServerMessage& message) const {
    const std::string text = Online::ServerCodec::Encode(message);
    // Events go to live seats only, since a returning player must get the missed ones first. Other
    // messages go to each seated person regardless.
    const bool event = std::holds_alternative<Online::EventMessage>(message);
    for (int s = 0; s < 4; ++s)
        if (m_Seats[s] && !m_Seats[s]->Bot && (!event || m_Live[s])) m_Context.SendTo(m_Seats[s]->PlayerId, text);
}

std::vector<Online::SeatInfo> OnlineRoom::SeatInfos() const {
    std::vector<Online::SeatInfo> out;
    for (int s = 0; s < 4; ++s) {
        if (!m_Seats[s]) continue;
        const Member& m = *m_Seats[s];
        const bool connected = m.Bot || m_Context.IsConnected(m.PlayerId);
        out.push_back(Online::SeatInfo{s, m.Name, m.Avatar, m.Bot, connected});
    }
    return out;
}

// Each person gets an own copy, because the host flag and the seat number differ by receiver.
void OnlineRoom::SendRoom() const {
    for (int s = 0; s < 4; ++s) {
        if (!m_Seats[s] || m_Seats[s]->Bot) continue;
        SendTo(m_Seats[s]->PlayerId, Online::RoomUpdate{m_Code, m_Mode, m_SeatCount, m_Seats[s]->PlayerId == m_Host, s, SeatInfos()});
    }
}

void OnlineRoom::SendCommit(const std::string& playerId) const { SendTo(playerId, Online::Commit{m_Id, m_Commit}); }

void OnlineRoom::Join(const std::string& playerId, const std::string& name, const std::string& avatar) {
    // Joining twice keeps the first seat and just sends the room again.
    if (SeatOf(playerId)) return SendRoom();
    if (m_Phase != Phase::Lobby || m_Started) throw ProtocolError("room_full", "that room's match has started");
    for (int s : PlayingSeats()) {
        if (m_Seats[s]) continue;
        m_Seats[s] = Member{playerId, name, avatar, std::nullopt, "", false};
        if (m_Host.empty() && !IsQuick()) m_Host = playerId;
        SendRoom();
        // The commitment comes before any client seed can.
        SendCommit(playerId);
        // The newcomer's client seed is not in yet, so TryBegin normally stops at its seed check
        // and a later ClientSeed begins the match.
        if (IsQuick() && !HasFreeSeat()) {
            m_Started = true;
            TryBegin();
        }
        return;
    }
    throw ProtocolError("room_full", "every seat of that room is taken");
}

// A quick room keeps m_Host empty, so its players are refused here and in Start.
void OnlineRoom::Fill(const std::string& playerId, int seat, Rules::BotLevel level) {
    if (playerId != m_Host) throw ProtocolError("not_host", "only the room's host fills seats");
    if (m_Phase != Phase::Lobby || m_Started) throw ProtocolError("room_full", "the match has started");
    const auto seats = PlayingSeats();
    // The search comes first so that a number outside the room, such as 7, is refused before it
    // can index m_Seats.
    if (std::find(seats.begin(), seats.end(), seat) == seats.end() || m_Seats[seat])
        throw ProtocolError("room_full", "seat " + std::to_string(seat) + " is not an empty seat of this room");
    // A bot has its seed marked as in from the outset, so TryBegin does not wait for it.
    m_Seats[seat] = Member{"", std::string("Bot ") + Online::EnumNames::Of(level), "", level, "", true};
    SendRoom();
}

void OnlineRoom::Start(const std::string& playerId) {
    if (playerId != m_Host) throw ProtocolError("not_host", "only the room's host starts the match");
    if (m_Phase != Phase::Lobby || m_Started) return;
    if (People() < 2) throw ProtocolError("too_few_players", "a match needs at least two people");
    // Seats nobody took are played by Normal bots.
    for (int s : PlayingSeats())
        if (!m_Seats[s]) m_Seats[s] = Member{"", "Bot Normal", "", Rules::BotLevel::Normal, "", true};
    // m_Started implies that every playing seat is taken, which TryBegin relies on when it reads
    // the seats. Leave clears it when it empties one.
    m_Started = true;
    SendRoom();
    TryBegin();
}

void OnlineRoom::ClientSeed(const std::string& playerId, const std::string& seed) {
    const auto seat = SeatOf(playerId);
    if (!seat) throw ProtocolError("not_in_match", "you have no seat in that match");
    Member& m = *m_Seats[*seat];
    // The first seed counts; a second one, or one sent after the match began, is ignored without
    // an error.
    if (m_Phase != Phase::Lobby || m.SeedIn) return;
    m.ClientSeed = seed;
    m.SeedIn = true;
    TryBegin();
}

// Opens the match in the store with the people's seats only, as bots pay nothing. If the write
// throws, the room goes back to an unstarted lobby with everyone still seated, and TryBegin stops
// before a match exists.
bool OnlineRoom::TakeFees() {
    std::vector<OnlineSettlement::Person> people;
    for (int s = 0; s < 4; ++s)
        if (m_Seats[s] && !m_Seats[s]->Bot) people.push_back({s, m_Seats[s]->PlayerId});
    const std::string settings =
        nlohmann::json{{"mode", Online::EnumNames::Of(m_Mode)}, {"seats", m_SeatCount}, {"commit", m_Commit}}.dump();
    try {
        m_Context.Store.Write([&](SqlConnection& db) { m_Context.Settlement.Open(db, m_Id, people, settings, m_Context.NowMs()); });
        return true;
    } catch (const std::exception& e) {
        m_Started = false;
        SendAll(Online::ErrorReply{"not_enough_coins", std::string("the match cannot start: ") + e.what()});
        return false;
    }
}

void OnlineRoom::TryBegin() {
    if (m_Phase != Phase::Lobby || !m_Started) return;
    for (const auto& m : m_Seats)
        if (m && !m->SeedIn) return;
    if (!TakeFees()) return;
    Rules::MatchSettings settings;
    settings.Type = Rules::GameType::Online;
    settings.Mode = m_Mode;
    settings.Count = m_SeatCount;
    std::vector<std::string> seeds;
    for (int s : PlayingSeats()) {
        seeds.push_back(m_Seats[s]->ClientSeed);
        settings.SeatBots[static_cast<size_t>(s)] = m_Seats[s]->Bot;
    }
    uint64_t botSeed = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&botSeed), sizeof botSeed);
    m_Match = std::make_unique<OnlineMatch>(m_Id, settings, Online::DiceDerivation(m_Seed, seeds), botSeed);
    m_Match->DrawFirstSeat();
    // The order from here matters. The phase must be Playing before Disconnected runs, or it would
    // only send the room. The start message goes out before OnEvent is set and Begin runs, so
    // clients know the match before its first event, and that event is not lost to a missing
    // handler.
    m_Phase = Phase::Playing;
    m_Live.fill(true);
    for (int s = 0; s < 4; ++s)
        if (m_Seats[s] && !m_Seats[s]->Bot) SendTo(m_Seats[s]->PlayerId, StartMessage(s));
    m_Match->OnEvent = [this](const Online::EventMessage& e) { SendAll(e); };
    m_Match->Begin();
    // Someone who dropped out in the lobby got no away timer then, so it is started now.
    for (int s = 0; s < 4; ++s)
        if (m_Seats[s] && !m_Seats[s]->Bot && !m_Context.IsConnected(m_Seats[s]->PlayerId)) Disconnected(m_Seats[s]->PlayerId);
    Pace();
}

// Needs m_Match with its first seat already drawn. The client seeds are included, but the dice
// seed is not: it stays hidden until EndMessage.
Online::MatchStart OnlineRoom::StartMessage(int you) const {
    Online::MatchStart m;
    m.Match = m_Id;
    m.Mode = m_Mode;
    m.Seats = m_SeatCount;
    for (int s : PlayingSeats()) {
        m.Colors.push_back(static_cast<Rules::PlayerColor>(s));
        m.ClientSeeds.push_back(m_Seats[s]->ClientSeed);
    }
    m.Players = SeatInfos();
    m.First = static_cast<int>(m_Match->State().Settings.First);
    m.Fee = static_cast<int>(m_Context.Settlement.Fee());
    m.You = you;
    return m;
}

// Call this whenever the due step or the one who plays it changes. It replaces the running timer,
// so calling it without such a change would give the due person a fresh deadline.
void OnlineRoom::Pace() {
    // Cancelling cannot recall a handler that is already queued. If a wait was set under
    // generation 5 and an act moves it to 6, the late handler brings 5 and OnTimer drops it.
    ++m_Generation;
    m_Timer.cancel();
    if (!m_Match) return;
    if (m_Match->Over()) return Finish();
    const auto due = m_Match->Next();
    if (!due->ByBot) MarkAwayIfGone(static_cast<int>(due->Seat));
    // Next is asked again because MarkAwayIfGone may just have handed the seat to a bot, which
    // gets the short pause and no announced deadline.
    const bool deadline = !m_Match->Next()->ByBot;
    if (deadline) m_Match->AnnounceDeadline(m_Context.ScaledMs(Online::Protocol::StepDeadlineMs));
    m_Timer.expires_after(m_Context.Scaled(deadline ? Online::Protocol::StepDeadlineMs : m_Context.Options.BotPaceMs));
    std::weak_ptr<OnlineRoom> self = weak_from_this();
    const uint64_t generation = m_Generation;
    m_Timer.async_wait([self, generation, deadline](const boost::system::error_code& ec) {
        if (ec) return;
        if (auto room = self.lock()) room->OnTimer(generation, deadline);
    });
}

void OnlineRoom::OnTimer(uint64_t generation, bool deadline) {
    if (generation != m_Generation || !m_Match || m_Match->Over()) return;
    if (deadline)
        m_Match->Expire();
    else
        m_Match->PlayBot();
    // Expire's result is not needed, as Pace reads from Next whether the seat is now played by a
    // bot.
    Pace();
}

void OnlineRoom::Act(const std::string& playerId, const Online::Act& act) {
    const auto seat = SeatOf(playerId);
    if (!seat || !m_Match || act.Match != m_Id) throw ProtocolError("not_in_match", "you have no seat in that match");
    // Heard comes first so that an away seat is the person's again before the step. It may
    // announce a new deadline, but that event does not raise the step number, so the act does not
    // turn stale. If the match refuses the act, the exception skips Pace and the current timer
    // runs on.
    Heard(playerId);
    m_Match->Act(static_cast<PlayerId>(*seat), act);
    // Arming leaves the move to make: its deadline runs on.
    if (act.What != Online::Act::Do::Arm) Pace();
}

// Sends what a returning client lacks, in the order it needs it: commitment, start, events, end.
// With after at 40 and the log at 45 it gets 41 to 45; with 0 it gets the whole log.
void OnlineRoom::Resume(const std::string& playerId, int64_t after) {
    const auto seat = SeatOf(playerId);
    if (!seat) throw ProtocolError("not_in_match", "you have no seat in that match");
    SendCommit(playerId);
    if (!m_Match) return;
    SendTo(playerId, StartMessage(*seat));
    for (const auto& e : m_Match->Log())
        if (e.Seq > after) SendTo(playerId, e);
    if (m_Phase == Phase::Over) SendTo(playerId, EndMessage());
    // Must be set after the replay and before Heard, since Heard may log an away and a deadline
    // event that the replay above did not include.
    m_Live[*seat] = true;
    Heard(playerId);
}

void OnlineRoom::Emote(const std::string& playerId, const std::string& emote) {
    const auto seat = SeatOf(playerId);
    if (!seat || !m_Match || m_Phase != Phase::Playing) throw ProtocolError("not_in_match", "you have no seat in a running match");
    Heard(playerId);
    m_Match->Emote(static_cast<PlayerId>(*seat), emote);
}

void OnlineRoom::Heard(const std::string& playerId) {
    const auto seat = SeatOf(playerId);
    if (!seat || !m_Match || m_Phase != Phase::Playing) return;
    // Zero means not gone. It also disarms an away handler that was queued before the cancel,
    // because MarkAwayIfGone then returns false.
    m_GoneSinceMs[*seat] = 0;
    if (m_AwayTimers[*seat]) m_AwayTimers[*seat]->cancel();
    const auto id = static_cast<PlayerId>(*seat);
    // A seat that was not away stops here, so sending messages does not extend its deadline.
    if (!m_Match->IsAway(id) || m_Match->HasLeft(id)) return;
    m_Match->SetAway(id, false);
    const auto due = m_Match->Next();
    // Re-pacing swaps the bot's pause for a full deadline. When another seat is due, its timer
    // must be left alone.
    if (due && due->Seat == id) Pace();
}

void OnlineRoom::Reconnecting(const std::string& playerId) {
    if (const auto seat = SeatOf(playerId)) m_Live[*seat] = false;
}

void OnlineRoom::Disconnected(const std::string& playerId) {
    const auto seat = SeatOf(playerId);
    if (!seat) return;
    m_Live[*seat] = false;
    // In the lobby a lost connection keeps the seat; the others just see it as not connected.
    if (m_Phase == Phase::Lobby) return SendRoom();
    if (m_Phase != Phase::Playing) return;
    m_GoneSinceMs[*seat] = OnlineContext::SteadyMs();
    auto& timer = m_AwayTimers[*seat];
    if (!timer) timer = std::make_unique<boost::asio::steady_timer>(m_Context.Io);
    // Setting a new expiry cancels a wait still pending on this timer, so a second disconnect
    // starts the count afresh.
    timer->expires_after(m_Context.Scaled(Online::Protocol::AwayAfterMs));
    std::weak_ptr<OnlineRoom> self = weak_from_this();
    const int s = *seat;
    timer->async_wait([self, s](const boost::system::error_code& ec) {
        if (ec) return;
        if (auto room = self.lock()) room->CheckAway(s);
    });
}

// True only when this call made the seat away. If the scaled wait were 1000 ms and the player went
// at 5000, a check at 5999 would change nothing and one at 6000 would mark the seat. It does not
// call Pace itself, because Pace calls it.
bool OnlineRoom::MarkAwayIfGone(int seat) {
    if (!m_Match || m_Phase != Phase::Playing || m_GoneSinceMs[seat] == 0) return false;
    const auto id = static_cast<PlayerId>(seat);
    if (OnlineContext::SteadyMs() - m_GoneSinceMs[seat] < m_Context.ScaledMs(Online::Protocol::AwayAfterMs) || m_Match->IsAway(id))
        return false;
    m_Match->SetAway(id, true);
    return true;
}

void OnlineRoom::CheckAway(int seat) {
    if (!MarkAwayIfGone(seat)) return;
    const auto due = m_Match->Next();
    // If the away seat is due, its deadline timer is still running; Pace replaces it with the
    // bot's pause.
    if (due && due->Seat == static_cast<PlayerId>(seat)) Pace();
}

void OnlineRoom::Leave(const std::string& playerId) {
    const auto seat = SeatOf(playerId);
    if (!seat) return;
    if (m_Phase == Phase::Lobby) {
        m_Seats[*seat].reset();
        // The start no longer holds with a seat empty: the host must start again, or a quick room
        // fill up again.
        m_Started = false;
        if (m_Host == playerId) {
            m_Host.clear();
            // The lowest-numbered person left becomes host. Bots are passed over, and with no
            // people left the host stays empty.
            for (const auto& m : m_Seats)
                if (m && !m->Bot && m_Host.empty()) m_Host = m->PlayerId;
        }
        SendRoom();
        if (People() == 0) m_Context.Closed(m_Id);
        return;
    }
    if (m_Phase != Phase::Playing) return;
    // The member stays in m_Seats, so the seat keeps its number and the player is still part of
    // the settlement.
    m_Match->Leave(static_cast<PlayerId>(*seat));
    const auto due = m_Match->Next();
    if (due && due->Seat == static_cast<PlayerId>(*seat)) Pace();
}

void OnlineRoom::Finish() {
    if (m_Phase == Phase::Over) return;
    // Set first, so that a second call returns at once and leaves or emotes are no longer taken.
    m_Phase = Phase::Over;
    try {
        Settle();
    } catch (const std::exception& e) {
        // The result stays unpaid rather than half paid: the transaction undid it all.
        std::cerr << "kestrune-server: online match " << m_Id << " could not be settled: " << e.what() << std::endl;
    }
    // Follows Settle, which fills the m_Rewards that this message carries.
    SendAll(EndMessage());
    m_Context.Closed(m_Id);
}

void OnlineRoom::Settle() {
    OnlineSettlement::Outcome outcome;
    outcome.MatchId = m_Id;
    for (PlayerId id : m_Match->Ranking()) outcome.Ranking.push_back(static_cast<int>(id));
    outcome.Rewards.assign(4, 0);
    outcome.Captures.assign(4, 0);
    // Ranking lists seats by place, while Rewards is indexed by seat. With ranking 2, 0 in a room
    // of two, seat 2 gets the reward for place 1 and seat 0 the one for place 2.
    for (size_t rank = 0; rank < outcome.Ranking.size(); ++rank)
        outcome.Rewards[static_cast<size_t>(outcome.Ranking[rank])] = Rules::RewardTable::For(static_cast<int>(rank) + 1, m_SeatCount);
    // Captures are counted from the log; the first test skips events that did not come from the
    // rules core.
    for (const auto& e : m_Match->Log())
        if (e.Event.What == Online::OnlineEvent::Kind::Rules && e.Event.Match.What == Rules::MatchEvent::Kind::Capture)
            ++outcome.Captures[static_cast<size_t>(e.Event.Match.Seat)];
    outcome.ResultJson = nlohmann::json{{"ranking", outcome.Ranking}, {"rewards", outcome.Rewards},
                                        {"dice_seed", Online::Hex::Encode(m_Seed)}, {"events", m_Match->LastSeq()}}
                             .dump();
    std::vector<OnlineSettlement::Person> people;
    for (int s = 0; s < 4; ++s)
        if (m_Seats[s] && !m_Seats[s]->Bot) people.push_back({s, m_Seats[s]->PlayerId});
    m_Rewards.clear();
    // Reduced to the playing seats: if 0 and 2 play and the rewards by seat are 10, 0, 50, 0, this
    // holds 10, 50.
    for (int s : PlayingSeats()) m_Rewards.push_back(outcome.Rewards[static_cast<size_t>(s)]);
    m_Context.Store.Write([&](SqlConnection& db) { m_Context.Settlement.Settle(db, people, outcome, m_Context.NowMs()); });
}

// Reveals the dice seed, from which the rolls follow together with the client seeds, so it must
// not be sent before the match is over. Finish and Resume both keep to that.
Online::MatchEnd OnlineRoom::EndMessage() const {
    Online::MatchEnd m;
    m.Match = m_Id;
    m.Seq = m_Match->LastSeq();
    for (PlayerId id : m_Match->Ranking()) m.Ranking.push_back(static_cast<int>(id));
    m.Rewards = m_Rewards;
    m.DiceSeed = Online::Hex::Encode(m_Seed);
    for (int s : PlayingSeats()) m.ClientSeeds.push_back(m_Seats[s]->ClientSeed);
    return m;
}

}  // namespace Kestrune::Server
