/*
 * Collects shared numbers and sizes as static members, so code reads them through the class name
 * without an object. The constexpr members can be used in constant expressions such as array sizes
 * or template arguments. The inline const floats cannot, though they are equally fixed and have
 * one definition across all including sources.
 */
#pragma once
// Named tuning values of the bitmap painting engine and its tools.

#include "engine/core/Math.h"

#include <cstdint>

class ColorSpaceConstant {
public:
    // Equality compares both members in order, so {536, 1158} and {1158, 536} differ.
    struct IntPair {
        int x = 0;
        int y = 0;
        constexpr bool operator==(const IntPair&) const = default;
    };

    static constexpr float miniumGreyScale = 0.02f;
    static constexpr float middleGreyScale = 0.5f;
    static constexpr float borderGreyScaleThreshold = 0.8f;
    static constexpr float fillAlphaThreshold = 0.99f;
    static constexpr float availableAlphaThreshold = 0.9f;
    static constexpr float miniumLabelFontSize = 0.5f;
    static constexpr float maxiumLabelFontSize = 4.0f;
    static constexpr float miniumRegionDiameter = 5.0f;
    static constexpr float cardMaskMaxScale = 6.0f;
    static constexpr float cardMaskMinScale = 0.9f;
    static constexpr float cardMaskScaleSensibility = 0.3f;
    static constexpr float showLabelFontThreshold = 3.5f;
    static constexpr float cameraMinSize = 2.0f;
    static constexpr float cameraMaxSize = 9.0f;
    static constexpr float cameraDragThreshold = 0.05f;
    static constexpr float miniumAlpha = 0.4f;
    static constexpr float fillAlpha = 1.0f;
    static constexpr float baseDuration = 0.5f;
    static constexpr float fillMinDuration = 0.2f;
    static constexpr float fillMaxDuration = 0.5f;
    // An area in square units, so compare it with width times height and not with a side length;
    // float holds this whole number exactly.
    static constexpr float baseDiagonal = 2359296.0f;  // 1536 squared
    static constexpr std::int32_t fillCheckRadius = 16;
    // Differs from ThumbnailSize below only in the case of its first letter, yet the values are
    // 545 and 512, so check the spelling when using either.
    static constexpr std::int32_t thumbnailSize = 545;
    static constexpr std::int32_t FREE_TIP_COUNT = 1;
    static constexpr std::int32_t ThumbnailSize = 512;
    // The four ratios do not grow in step with the number in their names, so one cannot be derived
    // by scaling another.
    static constexpr std::int32_t CAMERA_ZOOM_MAX_RATIO_512 = 2;
    static constexpr std::int32_t CAMERA_ZOOM_MAX_RATIO_1024 = 6;
    static constexpr std::int32_t CAMERA_ZOOM_MAX_RATIO_1536 = 8;
    static constexpr std::int32_t CAMERA_ZOOM_MAX_RATIO_2436 = 12;

    // Fixed at start; kept as plain statics because readers treat them as values, not settings.
    static inline const engine::Color32 baseColor{183, 203, 243, 255};
    static inline const float cameraMagic = 0.9f;
    static inline const float TotalAnimateTime = 5.0f;
    static inline const float pointerDelta = 100.0f;
    static inline const IntPair LowEndThumbnailSize{512, 512};
    static inline const IntPair MiddleEndThumbnailSize{768, 768};
    static inline const IntPair HighEndThumbnailSize{1024, 1024};
    static inline const IntPair DefaultPortraitThumbnailSize{536, 1158};
};
