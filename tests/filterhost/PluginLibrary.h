// The test host loads a plug-in as every host here does, through the shared loader; the name is
// the one the suites know it by.
#pragma once

#include "FilterLibrary.h"

namespace filterhost {

// Throws pluginloader::LoadError (a std::runtime_error) when the file or an export is missing.
using PluginLibrary = pluginloader::FilterLibrary;

} // namespace filterhost
