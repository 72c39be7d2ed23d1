/*
 * Builds the canvas and the advertisements on it, and refreshes their countdown. The full-screen
 * builders share a root, a top bar, a card and a bottom bar; they differ in their texts, the Close
 * button and the Rewarded flag. The full-screen views hold references to the parts that change,
 * and ShowCountdown writes the remaining time through them. No timing is kept here: AdNetwork owns
 * the views and passes in the seconds, while the Close button and the banner's button report back
 * to it.
 */
#include "platform/AdNetworkOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "BuildSettings.h"
#include "platform/AdNetworkHost.h"
#include "platform/LinkOpener.h"

namespace Kestrune::Platform {
namespace {
using Engine::Color;
using Engine::FontStyle;
using Engine::GameObject;
using Engine::TextAnchor;
using Engine::UiTheme;
using B = Engine::UiBuilder;

constexpr Color Backdrop = Color::Rgb(0x0b0e1c);  // opaque, as a video is
constexpr Color AdYellow = Color::Rgb(0xffc928);

// The small yellow "AD" tag that marks every advertisement.
void AdBadge(GameObject* parent, Engine::Vec2 at, Engine::Vec2 size) {
    Engine::Image* pill = B::MakeImage(parent, "Ad Badge", UiTheme::Pill(), at, size, AdYellow);
    // Decorations are taken out of hit testing so that they cannot swallow a tap meant for a
    // button or the backdrop; the same holds for the other images treated this way below.
    pill->raycastTarget = false;
    // The text is 56% of the tag's height but at least 28: a tag 64 high gets 35.84, while one 44
    // high would get 24.64 and is raised to 28.
    B::MakeLabel(&pill->GetGameObject(), "Label", "AD", std::max(28.0f, size.y * 0.56f), {0, 0}, size, UiTheme::Ink)->raycastTarget = false;
}

// Makes a text that ignores taps. The pointer is returned for callers that store it in a view or
// adjust it further.
Engine::Text* Label(GameObject* parent, const char* name, const std::string& text, float size, Engine::Vec2 at,
                    Engine::Vec2 box, Color color, TextAnchor align = TextAnchor::MiddleCenter,
                    FontStyle style = FontStyle::Bold) {
    Engine::Text* t = B::MakeLabel(parent, name, text, size, at, box, color, align, style);
    t->raycastTarget = false;
    return t;
}

// The made-up product the advertisement "sells": a card with art, a title and a button.
void Creative(GameObject* parent, const char* title, const char* body) {
    Engine::Image* card = B::MakeImage(parent, "Creative", UiTheme::Panel(), {0, 70}, {900, 1230});
    card->raycastTarget = false;
    GameObject* c = &card->GetGameObject();
    // Positions count from the parent's centre, upwards positive. The art reaches 270 + 280 = 550,
    // inside the card's upper edge at 615.
    Engine::Image* art = B::MakeImage(c, "Art", UiTheme::Panel(), {0, 270}, {820, 560}, UiTheme::Purple);
    art->raycastTarget = false;
    GameObject* a = &art->GetGameObject();
    B::MakeImage(a, "Glow", UiTheme::Glow(), {0, 0}, {620, 520}, Color(1, 1, 1, 0.55f))->raycastTarget = false;
    B::MakeImage(a, "Gem", UiTheme::Gem(), {-150, 10}, {230, 230})->raycastTarget = false;
    B::MakeImage(a, "Star", UiTheme::Star(), {150, 40}, {200, 200}, AdYellow)->raycastTarget = false;
    B::MakeImage(a, "Coin", UiTheme::Coin(), {10, -170}, {140, 140})->raycastTarget = false;
    Label(c, "Title", title, 56, {0, -100}, {840, 80}, UiTheme::Ink);
    Engine::Text* t = Label(c, "Body", body, 36, {0, -250}, {780, 170}, UiTheme::Muted, TextAnchor::UpperCenter,
                            FontStyle::Regular);
    t->lineSpacing = 1.1f;
    Engine::Button* cta = B::MakeButton(c, "Call To Action", "LEARN MORE", {0, -470}, {560, 140}, UiTheme::Green);
    (void)cta;  // leads nowhere: there is no advertiser behind it
}

// Top strip: the tag, "Advertisement" and the countdown ring.
AdView TopBar(GameObject* root, bool rewarded) {
    // Bar and Status stay empty here; BottomBar fills them in on the same view.
    AdView view;
    view.Root = root;
    view.Rewarded = rewarded;
    AdBadge(root, {-455, 870}, {120, 64});
    Label(root, "Heading", "Advertisement", 44, {-120, 870}, {500, 70}, Color::White(), TextAnchor::MiddleLeft);
    // A rewarded video has its Close button at the right, whose left edge is at 415 - 95 = 320, so
    // the ring moves in to 230 and ends at 280. An interstitial has no such button and its ring
    // sits further out.
    const Engine::Vec2 ringAt{rewarded ? 230.0f : 430.0f, 870};
    // A faint full ring lies under the yellow one, so the part already run down stays visible as a
    // track. It has to be made first to be drawn beneath.
    B::MakeImage(root, "Ring Track", UiTheme::Ring(), ringAt, {100, 100}, Color(1, 1, 1, 0.18f))->raycastTarget = false;
    Engine::Image* ring = B::MakeImage(root, "Ring", UiTheme::Ring(), ringAt, {100, 100}, AdYellow);
    ring->raycastTarget = false;
    // Filled mode lets ShowCountdown draw just a share of the ring through its fill amount.
    ring->type = Engine::ImageType::Filled;
    ring->fillMethod = Engine::FillMethod::Radial360;
    ring->fillOrigin = 2;
    view.Ring = ring;
    view.Seconds = Label(root, "Seconds", "", 42, ringAt, {90, 70}, Color::White());
    return view;
}

// Completes the view begun by TopBar, so it must be given that same view before the view is
// returned.
void BottomBar(GameObject* root, AdView& view) {
    view.Status = Label(root, "Status", "", 42, {0, -715}, {960, 70}, Color::White(), TextAnchor::MiddleCenter,
                        FontStyle::Regular);
    Engine::Image* track = B::MakeImage(root, "Progress Track", UiTheme::BarTrack(), {0, -800}, {900, 34},
                                        Color(1, 1, 1, 0.6f));
    track->raycastTarget = false;
    // A child of the track with the same size, so a fill of 1 covers the track exactly.
    Engine::Image* bar = B::MakeImage(&track->GetGameObject(), "Progress", UiTheme::BarFill(), {0, 0}, {900, 34}, AdYellow);
    bar->raycastTarget = false;
    bar->type = Engine::ImageType::Filled;
    bar->fillMethod = Engine::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    // Starts empty because the bar shows the time gone by, growing while the ring shrinks.
    bar->fillAmount = 0;
    view.Bar = bar;
    Label(root, "Footer", "Simulated advertisement \xE2\x80\x94 Kestrune local ad network", 28, {0, -880}, {960, 50},
          Color(1, 1, 1, 0.5f), TextAnchor::MiddleCenter, FontStyle::Regular);
}

GameObject* FullScreenRoot(GameObject* canvas, const char* name) {
    GameObject* root = GameObject::CreateUI(name, canvas);
    // Covers the whole canvas, so the backdrop inside it does as well. Callers add their parts
    // after the backdrop and therefore on top of it.
    root->GetRectTransform()->Stretch();
    // Opaque and a raycast target: taps stop here instead of reaching the game beneath.
    B::MakeFill(root, "Backdrop", nullptr, Backdrop);
    return root;
}
}  // namespace

GameObject* AdNetworkOverlay::BuildCanvas() {
    GameObject* canvas = B::MakeCanvas("Ad Network", AdNetwork::OverlaySortingOrder);
    // This component drives AdNetwork's clock, and it lives exactly as long as the canvas does.
    canvas->AddComponent<AdNetworkHost>();
    // If a scene load took the canvas away, AdNetwork would find its host gone and start again
    // from a blank state.
    GameObject::DontDestroyOnLoad(canvas);
    return canvas;
}

AdView AdNetworkOverlay::BuildRewarded(GameObject* canvas) {
    GameObject* root = FullScreenRoot(canvas, "Rewarded Video");
    AdView view = TopBar(root, true);
    Creative(root, "Sample Advertisement",
             "A simulated rewarded video from the game's own ad network. Watch it to the end to earn your reward.");
    Engine::Button* close = B::MakeButton(root, "Close", "Close", {415, 870}, {190, 96}, Color(1, 1, 1, 0.22f));
    // Goes through CloseAd instead of destroying the root directly, so that the showing state is
    // cleared and the closing event raised. The lambda captures nothing and so holds no pointer
    // into this view.
    close->onClick.AddListener([] { AdNetwork::CloseAd(); });
    BottomBar(root, view);
    return view;
}

AdView AdNetworkOverlay::BuildInterstitial(GameObject* canvas) {
    GameObject* root = FullScreenRoot(canvas, "Interstitial");
    // False selects the "Closes in" wording and the outer ring position. Without a Close button,
    // this view ends when Tick runs its time out.
    AdView view = TopBar(root, false);
    Creative(root, "Sample Advertisement", "A simulated interstitial from the game's own ad network. It closes by itself.");
    BottomBar(root, view);
    return view;
}

AdView AdNetworkOverlay::BuildBanner(GameObject* canvas, BannerPosition position, float height) {
    const bool top = position == BannerPosition::Top;
    GameObject* root = GameObject::CreateUI("Banner", canvas);
    Engine::RectTransform* rt = root->GetRectTransform();
    // Both anchors lie on the same edge and span the full width, and the pivot sits on that edge
    // too. The strip therefore grows inwards from the edge: for Top it hangs down by its height. A
    // width delta of 0 means as wide as the canvas.
    rt->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    rt->SetPivot({0.5f, top ? 1.0f : 0.0f});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, height});
    B::MakeFill(root, "Background", nullptr, UiTheme::Paper);
    // A rule on the side that faces the game, so the strip reads as something laid over it.
    Engine::Image* rule = B::MakeImage(root, "Rule", nullptr, {0, top ? -height / 2 : height / 2}, {1080, 5},
                                       Color::Rgb(0xd6d9e6));
    rule->raycastTarget = false;
    // The parts are laid out for a strip 150 high and scaled from there: a height of 270 gives
    // 1.8, which turns the tag's 44 into 79.2.
    const float s = height / AdNetwork::SmartBannerHeight;
    AdBadge(root, {-480 * 1.0f, 0}, {76 * s, 44 * s});
    B::MakeImage(root, "Icon", UiTheme::Gem(), {-375, 0}, {104 * s, 104 * s})->raycastTarget = false;
    Label(root, "Title", "Sample banner advertisement", 36 * s, {45, 22 * s}, {640, 52 * s}, UiTheme::Ink,
          TextAnchor::MiddleLeft);
    Label(root, "Subtitle", "Simulated by Kestrune's local ad network", 28 * s, {45, -26 * s}, {640, 42 * s},
          UiTheme::Muted, TextAnchor::MiddleLeft, FontStyle::Regular);
    // Like a real banner: a tap opens the advertiser's page.
    B::MakeButton(root, "Open", "OPEN", {445, 0}, {170, 110 * s}, UiTheme::Blue)->onClick.AddListener([] {
        // Raised first, so listeners have run before the link is opened.
        AdNetwork::OnBannerClicked.Raise();
        LinkOpener::Open(BuildSettings::AdSampleUrl);
    });
    // A banner has no countdown, so the other references stay empty; Root is enough to find it and
    // to destroy it.
    AdView view;
    view.Root = root;
    return view;
}

void AdNetworkOverlay::ShowCountdown(const AdView& view, float remaining, float total) {
    // The last tick usually overshoots, for example to -0.01; without the clamp the ring would get
    // a negative share.
    remaining = std::max(0.0f, remaining);
    // Rounding up shows 5 while 4.2 s remain and reaches 0 only when the time is really over, so
    // "Reward earned!" cannot appear early.
    const int seconds = static_cast<int>(std::ceil(remaining));
    // With 2 of 5 seconds left the bar stands at 0.6 and the ring at 0.4. A total of 0 counts as
    // finished and avoids the division.
    const float done = total > 0 ? 1 - remaining / total : 1;
    // Each part is looked up before use, so a view whose objects are gone or were never built is
    // simply skipped.
    if (auto* t = view.Seconds.Get()) t->text = std::to_string(seconds);
    if (auto* r = view.Ring.Get()) r->SetFillAmount(total > 0 ? remaining / total : 0);
    if (auto* b = view.Bar.Get()) b->SetFillAmount(done);
    if (auto* st = view.Status.Get())
        st->text = view.Rewarded ? (seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned!")
                                 : "Closes in " + std::to_string(seconds) + " s";
}

}  // namespace Kestrune::Platform
