#pragma once
// How long the last vector picture took to load, in whole milliseconds, split into download,
// parse and board building, with its block count. The loaders fill it; normal play never reads
// it. Its on-screen overlay is not drawn: nothing would call it.

#include <cstdint>

class DebugSvgInfo {
public:
    static inline int debug_blockCount = 0;
    static inline std::int64_t debug_downloadTime = 0;  // 0 when nothing was downloaded
    static inline std::int64_t debug_loadTime = 0;
    static inline std::int64_t debug_makeTime = 0;
    static inline std::int64_t debug_submakeTime_1 = 0;
    static inline std::int64_t debug_submakeTime_1_sub_fillmesh = 0;
    static inline std::int64_t debug_submakeTime_1_sub_other = 0;
    static inline std::int64_t debug_submakeTime_2 = 0;

    // The preference "EGG_PREF_SVG_INFO" equal to 1, read at the first call.
    [[nodiscard]] static bool debug_isOpenGUI();

    // Called at the start of every vector picture, before its download.
    static void reset();
    // The whole load: download, parse and board building (the stages are parts of the last).
    [[nodiscard]] static std::int64_t Total() { return debug_downloadTime + debug_loadTime + debug_makeTime; }
};
