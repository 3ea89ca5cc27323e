#pragma once
// The three ways a manager class becomes a process-wide single instance.
//
// Singleton<T>: a component that is mostly used detached (Instance() makes a plain object whose
// hooks never run); a component the host or a scene creates takes over at its Awake.
// MonoSingleton<T>: a component found in the loaded scenes; reads as unset once destroyed.
// OfflineSingleton<T>: a plain object created once, safe from any thread.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Every singleton made so far is cleared by the process reset, so a test starts from a fresh game.
class SingletonResets {
protected:
    // Offline singletons may be made on any thread; the reset registry takes its own lock.
    static void Register(void (*reset)()) {
        engine::RegisterProcessReset(engine::ResetStage::Objects, reset);
    }
};

template <typename T>
class Singleton : public engine::Component, private SingletonResets {
public:
    // Main thread only. Never null: without a registered component, a detached T is made once.
    static T& Instance() {
        if (T* live = instance.Get()) return *live;
        EnsureResetRegistered();
        if (!s_detached) s_detached = new T();
        instance = engine::Handle<T>(s_detached);
        return *s_detached;
    }

protected:
    // Subclasses that define their own Awake call this first, so the component the host or a scene
    // creates is the one Instance() returns.
    void Awake() override {
        EnsureResetRegistered();
        instance = engine::Handle<T>(static_cast<T*>(this));
    }

private:
    static void EnsureResetRegistered() {
        if (s_resetRegistered) return;
        s_resetRegistered = true;
        Register([] {
            instance.Reset();
            delete s_detached;
            s_detached = nullptr;
        });
    }

    // A handle, not a pointer: a destroyed component must not be handed out again.
    static inline engine::Handle<T> instance;
    // Deleted by the process reset only, never by the exit handlers: a detached component made
    // during a run would otherwise be destroyed after the engine's handle table it is listed in.
    static inline T* s_detached = nullptr;
    static inline bool s_resetRegistered = false;
};

template <typename T>
class MonoSingleton : public engine::Component, private SingletonResets {
public:
    // Main thread only. Null when no active T is left in the loaded scenes.
    static T* Instance() {
        if (T* live = _instance.Get()) return live;
        EnsureResetRegistered();
        engine::World* world = engine::World::CurrentOrNull();
        _instance = engine::Handle<T>(world ? world->FindObjectOfType<T>() : nullptr);
        return _instance.Get();
    }

protected:
    void Awake() override {
        EnsureResetRegistered();
        _instance = engine::Handle<T>(static_cast<T*>(this));
    }

private:
    static void EnsureResetRegistered() {
        if (s_resetRegistered) return;
        s_resetRegistered = true;
        Register([] { _instance.Reset(); });
    }

    static inline engine::Handle<T> _instance;
    static inline bool s_resetRegistered = false;
};

template <typename T>
class OfflineSingleton : private SingletonResets {
public:
    // Safe from any thread: created once under the lock, read without it afterwards.
    static T& singleton() {
        if (T* ready = s_singleton.load(std::memory_order_acquire)) return *ready;
        std::lock_guard lock(s_objectLock);
        if (T* ready = s_singleton.load(std::memory_order_relaxed)) return *ready;
        if (!s_resetRegistered) {
            s_resetRegistered = true;
            Register([] {
                std::lock_guard resetLock(s_objectLock);
                s_singleton.store(nullptr);
                s_owned.reset();
            });
        }
        s_owned = std::make_unique<T>();
        s_singleton.store(s_owned.get(), std::memory_order_release);
        return *s_owned;
    }

private:
    static inline std::mutex s_objectLock;
    static inline std::atomic<T*> s_singleton{nullptr};
    static inline std::unique_ptr<T> s_owned;
    static inline bool s_resetRegistered = false;
};
