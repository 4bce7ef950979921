// The Tagsift plug-in under test, loaded once from the file the build names, the way a host
// loads it: natively the shared object, on Windows the DLL beside the test program.
#pragma once

#include "PluginLibrary.h"

#ifndef TAGSIFT_PLUGIN_PATH
#error "TAGSIFT_PLUGIN_PATH must name the plug-in file"
#endif

inline const filterhost::PluginLibrary& Tagsift() {
    static const filterhost::PluginLibrary plugin(TAGSIFT_PLUGIN_PATH);
    return plugin;
}
