#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/persistence/DateTime.h"

namespace Kestrune {
class Popup;

// The popup that sets the device's progress beside the cloud's, marks the newer one and reports
// which the player keeps. Needs a Popup on its object.
class CloudConflictHandler : public Engine::Component {
public:
    enum class CloudConflictResolution { Local = 0, Cloud = 1 };
    using Callback = std::function<void(CloudConflictResolution)>;

    Engine::Ref<Engine::Text> LocalTimestamp;
    Engine::Ref<Engine::Text> CloudTimestamp;
    Engine::Ref<Engine::GameObject> Buttons;
    Engine::Ref<Engine::GameObject> Loading;

    // Marks the conflict as open, fills both lines and opens the popup.
    void Show(const DataPersistence::DateTime& local, const DataPersistence::DateTime& cloud, Callback callback);
    void OnClickLocal();
    void OnClickCloud();
    // The loading indicator instead of the buttons while the chosen side is applied.
    void SetLoading(bool loading);

    // "ConflictFoundAndUnResolved" in the preference store: the integer 1 while set.
    static bool ConflictFoundAndUnResolved();
    static void SetConflictFoundAndUnResolved(bool value);
    static constexpr const char* ConflictKey = "ConflictFoundAndUnResolved";

    // The two lines for these times: {local line, cloud line}.
    static std::pair<std::string, std::string> Lines(const DataPersistence::DateTime& local,
                                                     const DataPersistence::DateTime& cloud);
    // "Mar 05, 2024, 07:30 PM" on the device's clock, or "None" for the minimum time.
    static std::string TimeText(const DataPersistence::DateTime& time);

protected:
    void Awake() override;

private:
    void Choose(CloudConflictResolution resolution);

    Engine::Ref<Popup> m_Popup;
    Callback m_Callback;
};

}  // namespace Kestrune
