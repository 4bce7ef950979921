/*
 * Turns plain bytes into a converted text by wrapping them in a host document with the schedule's
 * delivery sizes and running the plug-in over it.
 */
#include "DocsiftPlugin.h"

namespace docsifttest {

filterhost::PluginLibrary& Docsift() {
    // Constructed at the first call and then shared, so a program that never converts does not
    // create it.
    static filterhost::PluginLibrary plugin(DOCSIFT_PLUGIN_PATH);
    return plugin;
}

void PrintTo(const HostSchedule& schedule, std::ostream* out) {
    *out << "buffers";
    for (const int32_t size : schedule.bufferSizes) {
        *out << ' ' << size;
    }
    *out << ", deliveries";
    if (schedule.deliveries.empty()) {
        *out << " full";
    }
    for (const int32_t size : schedule.deliveries) {
        *out << ' ' << size;
    }
}

filterhost::Conversion ConvertBytes(const std::string& bytes, const HostSchedule& schedule) {
    filterhost::HostDocument document(bytes);
    document.deliveries = schedule.deliveries;
    return filterhost::Convert(Docsift(), document, schedule.bufferSizes);
}

} // namespace docsifttest
