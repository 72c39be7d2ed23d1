/*
 * Runs a simulated ad network from one shared state, which Tick moves forward by the frame time.
 * Init, LoadInterstitial and LoadBanner start timers; when one runs out, Tick sets the matching
 * flag, builds the banner or raises an event. StartShow puts up a full-screen advertisement, and
 * EndShow takes it down, either from Tick when its time is over or from CloseAd. A rewarded video
 * that runs out in Tick leaves a completion token behind, while CloseAd leaves none. Availability,
 * closing order and signing key sit outside the state, so Reset and the loss of the canvas do not
 * touch them.
 */
#include "platform/AdNetwork.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "platform/AdNetworkOverlay.h"
#include "platform/AdRewardToken.h"

namespace Kestrune::Platform {
namespace {
enum class Showing { None, Rewarded, Interstitial };

struct State {
    Engine::Ref<Engine::GameObject> Host;  // the canvas; everything below lives with it
    // Tells a canvas that was never built from one that is gone. With the null reference alone,
    // S() would blank the state at every call before the first Host(), and settings made that
    // early would be lost.
    bool HostMade = false;
    bool InitStarted = false;
    bool Initialized = false;
    std::string AppKey;
    std::vector<AdUnit> Units;
    bool TrackNetwork = false;
    bool Paused = false;
    float InitLeft = -1;  // < 0: nothing pending

    bool InterstitialReady = false;
    float InterstitialLoadLeft = -1;
    int InterstitialLoads = 0;

    float BannerLoadLeft = -1;
    int BannerLoads = 0;
    // Held from the request until Tick builds the banner. A second request during the wait
    // overwrites both values, so one banner results, with the later settings.
    BannerPosition PendingBannerPosition = BannerPosition::Bottom;
    float PendingBannerHeight = AdNetwork::SmartBannerHeight;
    AdView Banner;

    Showing Show = Showing::None;
    float ShowLeft = 0;
    AdView View;
    std::string Placement;
    std::string CompletionToken;
};

State s_State;
bool s_Available = true;
bool s_ClosedFirst = false;
std::string s_SigningKey;

// Signed the moment the video earns its reward, as a network's server-side callback would be.
std::string SignCompletion(const std::string& placement) {
    // The same two conditions make Sign throw. Testing them here turns a video without a
    // placement, or a missing key, into an empty token instead of an exception inside Tick.
    if (s_SigningKey.size() < AdRewardToken::MinKeyBytes || !AdRewardToken::IsPurpose(placement)) return {};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return AdRewardToken::Fresh(placement, std::chrono::duration_cast<std::chrono::milliseconds>(now).count())
        .Sign(s_SigningKey);
}

// The network's state belongs to its canvas: once that is gone (the engine shut down, a test
// started a new one) the network starts from nothing, as after a fresh app start.
State& S() {
    if (s_State.HostMade && !s_State.Host.Get()) s_State = State{};
    return s_State;
}

// S() runs first, so if the old canvas is gone its state is already blank when the new one is
// built.
Engine::GameObject* Host() {
    State& s = S();
    if (Engine::GameObject* h = s.Host.Get()) return h;
    s.Host = AdNetworkOverlay::BuildCanvas();
    s.HostMade = true;
    return s.Host.Get();
}

// The list is empty until Init fills it, so before that no unit is found.
bool HasUnit(AdUnit unit) {
    const auto& units = S().Units;
    return std::find(units.begin(), units.end(), unit) != units.end();
}

void DestroyView(AdView& view) {
    if (Engine::GameObject* g = view.Root.Get()) Engine::GameObject::Destroy(g);
    view = AdView{};
}

// Ends the full-screen advertisement; the caller raises what it ended with.
Showing EndShow() {
    State& s = S();
    // Show is cleared and the view destroyed before the caller raises anything, so a listener to
    // the closing event can start the next advertisement at once.
    const Showing was = s.Show;
    s.Show = Showing::None;
    DestroyView(s.View);
    return was;
}

void StartShow(Showing kind) {
    State& s = S();
    Engine::GameObject* canvas = Host();
    s.Show = kind;
    s.ShowLeft = kind == Showing::Rewarded ? AdNetwork::RewardedSeconds : AdNetwork::InterstitialSeconds;
    s.View = kind == Showing::Rewarded ? AdNetworkOverlay::BuildRewarded(canvas) : AdNetworkOverlay::BuildInterstitial(canvas);
    // The texts are built empty. Filling them here shows "5" and "Reward in 5 s" from the start
    // instead of blanks until the next Tick.
    AdNetworkOverlay::ShowCountdown(s.View, s.ShowLeft,
                                    kind == Showing::Rewarded ? AdNetwork::RewardedSeconds : AdNetwork::InterstitialSeconds);
}
}  // namespace

void AdNetwork::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    State& s = S();
    if (s.InitStarted) return;  // as the real network: the first initialisation is the one
    // The canvas carries the component that supplies the frame time; without it the timer set
    // below would never run down.
    Host();
    State& fresh = S();
    // Set for an empty key too, so such a call uses up the one initialisation and a later call
    // with a key returns early.
    fresh.InitStarted = true;
    fresh.AppKey = appKey;
    fresh.Units = units;
    // Without a key the network never reports itself ready.
    fresh.InitLeft = appKey.empty() ? -1 : InitSeconds;
}

