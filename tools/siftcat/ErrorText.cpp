/*
 * Turns a filter's nonzero result into words: a code equal to the last callback error skips the
 * filter's own names and gets the system's text, as do unlisted codes.
 */
#include "ErrorText.h"

#include "FilteredStream.h"

#include "FilterLibrary.h"

namespace siftcat {

std::string FilterResultText(int32_t code, int32_t lastCallbackError) {
    if (code != lastCallbackError) {
        switch (code) {
        case FILTER_NO_MEMORY:
            return "out of memory";
        case FILTER_NO_STREAM:
            return "stream not open";
        case FILTER_INTERNAL_FAILURE:
            return "internal error";
        default:
            break;
        }
    }
    return pluginloader::SystemErrorText(code);
}

} // namespace siftcat
