# Services the tests talk to. Sourced by scripts/test; each service is started
# only when the build has tests that need it, and stopped by its process id.

started_pids=()

# A JACK server with the dummy driver under a name of its own, so that it never
# meets another server on the machine; the device tests find it through
# JACK_DEFAULT_SERVER.
start_jack_server() {
  local name="cadenzio-test-$$"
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

start_test_services() {
  start_jack_server
}

stop_test_services() {
  local pid
  for pid in "${started_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${started_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
