#pragma once

// Memory for the large buffers of a read (the file's bytes, the cell blocks), asked of the
// kernel in 2 MiB huge pages where it offers them: a 13 MB workbook then costs a handful of
// page faults instead of thousands, which is most of the time of a fast read.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace cota::sheets {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};

inline void *allocateLarge(std::size_t bytes)
{
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    void *p = nullptr;
    if (bytes >= kHuge) {
        p = std::aligned_alloc(kHuge, (bytes + kHuge - 1) / kHuge * kHuge);
        if (p)
            madvise(p, bytes, MADV_HUGEPAGE); // advice only: fine if refused
    } else {
        p = std::malloc(bytes ? bytes : 1);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace cota::sheets
