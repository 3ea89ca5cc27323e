#pragma once
// The like badge under a finished picture: how many players like it, and a button to like it,
// against the game server's like command (action 0 asks, 1 likes). A picture this player already
// likes keeps the badge hidden; a fresh like shows the mark, reports the LIKE rows and hides the
// badge four seconds later with its scale-out.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <string>
#include <vector>

struct CardVO;

namespace VX {
struct HttpResponseMessage;
}

class UILikeInfo final : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "UI/Prefabs/GiveLike";
    static constexpr double kHideSeconds = 4.0;

    engine::Handle<engine::Text> likeNumText;
    engine::Handle<engine::Button> btnLike;
    engine::Handle<engine::Object> effect;
    engine::Handle<engine::Object> likeObj;
    std::string picID;
    bool isPress = false;

    // A badge from its template under parent, at scale 1 and that anchored position, asking for the
    // likes of the picture; null when the template cannot be built.
    static UILikeInfo* Make(engine::Object& parent, engine::Vector2 position, const std::string& id);

    void SetLikeInfo(const std::string& id);
    void OnLikeClick();
    void ScaleOutAnimComplete();

    // The picture types of a picture's LIKE rows, in report order.
    [[nodiscard]] static std::vector<int> LikeRowTypes(const CardVO& card);

protected:
    void Awake() override;

private:
    void SendLike(int action);
    void OnLikeReply(const VX::HttpResponseMessage& reply);
    void ReportEnterLevel(const CardVO& card);
    void PlayLikeAnimation();
};
