#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL 15 cluster: made by initdb in a temporary
# folder, listening only on a socket in that folder, run as an unprivileged user (nobody when
# started as root, as CI is), and removed afterwards. The command finds it through
# HEXFALL_TEST_PG_HOST (the socket folder) and HEXFALL_TEST_PG_PORT; its superuser is
# "hexfall", trusted on the socket.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
if [ ! -x "$bin/initdb" ]; then
  echo "with-postgres: PostgreSQL 15 is not installed (tools/setup.sh installs it)" >&2
  exit 1
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/hexfall-pg.XXXXXX")
chmod 755 "$dir"
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as_owner=(runuser -u nobody --)
fi
port=5432
stop() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT
"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U hexfall --auth=trust -E UTF8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
"${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/server.log" \
  -o "-k $dir -p $port -c listen_addresses=''" start >/dev/null ||
  { cat "$dir/server.log" >&2; exit 1; }
export HEXFALL_TEST_PG_HOST="$dir" HEXFALL_TEST_PG_PORT="$port" PATH="$bin:$PATH"
"$@"