void AdNetwork::ShouldTrackNetworkState(bool track) { S().TrackNetwork = track; }

// The flag stops Tick and also makes IsRewardedVideoAvailable answer false; no event is raised for
// that change.
void AdNetwork::OnApplicationPause(bool paused) { S().Paused = paused; }

bool AdNetwork::IsRewardedVideoAvailable() {
    const State& s = S();
    return s_Available && s.Initialized && !s.Paused && s.Show == Showing::None && HasUnit(AdUnit::RewardedVideo);
}

void AdNetwork::SetSigningKey(std::string key) { s_SigningKey = std::move(key); }

std::string AdNetwork::TakeCompletionToken() { return std::exchange(S().CompletionToken, std::string()); }

void AdNetwork::ShowRewardedVideo(const std::string& placement) {
    S().Placement = placement;
    if (!IsRewardedVideoAvailable()) {
        OnRewardedVideoShowFailed.Raise(S().Show != Showing::None ? "another advertisement is showing"
                                                                  : "no rewarded video available");
        return;
    }
    StartShow(Showing::Rewarded);
}

void AdNetwork::LoadInterstitial() {
    State& s = S();
    Host();
    ++S().InterstitialLoads;
    // Asking again while a load is running restarts the wait: a second call 0.3 s into the 0.5 s
    // leads to 0.8 s in total. When one is already loaded, the call is just counted.
    if (!s.InterstitialReady) S().InterstitialLoadLeft = LoadSeconds;
}

bool AdNetwork::IsInterstitialReady() {
    const State& s = S();
    return s_Available && s.InterstitialReady;
}

void AdNetwork::ShowInterstitial() {
    // Tested before the ready flag is used up, so an interstitial refused because another
    // advertisement is showing stays loaded.
    if (!IsInterstitialReady() || S().Show != Showing::None) return;
    S().InterstitialReady = false;  // one load, one showing
    StartShow(Showing::Interstitial);
}

void AdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
    Host();
    State& s = S();
    ++s.BannerLoads;
    // A banner already on screen stays there during the wait, and also if the load is then
    // refused; Tick destroys it just before building its replacement.
    s.BannerLoadLeft = LoadSeconds;
    s.PendingBannerPosition = position;
    switch (size) {
        // The canvas has 3 units per dp (1080 over 360), so 50 dp becomes 150, 90 dp 270 and 250
        // dp 750.
        case BannerSize::Banner: s.PendingBannerHeight = 150; break;      // 50 dp
        case BannerSize::Large: s.PendingBannerHeight = 270; break;       // 90 dp
        case BannerSize::Rectangle: s.PendingBannerHeight = 750; break;   // 250 dp
        case BannerSize::Smart: s.PendingBannerHeight = SmartBannerHeight; break;
    }
}

void AdNetwork::DestroyBanner() {
    State& s = S();
    // Cancels a load still under way; otherwise Tick would put up a banner after it had been
    // dismissed.
    s.BannerLoadLeft = -1;
    DestroyView(s.Banner);
}

void AdNetwork::CloseAd() {
    // With nothing showing this yields None and no event follows. A rewarded video closed here
    // raises neither the rewarded event nor a token.
    const Showing was = EndShow();
    if (was == Showing::Rewarded) OnRewardedVideoClosed.Raise();
    if (was == Showing::Interstitial) OnInterstitialClosed.Raise();
}

void AdNetwork::SetAvailable(bool available) {
    // Comparing before and after raises the event just on a real change: switching off twice, or
    // before initialisation is done, stays silent.
    const bool wasAvailable = IsRewardedVideoAvailable();
    s_Available = available;
    // A loaded interstitial is dropped, so after switching back on the game has to load again.
    if (!available) S().InterstitialReady = false;
    if (wasAvailable && !IsRewardedVideoAvailable()) OnRewardedVideoUnavailable.Raise();
}

