#include "engine/base/allocator_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pelko {

void tuneAllocator()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace pelko
