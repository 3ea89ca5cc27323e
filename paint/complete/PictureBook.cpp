/*
 * Keeps a picture's bookkeeping by asking the canvas for its record and counts at the moment of
 * each call, so no copy here can go stale. FillKept belongs to each kept fill, while the
 * completion calls hand the record on to the completion functions. The book holds a reference to
 * the canvas, which must outlive it.
 */
#include "paint/complete/PictureBook.h"

#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/PlayerPrefHelper.h"
#include "data/HttpClientManager.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/gfx/Gfx.h"
#include "paint/complete/CompletionRecords.h"
#include "paint/fill/PaintedPictureRecords.h"

namespace {

// The event is static, so its subscribers outlive any one book; the process reset drops them at
// its Objects stage.
const bool kEventsReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { PictureBook::OnCompletionSaved.Clear(); });

}  // namespace

float PictureBook::FillKept() {
    const CardVO picture = m_canvas.PaintedRecord();
    const float shown = ShownProgress(m_canvas.PaintedProgress());
    PlayerPrefHelper::GetInstance().SetCardProgress(picture.id, shown);
    // Progress is stored on every fill, the lists are touched once per book. The flag is set
    // before the service lookup, so later fills return here whether or not one was found.
    if (m_listed) return shown;
    m_listed = true;
    if (PaintedPictureRecords* records = engine::FindService<PaintedPictureRecords>()) {
        records->AddPictureData(ConstantUtils::PaintedPictureID, picture.id);
        if (!records->PaintedNewContains(picture.id))
            records->AddPictureData(ConstantUtils::PaintedNewPictureID, picture.id);
    }
    return shown;
}

void PictureBook::KeepCompleted() {
    const CardVO picture = m_canvas.PaintedRecord();
    // A missing account or a failed save raises nothing, so a subscriber may take the id as
    // already saved.
    if (completion::KeepCompletedPicture(picture)) OnCompletionSaved.Raise(picture.id);
}

void PictureBook::ReportCompleted() const {
    completion::ReportCompletion(m_canvas.PaintedRecord(), m_canvas.RegionCount(), m_canvas.PaintedCount());
}

void PictureBook::ReportFirstFinish() const {
    VX::HttpClientManager* client = VX::HttpClientManager::Instance();
    if (!client) return;
    client->FirstFinishPic(m_canvas.PaintedRecord().id, [](const VX::HttpResponseMessage& reply) {
        engine::Log::Info("{}", reply.code == 0 ? "FirstFinishPic sucessful" : "FirstFinishPic fail");
    });
}

void PictureBook::ReportEnterLevel(BI_ENTER_LEVEL action) const {
    completion::ReportEnterLevel(m_canvas.PaintedRecord(), action, m_canvas.RegionCount(),
                                 m_canvas.PaintedCount());
}

bool PictureBook::WriteThumbnail(std::string_view pictureId, const engine::Texture2D& texture) {
    // Encoding comes first, so a failure returns before the file is touched and an earlier
    // thumbnail stays as it was.
    auto png = texture.EncodeToPNG();
    if (!png) {
        engine::Log::Error("thumbnail of {} does not encode: {}", pictureId, png.GetError().Message());
        return false;
    }
    FileHelper::SaveBytesDataToLocal(FileHelper::ColorThumbnailPathForCard(std::string(pictureId)), *png);
    return true;
}
