#include "imaging/textures/TextureAssetHelper.h"

#include "imaging/textures/BackgroundWork.h"

#include "core/ExceptionReports.h"

#include "engine/core/Component.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/device/Reachability.h"
#include "engine/io/Io.h"

#include <filesystem>

namespace {

// The host of the task running now: the downloaded file's load is started beside it, as its own
// task, so the caller's hook can stop that load.
engine::Component* CurrentHost() {
    engine::detail::TaskState* running = engine::detail::RunningTask();
    return running ? running->host.Get() : nullptr;
}

void RemoveIfPresent(const std::string& path) {
    if (engine::io::IsFile(path)) static_cast<void>(engine::io::DeleteFile(path));
}

// Ends when the request has answered or was released by a newer one.
engine::WaitAwaiter UntilSettled(const engine::HttpHandle* request) {
    return engine::WaitUntil([request] { return !request->IsValid() || request->IsDone(); });
}

}  // namespace

std::shared_ptr<engine::Texture2D> TextureAssetHelper::ValidateTexture(
    std::shared_ptr<engine::Texture2D>& tex) {
    if (!tex || (tex->Width() != 8 && tex->Height() != 8)) return tex;
    constexpr std::string_view message = "red qustion mark occur!!!";
    engine::Log::Error("{}", message);
    ExceptionReports::Get().ReportException(message, LogSeverity::LogError, CustomLogType::Download);
    tex.reset();
    return nullptr;
}

engine::Task<> TextureAssetHelper::LoadTextureFromLocalAsync(std::string localPath, std::string id,
                                                             Callback callBack) {
    auto decoding = imaging::DecodeFileInBackground(localPath);
    engine::Result<engine::Image> decoded = co_await std::move(decoding);
    if (!decoded) {
        engine::Log::Error("load texture from :{} failed. error message:{}", localPath,
                           decoded.GetError().Message());
        if (callBack) callBack(nullptr, id);
        co_return;
    }
    auto texture = engine::Texture2D::FromImage(std::move(*decoded));
    ValidateTexture(texture);
    if (callBack) callBack(std::move(texture), id);
}

engine::Task<> TextureAssetHelper::LoadDownloaded(std::string localPath, std::string id, Callback callBack,
                                                  TaskHook newTask) {
    auto load = LoadTextureFromLocalAsync(std::move(localPath), std::move(id), std::move(callBack));
    engine::Component* host = CurrentHost();
    if (!host) {
        co_await std::move(load);
        co_return;
    }
    const engine::TaskHandle task = host->StartTask(std::move(load));
    if (newTask) newTask(task);
    co_await task;
}

engine::Task<> TextureAssetHelper::GetCdnTexture(std::string url, std::string localPath, std::string id,
                                                 Callback callBack, TaskHook newTask) {
    auto answerNothing = [&callBack, &id] {
        if (callBack) callBack(nullptr, id);
    };
    if (localPath.empty()) {
        engine::Log::Error("no local path for {}", url);
        answerNothing();
        co_return;
    }

    const bool present = engine::io::IsFile(localPath);
    if (present) {
        // A registered path whose file exists: that download has landed and is being read.
        if (auto registered = _requestDic.find(localPath); registered != _requestDic.end()) {
            std::shared_ptr<engine::HttpHandle> request = registered->second;
            if (!request) {
                answerNothing();
                engine::Log::Error("request is null");
                co_return;
            }
            if (request->IsValid() && !request->IsDone()) {
                auto settled = UntilSettled(request.get());
                co_await settled;
            }
        }
        auto load = LoadDownloaded(localPath, id, callBack, newTask);
        co_await std::move(load);
        co_return;
    }

    if (engine::CurrentReachability() == engine::Reachability::None) {
        answerNothing();
        co_return;
    }
    engine::HttpClient* client = engine::FindService<engine::HttpClient>();
    if (!client) {
        engine::Log::Error("no HTTP client for {}", url);
        answerNothing();
        co_return;
    }

    const std::string partPath = PartPathOf(localPath);
    const std::filesystem::path folder = std::filesystem::path(localPath).parent_path();
    if (!folder.empty()) static_cast<void>(engine::io::CreateFolders(folder));
    engine::HttpRequest request;
    request.url = url;
    request.download = engine::DownloadHandler::File;
    request.filePath = partPath;
    auto handle = std::make_shared<engine::HttpHandle>(client->Send(std::move(request)));
    if (auto older = _requestDic.find(localPath); older != _requestDic.end() && older->second)
        older->second->Release();
    _requestDic[localPath] = handle;
    // However this task ends (answered, failed, replaced or stopped), its request goes with it.
    const Registration registration{localPath, handle};

    auto settled = UntilSettled(handle.get());
    co_await settled;
    // Replaced by a newer request for the same file: that one answers.
    if (!handle->IsValid() || !registration.IsCurrent()) co_return;

    const engine::HttpResponse& response = handle->Response();
    std::string failure;
    if (!response.IsSuccess()) {
        failure = response.error;
    } else if (auto moved = engine::io::MoveFile(partPath, localPath); !moved) {
        failure = moved.GetError().Message();
    }
    if (!failure.empty()) {
        engine::Log::Error("{}---- URL: {}", failure, url);
        RemoveIfPresent(partPath);
        answerNothing();
        co_return;
    }

    auto load = LoadDownloaded(localPath, id, callBack, newTask);
    co_await std::move(load);
}

bool TextureAssetHelper::Registration::IsCurrent() const {
    auto entry = _requestDic.find(path);
    return entry != _requestDic.end() && entry->second == request;
}

TextureAssetHelper::Registration::~Registration() {
    if (IsCurrent()) {
        _requestDic.erase(path);
        // Stopped after the body landed but before it was moved into place.
        RemoveIfPresent(PartPathOf(path));
    }
    request->Release();
}

engine::Task<> TextureAssetHelper::GetCdnOnLineTexture(std::string url, std::string id, Callback callBack) {
    engine::HttpClient* client = engine::FindService<engine::HttpClient>();
    std::string failure;
    engine::io::Bytes body;
    if (!client) {
        failure = "no HTTP client";
    } else {
        engine::HttpRequest request;
        request.url = url;
        auto fetching = client->Fetch(std::move(request));
        engine::HttpResponse response = co_await std::move(fetching);
        if (response.IsSuccess())
            body = std::move(response.body);
        else
            failure = response.error;
    }
    std::shared_ptr<engine::Texture2D> texture;
    if (failure.empty()) {
        auto decoding = imaging::DecodeBytesInBackground(std::move(body));
        engine::Result<engine::Image> decoded = co_await std::move(decoding);
        if (decoded)
            texture = engine::Texture2D::FromImage(std::move(*decoded));
        else
            failure = "cannot decode image: " + decoded.GetError().Message();
    }
    if (!failure.empty()) engine::Log::Error("load texture from :{} failed. error message:{}", url, failure);
    ValidateTexture(texture);
    if (callBack) callBack(std::move(texture), id);
}
