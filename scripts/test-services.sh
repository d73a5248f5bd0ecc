# Services the tests talk to. Sourced by scripts/test; each service is started
# only when none answers already, and stopped by its process id.

started_pids=()
services_dir=""

# A JACK server with the dummy driver under a name of its own, so that it never
# meets another server on the machine; the device tests find it through
# JACK_DEFAULT_SERVER.
start_jack_server() {
  local name="cadenzio-test-$$"
  # A machine has room for eight server names, and a server killed without its
  # clean-up keeps its name taken: free those our test servers left.
  "$build_dir/tests/cadenzio_free_jack_slots"
  jackd --no-realtime -n "$name" -d dummy -r 48000 -p 256 -P 8 -C 2 >/dev/null 2>&1 &
  started_pids+=("$!")
  local tries
  for tries in $(seq 100); do
    if jack_lsp -s "$name" >/dev/null 2>&1; then
      export JACK_DEFAULT_SERVER="$name"
      return 0
    fi
    sleep 0.1
  done
  echo "The test JACK server $name did not answer within 10 s." >&2
  return 1
}

system_bus_answers() {
  dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1
}

avahi_answers() {
  avahi-daemon --check 2>/dev/null &&
    dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.Avahi 2>/dev/null | grep -q "boolean true"
}

# Waits up to 10 s for a check to pass.
wait_until() {
  local tries
  for tries in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The system D-Bus that avahi-daemon and its clients talk over.
start_system_bus() {
  system_bus_answers && return 0
  mkdir -p /run/dbus
  dbus-daemon --system --nofork --nopidfile >/dev/null 2>&1 &
  started_pids+=("$!")
  wait_until system_bus_answers && return 0
  echo "The test D-Bus system bus did not answer within 10 s." >&2
  return 1
}

# An avahi-daemon that works on the loopback interface only, so that what the
# tests announce never leaves this computer.
start_avahi_daemon() {
  avahi_answers && return 0
  cat >"$services_dir/avahi-daemon.conf" <<'CONF'
[server]
allow-interfaces=lo
use-ipv4=yes
use-ipv6=no
[wide-area]
enable-wide-area=no
[publish]
publish-workstation=no
publish-hinfo=no
CONF
  mkdir -p /run/avahi-daemon
  avahi-daemon --file="$services_dir/avahi-daemon.conf" --no-rlimits >/dev/null 2>&1 &
  started_pids+=("$!")
  wait_until avahi_answers && return 0
  echo "The test avahi-daemon did not answer within 10 s." >&2
  return 1
}

start_test_services() {
  services_dir="$(mktemp -d)"
  start_jack_server
  if [ "$(id -u)" -eq 0 ]; then
    start_system_bus
    start_avahi_daemon
  elif ! avahi_answers; then
    echo "No avahi-daemon answers and starting one needs root: the Bonjour tests are skipped." >&2
  fi
}

stop_test_services() {
  local index pid
  # Last started first: the avahi-daemon before the bus it talks over.
  for ((index = ${#started_pids[@]} - 1; index >= 0; index--)); do
    pid="${started_pids[index]}"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -z "$services_dir" ] || rm -rf "$services_dir"
}
