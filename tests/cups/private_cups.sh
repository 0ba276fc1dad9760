#!/usr/bin/env bash
# A private CUPS daemon for the print tests: its own configuration, spool, logs and socket
# under DIR, so the machine's own printer set-up is never read or changed. It has two queues,
# "vpdf" and "vpdf2", that write every job as a PDF (cups-pdf) into the PDF folder of the
# printing user's home.
#
#   private_cups.sh start DIR   starts cupsd, waits until it answers, adds the queue, and
#                               prints "PID <pid>" and "SOCKET <path>"; exits non-zero with the
#                               reason on stderr when any step fails.
set -u

fail() { echo "private CUPS: $*" >&2; exit 1; }

[ "${1:-}" = start ] || fail "usage: $0 start DIR"
DIR=${2:?DIR}
mkdir -p "$DIR"/{spool,cache,state,tmp,logs,ppd} || fail "cannot make folders under $DIR"
DIR=$(cd "$DIR" && pwd)
SOCKET="$DIR/cups.sock"

for tool in cupsd lpadmin lpstat; do
    command -v "$tool" >/dev/null 2>&1 || [ -x "/usr/sbin/$tool" ] || fail "$tool is not installed (Debian package cups)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "the cups-pdf backend is missing (Debian package printer-driver-cups-pdf)"
PPD=lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd
PATH="$PATH:/usr/sbin"

cat >"$DIR/cupsd.conf" <<CONF
Listen $SOCKET
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF

cat >"$DIR/cups-files.conf" <<CONF
ServerRoot $DIR
RequestRoot $DIR/spool
CacheDir $DIR/cache
StateDir $DIR/state
TempDir $DIR/tmp
AccessLog $DIR/logs/access_log
ErrorLog $DIR/logs/error_log
PageLog $DIR/logs/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup lpadmin
CONF
# cupsd's filters run as lp: they must reach the spool and the PPDs, through every parent
# folder too (temporary folders are made private).
chmod -R a+rwX "$DIR" 2>/dev/null
parent=$(dirname "$DIR")
while [ "$parent" != / ]; do
    chmod a+x "$parent" 2>/dev/null || true
    parent=$(dirname "$parent")
done

cupsd -c "$DIR/cupsd.conf" -s "$DIR/cups-files.conf" -f >"$DIR/logs/cupsd.out" 2>&1 &
PID=$!
export CUPS_SERVER="$SOCKET"
for _ in $(seq 1 100); do
    lpstat -r >/dev/null 2>&1 && break
    kill -0 "$PID" 2>/dev/null || fail "cupsd exited at start: $(tail -5 "$DIR/logs/cupsd.out" "$DIR/logs/error_log" 2>/dev/null | tr '\n' ' ')"
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || { kill "$PID"; fail "cupsd did not answer on $SOCKET within 10 s"; }
for queue in vpdf vpdf2; do
    if ! out=$(lpadmin -p "$queue" -E -v cups-pdf:/ -m "$PPD" 2>&1); then
        kill "$PID"
        fail "adding the PDF queue $queue failed: $out"
    fi
done
echo "PID $PID"
echo "SOCKET $SOCKET"
