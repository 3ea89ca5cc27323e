#pragma once
// Small records shared by the configuration queries, the cache files and the notification table.

#include <string>
#include <vector>

// One global configuration entry, looked up by id.
struct GlobalConfigVo {
    std::string id;
    std::string var;
    bool operator==(const GlobalConfigVo&) const = default;
};

struct GlobalConfigSave {
    std::vector<GlobalConfigVo> globalConfigs;
    bool operator==(const GlobalConfigSave&) const = default;
};

struct RecommendSave {
    std::vector<std::string> recommendConfig;
    bool operator==(const RecommendSave&) const = default;
};

// The version of one server data kind.
struct ResVersionVo {
    std::string id;
    std::string dataName;
    std::string version;
    std::string nextVersion;
    bool operator==(const ResVersionVo&) const = default;
};

struct ResVersionSave {
    std::vector<ResVersionVo> resVersionConfig;
    bool operator==(const ResVersionSave&) const = default;
};

// One row of the built-in local-notification table.
struct PushInfoVo {
    std::string index;
    std::string title;
    std::string subtitle;
    std::string content;
    std::string type;
    bool operator==(const PushInfoVo&) const = default;
};

// A key with a count.
struct ItemVO {
    std::string key;
    int values = 0;
    bool operator==(const ItemVO&) const = default;
};
