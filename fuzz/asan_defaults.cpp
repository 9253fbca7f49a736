// AddressSanitizer's defaults for the fuzz targets. Recording the call stack of every allocation
// and free fills ASan's stack depot as a campaign explores new paths, and storing into a full
// depot came to take half of each run: a long campaign of the frame parser fell from 4,000 to
// under 800 runs a second. Without those stacks every fault is still found; to see where the
// memory of a use-after-free was allocated and freed, run the crashing input again with
// ASAN_OPTIONS=malloc_context_size=30. Options given in ASAN_OPTIONS still come on top.
extern "C" const char *__asan_default_options()
{
    return "malloc_context_size=0";
}
