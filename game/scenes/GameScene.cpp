/*
 * Puts together the whole match screen in one pass, as a tree of objects that hold references to
 * each other. The match's settings are fixed first, then come the canvas with board, piece holders
 * and seats, then the managers that work on them, and last the top bar, popups, battle parts and
 * sound. The order carries the wiring: the avatars and players collected from the seats go to the
 * avatar controller, the results and the manual roll, and the game controller goes to the top bar.
 */
#include "game/scenes/GameScene.h"

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "game/audio/GameSounds.h"
#include "game/battle/BattleTemplates.h"
#include "game/match/BoardSetup.h"
#include "game/match/DiceRollsRecorder.h"
#include "game/match/GameController.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/MatchState.h"
#include "game/match/Player.h"
#include "game/match/PlayerPaths.h"
#include "game/match_ui/Avatar.h"
#include "game/match_ui/AvatarController.h"
#include "game/scenes/ManualRollPopupBuilder.h"
#include "game/match_ui/FullScreenAdPause.h"
#include "game/scenes/MatchArt.h"
#include "game/scenes/MatchBoardBuilder.h"
#include "game/scenes/MatchDesigns.h"
#include "game/scenes/MatchResultsBuilder.h"
#include "game/scenes/MatchSeatBuilder.h"
#include "game/scenes/MatchSetupPopupBuilder.h"
#include "game/scenes/MatchTopBarBuilder.h"
#include "game/scenes/PieceTemplate.h"
#include "game/scenes/SceneAudioBuilder.h"
#include "game/services/ads/AdsManager.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using Enums::PlayerColor;
using Enums::PlayerId;

void GameScene::Register(Kestrune::Engine::Runtime& engine) {
    engine.RegisterScene(Name, [] { Build(); });
}

void GameScene::Build() {
    // Settings handed by the load are the choice (a match chosen in the last one's scene).
    if (const auto* handed = Runtime::Current().SceneArgument<MatchState::Settings>()) GameManager::Choose(*handed);
    // This match owns its settings and shared flags from here on, whatever the menu chooses next.
    MatchState::Get().Begin(GameManager::Chosen());
    // No object exists before this line, so whatever reads MatchState while the scene is being
    // built finds the settings of this match.
    GameObject* canvasObj = GameObject::CreateUI("Canvas", nullptr);
    canvasObj->AddComponent<Canvas>();
    canvasObj->GetRectTransform()->Place({0, 0}, {1080, 1920});
    GameObject* background = B::MakeNode(canvasObj, "Background", {0, 0}, {1080, 1920});
    B::AddImage(background, MatchArt::Background(), Color::White(), false);

    GameObject* boardTransform = B::MakeNode(canvasObj, "Board Transform", {0, 0}, {BoardSize, BoardSize});
    // The holders hang beside the board node, not under it. Both have the same centre and size, so
    // a local position means the same point in either.
    GameObject* holders = B::MakeNode(canvasObj, "Piece Holders", {0, 0}, {BoardSize, BoardSize});
    std::vector<PieceHolder> pieceHolders;
    // The casts here and in the seat loop rely on PlayerColor and PlayerId running from 0 to 3.
    // The four holders of a colour are all made at the centre; this loop gives them no place on
    // the board.
    for (int c = 0; c < 4; ++c) {
        auto color = static_cast<PlayerColor>(c);
        GameObject* group = B::MakeNode(holders, std::string(Enums::ToString(color)) + " Holders", {0, 0}, {BoardSize, BoardSize});
        PieceHolder h;
        h.PlayerColor = color;
        h.HolderParent = group;
        for (int i = 0; i < 4; ++i) h.Holders.emplace_back(B::MakeNode(group, "Holder " + std::to_string(i + 1), {0, 0}, {46, 46}));
        pieceHolders.push_back(std::move(h));
    }

    std::vector<Ref<Avatar>> avatars;
    std::vector<Ref<Player>> seats;
    // Both lists are filled in PlayerId order, so entry s of avatars and entry s of seats belong
    // to the same seat, and the front entry is PlayerId 0.
    for (int s = 0; s < 4; ++s) {
        const auto parts = MatchSeatBuilder::Build(canvasObj, static_cast<PlayerId>(s));
        avatars.emplace_back(parts.avatar);
        seats.emplace_back(parts.player);
    }

    GameObject* managers = GameObject::Create("Managers");
    auto* paths = managers->AddComponent<PlayerPaths>();
    paths->PathData = std::make_shared<Scriptables::PlayerPathsScriptable>();
    auto* controller = managers->AddComponent<GameController>();
    // The banner of the match and the interstitial on leaving go through it.
    GameObject* ads = GameObject::Create("Ads Manager");
    ads->AddComponent<Ads::AdsManager>();
    ads->AddComponent<FullScreenAdPause>();
    auto* avatarController = managers->AddComponent<AvatarController>();
    for (int i = 0; i < 7; ++i) avatarController->AvatarSprites.push_back(MatchArt::AvatarFace(i));
    // front() needs a list that isn't empty, so the faces have to be added before this line.
    avatarController->PlayerAvatar = avatarController->AvatarSprites.front();
    avatarController->Avatars = avatars;
    managers->AddComponent<GamePlay>();
    managers->AddComponent<DiceRollsRecorder>();

    auto* setup = managers->AddComponent<BoardSetup>();
    setup->BoardTransform = boardTransform;
    setup->PieceTemplate = [](GameObject* parent) { return PieceTemplate::Build(parent); };
    setup->PieceHolders = pieceHolders;
    // No board is built here. Every design becomes an entry with a function that builds it under a
    // given parent. The function captures design by value, because the loop's reference ends with
    // its turn while the function is kept in setup.
    for (const auto& design : MatchDesigns::Boards()) {
        BoardPrefab prefab;
        prefab.Name = "Board " + design->Id;
        prefab.Settings = design;
        prefab.Template = [design](GameObject* parent) { return MatchBoardBuilder::Build(design, parent); };
        setup->Boards.push_back(std::move(prefab));
    }
    // The choice of board and piece is handed over as an id, next to the full lists it is to be
    // found in.
    setup->ActiveBoardId = MatchDesigns::ActiveBoardId();
    setup->PieceDesigns = MatchDesigns::Pieces();
    setup->ActivePieceId = MatchDesigns::ActivePieceId();

    MatchTopBarBuilder::Build(canvasObj, controller);
    // The end of the match, and the set-up of the next one it leads to.
    MatchResultsBuilder::Build(seats, MatchSetupPopupBuilder::Build(true));
    // This takes the seat with PlayerId 0 and looks up the manual roll button on it, so the seats
    // must be built by now.
    ManualRollPopupBuilder::Build(seats.front().Get());
    BattleTemplates::AddToGameScene();
    SceneAudioBuilder::AddMatchEffects(managers);
    SceneAudioBuilder::AddMusic(Audio::GameSounds::MatchMusic());
}

}  // namespace Kestrune
