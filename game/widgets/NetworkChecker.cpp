/*
 * Polls reachability each frame and switches the canvas and the icon's repeating timer to match.
 * Update only notices a difference; CheckConnectivity works out the condition again for itself, so
 * Start and Close can call it directly.
 */
#include "game/widgets/NetworkChecker.h"

#include <charconv>

#include "engine/core/Runtime.h"
#include "game/navigation/SceneLoader.h"
#include "text/Utf8.h"
#include "game/services/Utils.h"

namespace Kestrune {

using namespace Engine;

void NetworkChecker::Awake() { m_Canvas = GetComponent<Canvas>(); }

void NetworkChecker::Start() { CheckConnectivity(); }

void NetworkChecker::Update() {
    const bool reachable = Utils::IsInternetReachable();
    // An empty Needed counts as yes, and a set one is asked only while offline.
    const bool wanted = !reachable && (!Needed || Needed());
    // The second test catches Needed changing its answer while the network stays as it was.
    if (reachable != m_PrevInternetReachable || wanted != m_Shown) CheckConnectivity();
    m_PrevInternetReachable = reachable;
}

void NetworkChecker::OnDestroy() { m_Animation.Cancel(); }

void NetworkChecker::CheckConnectivity() {
    const bool offline = !Utils::IsInternetReachable() && (!Needed || Needed());
    m_Shown = offline;
    if (Canvas* c = m_Canvas.Get()) c->SetEnabled(offline);
    // Cancelled even when still offline, so two timers never step the icon together.
    m_Animation.Cancel();
    if (!offline) return;
    ShowNextFrame();
    m_Animation = Kestrune::Engine::Runtime::Current().GetScheduler().InvokeRepeating(
        FrameInterval, FrameInterval, [this] { ShowNextFrame(); }, InstanceId());
}

void NetworkChecker::ShowNextFrame() {
    if (WifiSteps.empty()) return;
    // The index survives hiding, and the public list may have shrunk since.
    if (m_Index < 0 || static_cast<size_t>(m_Index) >= WifiSteps.size()) m_Index = 0;
    const std::string& step = WifiSteps[m_Index];
    uint32_t code = 0;
    // "25CC" gives 0x25CC. "25CG" would stop early with 0x25C, which the end test rejects.
    auto [end, err] = std::from_chars(step.data(), step.data() + step.size(), code, 16);
    if (Text* t = IconText.Get()) {
        if (err == std::errc() && end == step.data() + step.size())
            t->text = Unicode::Utf8::Encode(code);
        else
            Kestrune::Engine::Runtime::Current().ReportError("network icon frame \"" + step + "\" is not a hexadecimal code point");
    }
    m_Index = (m_Index + 1) % static_cast<int>(WifiSteps.size());
}

void NetworkChecker::TryAgain() { SceneLoader::Load(SceneLoader::Scene::Splash); }

void NetworkChecker::Close() {
    // Runs first so that it can change what Needed answers before the overlay is judged again.
    if (Closed) Closed();
    CheckConnectivity();
}

}  // namespace Kestrune
