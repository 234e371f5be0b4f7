#include "app/Heap.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace app {

void keepFreedHeap()
{
#if defined(__GLIBC__) && defined(M_TRIM_THRESHOLD) && defined(M_TOP_PAD)
    // Batches (reports, profiles, .PTD files) build and drop texts of tens to hundreds of kilobytes for
    // every row. By default the C library hands the freed top of the heap back to the system each time,
    // so the next row pays for fresh, zeroed pages again; keeping up to 64 MB of it freed avoids that.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

} // namespace app
