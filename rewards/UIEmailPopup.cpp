/*
 * Shows one mail reward from a comma-separated payload and moves on to the next when it is
 * received. SetPopupUI splits the payload and passes kind and value to ShowEmailContent, which
 * fills the item panel itself or hands a picture id to SetCardInfo; ShowCard then downloads the
 * thumbnail. Nothing is granted here. The receive buttons and the deferred skip of an empty popup
 * both end in OnReceiveClick, where m_closing lets the queue advance once.
 */
#include "rewards/UIEmailPopup.h"

#include "rewards/JsonText.h"

#include "services/analytics/TrackingManager.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"
#include "data/HttpUrlConfig.h"
#include "data/mail/MailCenter.h"

#include "ui/ViewLookup.h"

#include "core/CardVO.h"
#include "core/ItemType.h"
#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"

#include <vector>

namespace {

// Returns at least one part, so the caller may read parts[0] without a check: an empty text gives
// one empty part. Empty fields are kept, and "3,5,,1" gives four parts with the third one empty.
std::vector<std::string> SplitAtComma(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // With no comma left, comma - start is a huge count, which substr cuts down to the rest of
        // the text.
        parts.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

void SetShown(engine::Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Null for a handle whose component is gone; SetShown and ScaleIn accept that null.
template <typename T>
engine::Object* ObjectOf(const engine::Handle<T>& handle) {
    T* component = handle.Get();
    return component ? component->GetObject() : nullptr;
}

// The first picture id of a theme record, or empty when there is no such theme.
std::string FirstPictureOfTheme(std::string_view themeId) {
    for (const nlohmann::json& theme : GameDataManager::Instance().ThemeConfig) {
        if (JsonText(theme, "id") != themeId) continue;
        const std::string_view ids = JsonText(theme, "cardIDs");
        // Takes the text before the first comma, or all of it when there is none. The id is not
        // looked up in the catalogue here; SetCardInfo does that.
        return std::string(ids.substr(0, ids.find(',')));
    }
    return {};
}

}  // namespace

void UIEmailPopup::Awake() {
    engine::Object& root = *GetObject();
    largeImage = root.FindChild<engine::RawImage>("content/largeImage");
    smallImage = root.FindChild<engine::RawImage>("content/smallImage");
    largeCardLoading = engine::Handle<engine::Object>(root.FindChild("content/largeImage/loading"));
    smallCardLoading = engine::Handle<engine::Object>(root.FindChild("content/smallImage/loading"));
    card = engine::Handle<engine::Object>(root.FindChild("content/card"));
    item = engine::Handle<engine::Object>(root.FindChild("content/item"));
    smallCardDesc = root.FindChild<engine::Text>("content/card/smallCardDesc");
    itemIcon = root.FindChild<engine::UiImage>("content/item/itemIcon");
    itemNum = root.FindChild<engine::Text>("content/item/itemNum");
    itemHintText = engine::Handle<engine::Object>(root.FindChild("content/item/itemHintText"));
    const engine::Handle<UIEmailPopup> self(this);
    // Each presentation carries its own receive button, and the three share one handler. It goes
    // through a handle, so a click arriving after the popup is gone does nothing.
    for (std::string_view button :
         {"content/largeImage/btnLargeReceive", "content/card/btnCardReceive", "content/item/btnItemReceive"})
        ui_view::OnClick(root.FindChild(button), [self] {
            if (UIEmailPopup* live = self.Get()) live->OnReceiveClick();
        });
}

void UIEmailPopup::SetPopupUI(const PopUpTrigger& popupInfoID) {
    engine::Log::Info("UIEmailPopup: \"{}\"", popupInfoID.value_or("null"));
    const std::vector<std::string> parts = SplitAtComma(popupInfoID.value_or(""));
    const int kind = CatalogueInt(parts[0], 0);
    const std::string value = parts.size() > 1 ? parts[1] : std::string();
    // Applies to a payload of exactly three parts: "1,p7,1" is reported as a deep link page,
    // "1,p7,0" and any four-part payload are not.
    if (parts.size() == 3 && parts[2] == "1")
        if (TrackingManager* tracking = TrackingManager::Instance())
            tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", BI_PAGESHOW_SCENE::Deeplink, "");
    // The number of parts decides, not the fourth part's text: "3,5,0,1" turns the hint on,
    // "3,5,0" turns it off.
    SetShown(itemHintText.Get(), parts.size() == 4);
    ShowEmailContent(kind, value);
    // An active image stands for a filled popup. Counted items pass as well, because their branch
    // activates the small image with a transparent colour.
    const bool shown = (ObjectOf(largeImage) && ObjectOf(largeImage)->ActiveSelf()) ||
                       (ObjectOf(smallImage) && ObjectOf(smallImage)->ActiveSelf());
    if (shown) return;
    // Nothing to show leaves no receive button either: the next item follows instead.
    engine::Log::Warning("UIEmailPopup: nothing to show for \"{}\"; the next item follows",
                         popupInfoID.value_or("null"));
    const engine::Handle<UIEmailPopup> self(this);
    // The popup is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while a lambda's captures die with the lambda object, here before the task resumes.
    auto next = [](engine::Handle<UIEmailPopup> popup) -> engine::Task<> {
        // The frame's wait lets this fill finish before the popup closes and the next item is
        // shown.
        co_await engine::NextFrame();
        if (UIEmailPopup* live = popup.Get()) live->OnReceiveClick();
    };
    StartTask(next(self));
}

void UIEmailPopup::ShowEmailContent(int type, const std::string& value) {
    // A number without a case changes no view, which leaves the decision to the check in
    // SetPopupUI.
    switch (static_cast<ItemType>(type)) {
        case ItemType::Tips:
        case ItemType::Bomb:
        case ItemType::Token: {
            SetShown(ObjectOf(largeImage), false);
            if (engine::RawImage* backdrop = smallImage.Get()) {
                backdrop->GetObject()->SetActive(true);
                // Alpha 0 hides the picture while its object stays active, as the check in
                // SetPopupUI needs. SetCardInfo restores full colour for a real picture.
                backdrop->SetColor({1, 1, 1, 0});
                ScaleIn(backdrop->GetObject());
            }
            // An item downloads nothing, so no callback would turn the indicator off later.
            SetShown(smallCardLoading.Get(), false);
            SetShown(item.Get(), true);
            SetShown(card.Get(), false);
            if (engine::Text* number = itemNum.Get()) number->SetText("X" + value);
            const std::string_view path = type == static_cast<int>(ItemType::Token)  ? _iconTokenPath
                                          : type == static_cast<int>(ItemType::Tips) ? _iconTipsPath
                                                                                     : _iconBombPath;
            if (engine::UiImage* icon = itemIcon.Get()) icon->SetSprite(engine::ResolveUiSprite(path));
            return;
        }
        case ItemType::ThemeGroup:
            // A theme is shown by its first picture. An unknown theme or an empty list returns
            // with the views untouched.
            if (const std::string first = FirstPictureOfTheme(value); !first.empty())
                SetCardInfo(first, type);
            return;
        case ItemType::Card:
            SetCardInfo(value, type);
            return;
    }
}

void UIEmailPopup::SetCardInfo(const std::string& id, int type) {
    const CardPtr record = GameDataManager::Instance().GetCardVO(id);
    // Just a known id is stored. On a first fill an unknown one leaves _cardID empty, so no
    // download starts below.
    if (record) _cardID = id;
    // Shape "2" takes the large view; other shapes, and a picture without a record, take the small
    // one.
    const bool isLarge = record && record->shape == "2";
    SetShown(ObjectOf(largeImage), isLarge);
    SetShown(ObjectOf(smallImage), !isLarge);
    // The large view has its own receive button and no description, so the card panel's steps are
    // skipped.
    if (isLarge) {
        ScaleIn(ObjectOf(largeImage));
        if (!_cardID.empty()) StartTask(ShowCard(largeImage, _cardID, true));
        return;
    }
    if (engine::RawImage* picture = smallImage.Get()) picture->SetColor({1, 1, 1, 1});
    SetShown(item.Get(), false);
    SetShown(card.Get(), true);
    ScaleIn(ObjectOf(smallImage));
    if (!_cardID.empty()) StartTask(ShowCard(smallImage, _cardID, false));
    if (engine::Text* desc = smallCardDesc.Get())
        desc->SetText(TextTable::Get().GetStringById(type == static_cast<int>(ItemType::Card) ? kPictureText
                                                                                              : kThemeText));
}

void UIEmailPopup::ScaleIn(engine::Object* view) {
    if (!view) return;
    engine::Transform& transform = view->GetTransform();
    // Width and height start at 0 and depth at 1, so the popup's picture grows flat.
    transform.SetLocalScale({0, 0, 1});
    engine::DoScale(transform, 1.0f, kScaleInSeconds).SetEase(engine::Ease::OutBack);
}

// Handle and id are taken by value because the task outlives the call that starts it.
engine::Task<> UIEmailPopup::ShowCard(engine::Handle<engine::RawImage> img, std::string id, bool isLarge) {
    const std::string url = HttpUrlConfig::GetBaseURI() + "Thumbnails/" + id + "_colthu.png";
    const engine::Handle<engine::Object> indicator = isLarge ? largeCardLoading : smallCardLoading;
    // Captures handles and not this: the download may finish after the popup has closed, and both
    // lookups then come back null.
    TextureAssetHelper::Callback shown = [img, indicator](std::shared_ptr<engine::Texture2D> texture,
                                                          const std::string&) {
        // An error image or a failed download leaves the loading indicator on.
        if (!texture) return;
        if (engine::RawImage* view = img.Get()) view->SetTexture(engine::MakeUiTexture(texture));
        if (engine::Object* loading = indicator.Get()) loading->SetActive(false);
    };
    engine::Task<> download = TextureAssetHelper::GetCdnOnLineTexture(url, id, std::move(shown));
    co_await std::move(download);
}

void UIEmailPopup::OnReceiveClick() {
    // A double press, or a press during the deferred skip's frame, would otherwise close twice and
    // pull two items.
    if (m_closing) return;
    m_closing = true;
    // This popup closes before the next item is asked for, and no member is touched after it.
    CloseCallback();
    MailCenter::Instance().ShowEmailItem(false, false);
}
