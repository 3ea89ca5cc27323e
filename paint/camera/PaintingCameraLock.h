#pragma once
// The camera lock of core's CommonUtil, answered by the painting camera's own switches.

#include "core/CameraLock.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"

class PaintingCameraLock final : public CameraLock {
public:
    void SetCameraSwitches(bool zoomRunning, bool canDrag) override {
        CameraZoomComponent::isRunning = zoomRunning;
        CameraDrag::CanDrag = canDrag;
    }
};
