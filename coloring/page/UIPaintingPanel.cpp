#include "coloring/page/UIPaintingPanel.h"

#include "coloring/control/Coloring.h"
#include "coloring/page/VectorBoard.h"

#include "paint/ui/UIPaint.h"

#include "core/PlayerPrefHelper.h"
#include "core/SystemManagerContex.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr std::string_view kBoardObject = "VectorBoard";
// The palette cells' pitch, in the view's units.
constexpr float kCellWidth = 161.0f;
constexpr float kStripPadding = 32.0f;
constexpr int kVisibleCells = 6;

engine::Object* FindChild(const engine::Object& root, std::string_view path) {
    engine::Transform* child = root.GetTransform().Find(path);
    return child ? &child->GetObject() : nullptr;
}

// A colour's number is dark on a light colour and white on a dark one.
bool IsLight(const engine::svg::Rgba& colour) {
    return 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b > 0.6f;
}

}  // namespace

UIPaintingPanel::UIPaintingPanel() : UIPage("UIPaintingPanel") {}

UIPaintingPanel::~UIPaintingPanel() = default;

VectorBoard* UIPaintingPanel::Board() {
    engine::World* world = engine::World::CurrentOrNull();
    engine::Object* object = world ? world->FindObject(kBoardObject) : nullptr;
    return object ? object->GetComponent<VectorBoard>() : nullptr;
}

void UIPaintingPanel::Awake(engine::Object& view) {
    UIPage::Awake(view);
    auto bind = [&view, this](std::string_view path, std::function<void()> click) {
        engine::Object* child = FindChild(view, path);
        engine::Button* button = child ? child->GetComponent<engine::Button>() : nullptr;
        if (button)
            button->onClick.AddListener(std::move(click), this);
        else
            engine::Log::Error("UIPaintingPanel: no button {}", path);
    };
    bind("TopBar/Back", [this] { BackToMainMenu(); });
    bind("Loading/Back", [this] { BackToMainMenu(); });
    bind("Loading/Retry", [] {
        if (VectorBoard* board = Board()) board->Retry();
    });
    m_strip = engine::Handle<engine::Object>(FindChild(view, "Strip/Content"));
    m_cellTemplate = engine::Handle<engine::Object>(FindChild(view, "Strip/Content/Cell"));
    m_loading = engine::Handle<engine::Object>(FindChild(view, "Loading"));
}

void UIPaintingPanel::Refresh() {
    UIPage::Refresh();
    m_picture = UIPaint::PictureOf(data());
    EndBoard();
    if (!m_picture) {
        engine::Log::Error("UIPaintingPanel shown without a picture record");
        ShowLoadFailure("This picture cannot be painted.", false);
        return;
    }
    PlayerPrefHelper::GetInstance().SetCardCompletedState(m_picture->id, 0);
    RebuildStrip();
    UpdateProgressText();
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    engine::Object& object = world->CreateObject(std::string(kBoardObject));
    object.AddComponent<VectorBoard>().Open(*m_picture, *this);
}

void UIPaintingPanel::EndBoard() {
    if (engine::World* world = engine::World::CurrentOrNull()) {
        if (engine::Object* object = world->FindObject(kBoardObject)) world->Destroy(*object);
    }
    (void)ApplicationState::SystemManagerContex::Instance().RemoveSystemManager<Vantrel::Control::Coloring>();
    if (engine::Camera* camera = VectorBoard::BoardCamera()) {
        camera->SetOrthographicSize(VectorBoard::kStartCameraSize);
        camera->GetObject()->GetTransform().SetPosition({0, 0, -10});
    }
}

BackKeyTarget::Outcome UIPaintingPanel::OnBackKey() {
    BackToMainMenu();
    return Outcome::Stays;
}

void UIPaintingPanel::BackToMainMenu() {
    EndBoard();
    Hide();
    PlayerPrefHelper::GetInstance().SavePlayTimes();
    const std::vector<UIPage*>& nodes = UIPage::currentPageNodes();
    if (nodes.size() >= 2) UIPage::ShowPage(nodes[nodes.size() - 2]->Name(), nullptr, nullptr, {}, false);
}

