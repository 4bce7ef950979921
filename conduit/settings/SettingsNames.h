// Where each HotSync user's settings file lies and what its sections and keys are called, for
// everything that reads or writes the file.
#pragma once

// The user's conduit folder, inside the user's HotSync folder; also the folder name registered
// with Conduit Manager.
inline constexpr const char* kConduitFolderName = "Slatefeed";
// The settings file, inside the conduit folder.
inline constexpr const char* kSettingsFileName = "Slatefeed.ini";

// The three settings.
inline constexpr const char* kSetupSection = "Setup";
inline constexpr const char* kDirectoryKey = "Directory";
inline constexpr const char* kMediaTypeKey = "MediaType";
inline constexpr const char* kConduitEnabledKey = "Conduit_Enabled";
inline constexpr const char* kDefaultCardDirectory = "/Palm/Launcher";

// The install queue: keys "DB1", "DB2", ..., each a desktop file's path.
inline constexpr const char* kQueueSection = "InstallToSlot";
