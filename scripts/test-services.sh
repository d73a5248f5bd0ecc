# Services the tests talk to. Sourced by scripts/test; each service is started
# only when the build has tests that need it, and stopped by its process id.

started_pids=()

start_test_services() {
  :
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
