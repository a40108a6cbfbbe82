#!/usr/bin/env bash
# Starts a private PostgreSQL cluster for the score server's tests (safe to run again) and
# prints the address to export as QV_PG_URL. Needs root and Debian's postgresql package.
# Settings: QV_PG_DIR (default /tmp/quorvane-pg), QV_PG_PORT (5433), QV_PG_USER (qv),
# QV_PG_DB (quorvane_test), QV_PG_PASSWORD (default: generated once, kept in QV_PG_DIR).
# Everything but the address goes to stderr.
set -euo pipefail

DIR=${QV_PG_DIR:-/tmp/quorvane-pg}
PORT=${QV_PG_PORT:-5433}
ROLE=${QV_PG_USER:-qv}
DB=${QV_PG_DB:-quorvane_test}
DATA="$DIR/data"

log() { echo "start-postgres: $*" >&2; }

if [ "$(id -u)" -ne 0 ]; then log "run as root"; exit 1; fi
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$BIN" ] || [ ! -x "$BIN/pg_ctl" ]; then
  log "PostgreSQL is not installed (scripts/setup.sh installs it)"; exit 1
fi
case "$ROLE$DB" in *[!a-z0-9_]*) log "QV_PG_USER and QV_PG_DB must be lower-case names"; exit 1;; esac

as_pg() { runuser -u postgres -- "$@"; }

mkdir -p "$DIR"
chmod 711 "$DIR"
PWFILE="$DIR/password"
if [ -n "${QV_PG_PASSWORD:-}" ]; then
  PASSWORD=$QV_PG_PASSWORD
else
  if [ ! -s "$PWFILE" ]; then
    (umask 077; od -An -N16 -tx1 /dev/urandom | tr -d ' \n' > "$PWFILE")
  fi
  PASSWORD=$(cat "$PWFILE")
fi

if [ ! -f "$DATA/PG_VERSION" ]; then
  log "creating a cluster in $DATA"
  rm -rf "$DATA"
  install -d -o postgres -g postgres -m 700 "$DATA"
  as_pg "$BIN/initdb" -D "$DATA" -U postgres -E UTF8 --no-locale \
    --auth-local=peer --auth-host=scram-sha-256 >&2
fi

if ! as_pg "$BIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1; then
  log "starting on 127.0.0.1:$PORT"
  as_pg "$BIN/pg_ctl" -D "$DATA" -l "$DATA/server.log" -w -t 60 \
    -o "-p $PORT -k $DATA -c listen_addresses=127.0.0.1 -c max_connections=400" start >&2
fi

# The password travels in the environment, not on a command line.
export QV_PG_SECRET=$PASSWORD
as_pg "$BIN/psql" -X -q -h "$DATA" -p "$PORT" -d postgres -v ON_ERROR_STOP=1 >&2 <<SQL
\getenv secret QV_PG_SECRET
SELECT 'CREATE ROLE $ROLE LOGIN' WHERE NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '$ROLE')\gexec
ALTER ROLE $ROLE WITH LOGIN PASSWORD :'secret';
SELECT 'CREATE DATABASE $DB OWNER $ROLE' WHERE NOT EXISTS (SELECT FROM pg_database WHERE datname = '$DB')\gexec
SQL
unset QV_PG_SECRET

urlencode() {
  local s=$1 out="" c i
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    case "$c" in [a-zA-Z0-9._~-]) out+=$c ;; *) out+=$(printf '%%%02X' "'$c") ;; esac
  done
  printf '%s' "$out"
}

echo "postgresql://$ROLE:$(urlencode "$PASSWORD")@127.0.0.1:$PORT/$DB"
