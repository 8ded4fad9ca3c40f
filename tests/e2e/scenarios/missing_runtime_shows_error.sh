# GStreamer finds no plug-ins at all, so the playback runtime counts as missing: the error dialog
# is the only window, Esc ends the program, and no settings are written.
. "$(dirname "$0")/../harness.sh"
start_desktop
mkdir -p "$work/no-plugins"
export GST_PLUGIN_SYSTEM_PATH_1_0=$work/no-plugins GST_PLUGIN_PATH_1_0=$work/no-plugins
export GST_PLUGIN_PATH=$work/no-plugins GST_REGISTRY_1_0=$work/registry.bin

start_jukebox
refused_with_error_dialog "without playback runtime"