void UIPaintingPanel::ShowLoading(bool shown) {
    engine::Object* overlay = m_loading.Get();
    if (!overlay) return;
    overlay->SetActive(shown);
    if (!shown) return;
    if (engine::Object* text = FindChild(*overlay, "Message"))
        if (auto* label = text->GetComponent<engine::Text>()) label->SetText("Loading the picture...");
    for (const char* button : {"Retry", "Back"})
        if (engine::Object* child = FindChild(*overlay, button)) child->SetActive(false);
}

void UIPaintingPanel::ShowLoadFailure(const std::string& message, bool canRetry) {
    engine::Object* overlay = m_loading.Get();
    if (!overlay) return;
    overlay->SetActive(true);
    if (engine::Object* text = FindChild(*overlay, "Message"))
        if (auto* label = text->GetComponent<engine::Text>()) label->SetText(message);
    if (engine::Object* retry = FindChild(*overlay, "Retry")) retry->SetActive(canRetry);
    if (engine::Object* back = FindChild(*overlay, "Back")) back->SetActive(true);
}

void UIPaintingPanel::UpdateProgressText() {
    engine::Object* view = viewObject.Get();
    engine::Object* child = view ? FindChild(*view, "TopBar/Progress") : nullptr;
    auto* text = child ? child->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    VectorBoard* board = Board();
    Vantrel::Control::Coloring* coloring = board ? board->ColoringControl() : nullptr;
    const float percent =
        coloring && coloring->IsLoaded() ? coloring->getColoringProgressData().getPercent() : 0;
    text->SetText(fmt::format("{}%", static_cast<int>(percent * 100)));
}

// The strip shows the open colours in group order, a window of them around the selected one, so
// the selected cell is always in view.
void UIPaintingPanel::RebuildStrip() {
    engine::Object* strip = m_strip.Get();
    engine::Object* cell = m_cellTemplate.Get();
    engine::World* world = engine::World::CurrentOrNull();
    if (!strip || !cell || !world) return;
    const std::vector<engine::Transform*> children = strip->GetTransform().Children();
    for (engine::Transform* child : children)
        if (&child->GetObject() != cell) world->Destroy(child->GetObject());
    VectorBoard* board = Board();
    Vantrel::Control::Coloring* coloring = board ? board->ColoringControl() : nullptr;
    if (!coloring || !coloring->IsLoaded()) return;
    std::vector<const Vantrel::Data::MaterialInfo*> open;
    int selected = 0;
    for (const Vantrel::Data::MaterialInfo& entry : coloring->MeterialList()) {
        if (entry.isCompleted) continue;
        if (entry.isSelected) selected = static_cast<int>(open.size());
        open.push_back(&entry);
    }
    const int first = std::clamp(selected - kVisibleCells / 2, 0,
                                 std::max(0, static_cast<int>(open.size()) - kVisibleCells));
    const int last = std::min(static_cast<int>(open.size()), first + kVisibleCells);
    for (int index = first; index < last; ++index) {
        const Vantrel::Data::MaterialInfo& entry = *open[static_cast<std::size_t>(index)];
        engine::Object& made = world->Instantiate(*cell, strip);
        made.SetName(fmt::format("Cell{}", entry.groupID + 1));
        made.SetActive(true);
        if (auto* rect = made.GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({kStripPadding + static_cast<float>(index - first) * kCellWidth, 0});
        if (engine::Object* colour = FindChild(made, "Color"))
            if (auto* image = colour->GetComponent<engine::UiImage>())
                image->SetColor({entry.color.r, entry.color.g, entry.color.b, 1});
        if (engine::Object* number = FindChild(made, "Number")) {
            if (auto* text = number->GetComponent<engine::Text>()) {
                text->SetText(std::to_string(entry.groupID + 1));
                text->SetColor(IsLight(entry.color) ? engine::Color{0.48f, 0.45f, 0.56f, 1}
                                                    : engine::Color::White());
            }
        }
        if (engine::Object* tag = FindChild(made, "Selected")) tag->SetActive(entry.isSelected);
        const int group = entry.groupID;
        if (auto* button = made.GetComponent<engine::Button>())
            button->onClick.AddListener([this, group] { OnCellClick(group); }, this);
    }
}

void UIPaintingPanel::OnCellClick(int groupID) {
    VectorBoard* board = Board();
    Vantrel::Control::Coloring* coloring = board ? board->ColoringControl() : nullptr;
    if (coloring && board->IsReady()) coloring->colorBarControl().select(groupID);
}
