// How the process hands memory back. A command on a large document works with
// several buffers of the document's size; each goes straight back to the
// system when freed, so a long session holds no more than its largest command.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace travik {

inline void returnLargeBuffersAtOnce() {
#if defined(__GLIBC__)
    // A fixed threshold: glibc otherwise raises it to the size of each large
    // block freed (up to 32 MB), and later blocks of a few megabytes then stay
    // in the heap, where a scattering of small ones keeps them from shrinking.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace travik
