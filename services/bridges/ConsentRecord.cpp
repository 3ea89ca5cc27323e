/*
 * Keeps the consent flag in the preference store and announces a new agreement through
 * AgreementStored.
 */
#include "services/bridges/ConsentRecord.h"

#include "core/ConstantUtils.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PreferenceStore.h"

bool ConsentRecord::HasStoredAgreement() {
    const auto* prefs = engine::FindService<engine::PreferenceStore>();
    // A missing store or key reads as no agreement, and so does a stored value other than 1.
    return prefs && prefs->GetInt(ConstantUtils::IsAgreeGDPR, 0) == 1;
}

void ConsentRecord::StoreAgreement() {
    auto* prefs = engine::FindService<engine::PreferenceStore>();
    if (!prefs) {
        engine::Log::Error("consent: no preference store, the agreement is not kept");
        return;
    }
    prefs->SetInt(ConstantUtils::IsAgreeGDPR, 1);
    // Written now: identifiers leave the device on the strength of it.
    if (engine::Status saved = prefs->Save(); !saved)
        engine::Log::Error("consent: agreement not saved yet: {}", saved.GetError().Message());
    // Raised after SetInt, so that a listener asking HasStoredAgreement finds the new value.
    // Without a store the function has already returned and nobody is told.
    AgreementStored.Raise();
}

namespace {
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { ConsentRecord::AgreementStored.Clear(); });
}  // namespace
