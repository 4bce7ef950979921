// Keeps freed memory in the fuzz target's process. The filters and the lockstep units allocate
// state blocks and buffers of 64 KiB and more for every input; by default glibc hands such
// blocks back to the system when they are freed (trimming the heap, unmapping large blocks), so
// every input faulted its pages in afresh and page faults took most of a run.
#include <malloc.h>

__attribute__((constructor)) static void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
}
