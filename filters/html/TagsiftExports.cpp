#include "FilteredStream.h"

extern "C" {
const char* FILTER_CALL GetFilterExtensions(void) {
    return "HTM\0HTML\0";
}
int32_t FILTER_CALL CreateFilteredStream(FilteredStream*) {
    return 0;
}
int32_t FILTER_CALL ReadFilteredStream(FilteredStream*, void*, int32_t, int32_t* w) {
    *w = 0;
    return 0;
}
int32_t FILTER_CALL CloseFilteredStream(FilteredStream*) {
    return 0;
}
}
