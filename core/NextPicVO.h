#pragma once
// One row of the next-picture suggestion chains, and the wrapper of its cache file.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

struct NextPicVO {
    std::string id;          // "<categoryId>_<position>", positions counted from 1
    std::string categoryId;  // "-1" is the general chain
    std::string sort;
    std::string cardId;
    bool operator==(const NextPicVO&) const = default;
};

void to_json(nlohmann::json& json, const NextPicVO& row);
void from_json(const nlohmann::json& json, NextPicVO& row);
