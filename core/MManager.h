#pragma once
// The manager host: creates the process-wide managers on its own object, in one fixed order, and
// keeps them for the app's life. Later managers subscribe to events of earlier ones while they are
// created, so the order is the table's and never the modules'.
//
// Each manager belongs to a folder above core; that folder's module registers how to add it
// (RegisterStep). A step nobody registered adds a placeholder component named after the manager,
// so the host's object always shows the nine in order.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <array>
#include <functional>
#include <string_view>

class MManager final : public engine::Component {
public:
    using AddManager = std::function<engine::Component&(MManager& host)>;

    // The creation order.
    static constexpr std::array<std::string_view, 9> kSteps = {"ThemeRecommendManager",
                                                               "ActivityCenter",
                                                               "ObjectAssetDataManager",
                                                               "Restriction",
                                                               "KeepAccountUtils",
                                                               "OfflineAccountManager",
                                                               "Login",
                                                               "TrackingManager",
                                                               "PerformanceManager"};

    // A module's start hook says how its manager is added; names outside kSteps are refused.
    static bool RegisterStep(std::string_view manager, AddManager add);
    // Null before the host's creation step ran.
    [[nodiscard]] static MManager* Instance();

    // The T on the host's object, added when there is none.
    template <typename T>
    T& InitManager() {
        if (T* existing = GetObject()->GetComponent<T>()) return *existing;
        return GetObject()->AddComponent<T>();
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A manager whose folder is not built yet: it only holds the manager's name.
class PlaceholderManager final : public engine::Component {
public:
    explicit PlaceholderManager(std::string_view manager) : m_manager(manager) {}
    [[nodiscard]] std::string_view Manager() const { return m_manager; }

private:
    std::string_view m_manager;
};
