#pragma once

#include <initializer_list>
#include <string>

// GStreamer keeps the list of the installed plug-ins and what each offers (its registry) in a
// file, and makes that file on the first run of a GStreamer program in a user's account by
// loading every installed plug-in once: about a tenth of a second, which the jukebox's start-up
// check, and so its first window, would wait for on its first start. The player keeps a registry
// of its own in the jukebox's cache folder, begun as a copy of the one made when the program was
// built (the seed); GStreamer checks it against the installed plug-ins as it does its own, and
// examines again only the plug-ins that were added, changed or removed since.

// The seed's file name beside the player in the build tree, and its place relative to the
// player's folder where the program is installed.
inline constexpr const char* kRegistrySeedName = "tavoro-gstreamer-registry.bin";

// Where the player looks for the seed, given the folder its program is in: first where the
// program is installed, then beside the program (the build tree).
std::string InstalledRegistrySeed(const std::string& programFolder);
std::string BuildTreeRegistrySeed(const std::string& programFolder);

// Makes GStreamer use the player's own registry, to be called before GStreamer is initialised:
// "gstreamer-registry-<machine>.bin" in cacheFolder (the jukebox's own cache folder, made when
// missing and used only while it is a private folder of this user's), copied from the first seed
// of seeds that exists when the registry is not there yet. A registry named by the environment
// (GST_REGISTRY_1_0, GST_REGISTRY) is left to GStreamer, and so is everything when the folder
// may not be used. Returns the registry's path, or empty when GStreamer keeps its own.
std::string UseOwnPluginRegistry(const std::string& cacheFolder,
                                 const std::initializer_list<std::string>& seeds);
