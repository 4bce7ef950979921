// Stands in for the settings dialog until its form unit is part of the build, so that start-up
// and shut-down already create and free an object in its place.
#pragma once

class TfConduit_Setup {};

inline TfConduit_Setup* fConduit_Setup = nullptr;
