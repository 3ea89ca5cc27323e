/*
 * Opens a picture on its painting page and runs the overlay that hides the page until the canvas
 * is ready. ShowPaint picks the page from the record and passes the whole record on as page data;
 * ShowPaintById first turns an id into a record. The overlay waits in LateUpdate until
 * SetCardMaskController has armed it and that canvas reports ready, then hides itself and runs the
 * stored callback. Loading drives the spinner's alpha from its own elapsed time.
 */
#include "paint/page/LoadingChecker.h"

#include "core/CardVO.h"
#include "core/CatalogueSource.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/page/VectorPainting.h"
#include "paint/ui/UIPaint.h"
#include "ui/UIPage.h"

#include <cmath>

std::string VantrelManager::PaintPageFor(const CardVO& picture) {
    return picture.isColoring == "1" ? "UIPaintingPanel" : "UIPaint";
}

void VantrelManager::ShowPaint(const CardVO& picture) {
    const std::string page = PaintPageFor(picture);
    // The vector page is the vector engine's, which sits above this folder.
    std::unique_ptr<UIPage> instance;
    // An instance is made just when no page of that name is found; otherwise the pointer stays
    // null.
    if (!UIPage::TryGetUIPage(page))
        instance = page == "UIPaint" ? std::make_unique<UIPaint>() : VectorPainting::Get().MakePaintingPage();
    UIPage::ShowPage(page, std::move(instance), nullptr, UIPage::PageData(PaintRequest{picture}), false);
}

void VantrelManager::ShowPaintById(std::string_view id) {
    if (CardPtr known = CatalogueSource::Get().GetCardVO(std::string(id))) {
        ShowPaint(*known);
        return;
    }
    CardVO bare;
    bare.id = std::string(id);
    ShowPaint(bare);
}

// Both children are optional: a missing one leaves its pointer null, which the two Active methods
// check.
void LoadingChecker::Awake() {
    engine::Object* object = GetObject();
    if (engine::Transform* tips = object->GetTransform().Find("NetTips"))
        m_netTips = tips->GetObject().GetComponent<engine::Text>();
    if (engine::Transform* back = object->GetTransform().Find("BackButton")) {
        m_backButton = back->GetObject().GetComponent<engine::Button>();
        if (m_backButton) m_backButton->onClick.AddListener([this] { OnBackButtonClick(); }, this);
    }
}

void LoadingChecker::SetCardMaskController(CardMaskController* canvas) {
    m_loadingFinish = true;
    m_cmc = engine::Handle<CardMaskController>(canvas);
}

// An empty action is ignored, so the callback set before stays in force.
void LoadingChecker::SetAfterDataReady(AfterDataReady action) {
    if (action) m_afterDataReady = std::move(action);
}

void LoadingChecker::ActiveBackButton(bool active) {
    if (m_backButton) m_backButton->GetObject()->SetActive(active);
}

void LoadingChecker::ActiveNetTips(bool active) {
    if (m_netTips) m_netTips->GetObject()->SetActive(active);
}

void LoadingChecker::ReSetActiveState() { GetObject()->SetActive(true); }

void LoadingChecker::OnBackButtonClick() { OnBackButtonClickEvent.Raise(); }

void LoadingChecker::LateUpdate() {
    if (!m_loadingFinish) return;
    CardMaskController* canvas = m_cmc.Get();
    if (!canvas || !canvas->IsReady()) return;
    // Hiding and disarming come before the callback, so a callback that arms the overlay again is
    // not undone here.
    GetObject()->SetActive(false);
    m_loadingFinish = false;
    if (m_afterDataReady) m_afterDataReady();
}

float Loading::AlphaAt(float seconds) {
    const float phase = std::fmod(seconds, 2.0f * kHalfPeriod);
    // At 2.25 s the phase is past 1.5, so t is 2 - 1.5 = 0.5 and the alpha 1 - 0.7 * 0.5 = 0.65.
    const float t = phase < kHalfPeriod ? phase / kHalfPeriod : 2.0f - phase / kHalfPeriod;
    return 1.0f + (kLowAlpha - 1.0f) * t;
}

void Loading::Awake() { m_img = GetObject()->GetComponent<engine::Graphic>(); }

void Loading::Update() {
    if (!m_img) return;
    m_elapsed += engine::Time::DeltaTime();
    m_img->SetAlpha(AlphaAt(m_elapsed));
}
