#pragma once
// The painting camera's two switches, as the popups that lock it see them. The camera lives in
// paint/, above core; paint's module answers for this interface, and without it a lock does nothing.

// answered by paint/: CameraLock
class CameraLock {
public:
    virtual ~CameraLock() = default;
    // zoomRunning: pinch and eased zooms work; canDrag: one-finger dragging works.
    virtual void SetCameraSwitches(bool zoomRunning, bool canDrag) = 0;
};
