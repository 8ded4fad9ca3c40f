# On a 256-colour desktop the jukebox says it needs more colours; Enter ends it and nothing of
# the user's settings is created.
. "$(dirname "$0")/../harness.sh"
start_desktop 8

start_jukebox
box=$(wait_window "$jukebox_title")
key "$box" Return
wait_exit
[ ! -e "$(dirname "$conf")" ] || fail "a refused start created settings"
