#pragma once
// A full disk for this process: while it lives, a write that would take any file past the given
// size fails (EFBIG) at that byte, as a write on a full disk fails with ENOSPC.

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace test_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_original);
        rlimit limited = m_original;
        limited.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_original);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    [[nodiscard]] bool IsSet() const { return m_set; }

private:
    rlimit m_original{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_set = false;
};

}  // namespace test_support