bool AdNetwork::Available() { return s_Available; }
void AdNetwork::SetClosedBeforeRewarded(bool closedFirst) { s_ClosedFirst = closedFirst; }
bool AdNetwork::IsInitialized() { return S().Initialized; }
const std::string& AdNetwork::AppKey() { return S().AppKey; }
const std::vector<AdUnit>& AdNetwork::Units() { return S().Units; }
bool AdNetwork::TracksNetworkState() { return S().TrackNetwork; }
bool AdNetwork::IsPaused() { return S().Paused; }
Engine::GameObject* AdNetwork::OverlayObject() { return S().View.Root.Get(); }
bool AdNetwork::IsRewardedVideoShowing() { return S().Show == Showing::Rewarded; }
bool AdNetwork::IsInterstitialShowing() { return S().Show == Showing::Interstitial; }
Engine::GameObject* AdNetwork::BannerObject() { return S().Banner.Root.Get(); }
int AdNetwork::BannerLoadRequests() { return S().BannerLoads; }
int AdNetwork::InterstitialLoadRequests() { return S().InterstitialLoads; }

void AdNetwork::Reset() {
    State& s = S();
    DestroyView(s.View);
    DestroyView(s.Banner);
    if (Engine::GameObject* h = s.Host.Get()) Engine::GameObject::Destroy(h);
    // Comes last because the references needed to destroy the objects live in this state.
    s_State = State{};
}

void AdNetwork::Tick(float seconds) {
    // Events raised further down run game code in the middle of the tick, which may call back into
    // this class, so the steps below read the state afresh.
    if (S().Paused) return;

    // The subtraction happens only while the timer is pending. From 0.5, frames of 0.2 leave 0.3,
    // then 0.1, and the third one fires.
    if (S().InitLeft >= 0 && (S().InitLeft -= seconds) <= 0) {
        // A timer that lands on exactly 0 would still count as pending and fire again next frame,
        // hence the return to -1.
        S().InitLeft = -1;
        S().Initialized = true;
        OnInitializationCompleted.Raise();
    }

    // Must follow the initialisation step: Init and a load requested in the same frame both take
    // 0.5 s and end in the same tick, and the load needs Initialized to be true by then.
    if (S().InterstitialLoadLeft >= 0 && (S().InterstitialLoadLeft -= seconds) <= 0) {
        S().InterstitialLoadLeft = -1;
        // A failed load leaves nothing ready; the game asks again when it wants one.
        S().InterstitialReady = s_Available && S().Initialized && HasUnit(AdUnit::Interstitial);
    }

    if (S().BannerLoadLeft >= 0 && (S().BannerLoadLeft -= seconds) <= 0) {
        S().BannerLoadLeft = -1;
        const char* refusal = !s_Available                    ? "no fill: advertisements are switched off"
                              : !S().Initialized              ? "the ad network has not finished initialising"
                              : !HasUnit(AdUnit::Banner)       ? "the banner ad unit was not initialised"
                                                               : nullptr;
        if (refusal) {
            OnBannerLoadFailed.Raise(refusal);
        } else {
            DestroyView(S().Banner);
            S().Banner = AdNetworkOverlay::BuildBanner(Host(), S().PendingBannerPosition, S().PendingBannerHeight);
            // Full-screen advertisements stay above the banner.
            if (Engine::GameObject* v = S().View.Root.Get()) v->SetAsLastSibling();
        }
    }

    if (S().Show != Showing::None) {
        const float total = S().Show == Showing::Rewarded ? RewardedSeconds : InterstitialSeconds;
        S().ShowLeft -= seconds;
        AdNetworkOverlay::ShowCountdown(S().View, S().ShowLeft, total);
        if (S().ShowLeft <= 0) {
            const Showing was = EndShow();
            if (was == Showing::Rewarded) {
                // Watched to the end: the reward and the closing, in the order set.
                S().CompletionToken = SignCompletion(S().Placement);
                // The token is stored before either event, so a listener to whichever comes first
                // can already take it.
                if (s_ClosedFirst) OnRewardedVideoClosed.Raise();
                OnRewardedVideoRewarded.Raise();
                if (!s_ClosedFirst) OnRewardedVideoClosed.Raise();
            } else {
                OnInterstitialClosed.Raise();
            }
        }
    }
}

}  // namespace Kestrune::Platform
