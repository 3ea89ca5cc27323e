#include "core/StartSources.h"

#include "core/ServiceLookup.h"

#include "engine/core/Log.h"

StartData& StartData::Get() { return ServiceOrStandIn<StartData, LocalStartData>(); }
AccountLogin& AccountLogin::Get() { return ServiceOrStandIn<AccountLogin, LocalAccountLogin>(); }
StartBridges& StartBridges::Get() { return ServiceOrStandIn<StartBridges, NoStartBridges>(); }

void LocalStartData::GetAllStaticData(bool isRefresh) {
    (void)isRefresh;
    engine::Log::Info("no game server: the start takes the local data");
}

void LocalAccountLogin::Init(const std::string& socialId) {
    (void)socialId;
    // 0 means success; it is raised during Init, so subscribe to LoginCallback first.
    m_loginCallback.Raise(0);
}
