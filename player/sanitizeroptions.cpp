// Built into the player programs in the sanitized build only.
//
// GLib allocates its first table of quarks while the library is loaded, and drops it (without
// freeing it, so that lookups need no lock) when a process registers more than 2048 quarks,
// which a player that has loaded its plug-ins may or may not do. The leak checker reports that
// table, and only a full stack tells it apart from a real leak: with the fast unwinder the stack
// stops in GLib's g_malloc. The player therefore records the full stack of each allocation, and
// the suppression file forgives what a library allocated while it was being loaded.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
