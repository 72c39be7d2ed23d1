#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/AdNetwork.h"

namespace Kestrune::Platform {

// The pieces of a shown advertisement that change while it runs.
struct AdView {
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Engine::Text> Seconds;
    Engine::Ref<Engine::Image> Ring;
    Engine::Ref<Engine::Image> Bar;
    Engine::Ref<Engine::Text> Status;
    bool Rewarded = false;
};

// Builds what the ad network shows, in the house look, on the network's own canvas. Every view
// says plainly that it is an advertisement.
class AdNetworkOverlay {
public:
    // The canvas above everything, kept across scene loads, with the network's host component.
    static Engine::GameObject* BuildCanvas();
    // Full screen; its "Close" button calls AdNetwork::CloseAd.
    static AdView BuildRewarded(Engine::GameObject* canvas);
    static AdView BuildInterstitial(Engine::GameObject* canvas);
    // A strip across the screen's width at its top or bottom edge.
    static AdView BuildBanner(Engine::GameObject* canvas, BannerPosition position, float height);
    static void ShowCountdown(const AdView& view, float remaining, float total);
};

}  // namespace Kestrune::Platform
