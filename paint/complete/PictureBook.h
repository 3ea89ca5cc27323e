#pragma once
// The bookkeeping of a picture while it is painted and when it is finished, shared by the bitmap
// canvas and the vector board: each answers PaintedPicture, and the book does the rest the same
// way for both (the card's progress, the painted and completed lists, the report rows, the card's
// coloured thumbnail on disk).

#include "core/CardVO.h"
#include "engine/core/Event.h"
#include "services/analytics/TrackingManager.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

// What the book asks of the canvas that paints the picture.
class PaintedPicture {
public:
    virtual ~PaintedPicture() = default;
    // The record as the canvas knows it; its id is the id the canvas loaded.
    [[nodiscard]] virtual CardVO PaintedRecord() const = 0;
    [[nodiscard]] virtual int RegionCount() const = 0;
    // Fills the report rows count for this picture.
    [[nodiscard]] virtual int PaintedCount() const = 0;
    // The filled share of the picture, 0..1.
    [[nodiscard]] virtual float PaintedProgress() const = 0;
};

class PictureBook {
public:
    // A painted picture's progress reads at least this, so its card never reads as unstarted.
    static constexpr float kMinPaintedProgress = 0.01f;

    // Raised with the picture id once its completion lists are on disk.
    static inline engine::Event<std::string> OnCompletionSaved;

    explicit PictureBook(const PaintedPicture& canvas) : m_canvas(canvas) {}
    PictureBook(const PictureBook&) = delete;
    PictureBook& operator=(const PictureBook&) = delete;

    [[nodiscard]] static float ShownProgress(float progress) {
        return std::max(progress, kMinPaintedProgress);
    }

    // A fill that is kept: the card's progress, and the picture in the painted lists (My Work) from
    // its first fill on. Returns the progress the card now shows.
    float FillKept();
    // The completion lists, kept on disk at once; OnCompletionSaved once they are.
    void KeepCompleted();
    // The first completion's report rows.
    void ReportCompleted() const;
    // The finish told to the game server as the completion page opens; its reply is only logged.
    void ReportFirstFinish() const;
    // The level rows of entering, finishing or leaving the picture.
    void ReportEnterLevel(BI_ENTER_LEVEL action) const;
    // The card's coloured thumbnail on disk; false (logged) when it does not encode.
    static bool WriteThumbnail(std::string_view pictureId, const engine::Texture2D& texture);

private:
    const PaintedPicture& m_canvas;
    bool m_listed = false;
};
