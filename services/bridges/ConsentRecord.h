#pragma once
// The player's stored agreement to the privacy terms: "IsAgreeGDPR" = 1 in the preference store.
// Only an agreement is stored (a refusal asks again at the next start). Whatever sends an
// identifier off the device (the attribution device id, the advertising id) waits for it.

#include "engine/core/Event.h"

class ConsentRecord {
public:
    [[nodiscard]] static bool HasStoredAgreement();
    // Stores the agreement durably, then raises AgreementStored.
    static void StoreAgreement();

    // Main thread; raised once per stored agreement.
    static inline engine::Event<> AgreementStored;
};
