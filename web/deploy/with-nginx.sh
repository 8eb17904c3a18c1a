#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Serves a release archive as a school would, through Debian's nginx with web/deploy/nginx.conf as
# shipped (only its placeholders changed: ports on 127.0.0.1, the folder, a certificate made here), runs a
# command against it (in the folder it was called from), and stops nginx afterwards whatever happens.
#
#   web/deploy/with-nginx.sh ARCHIVE.tar.gz COMMAND [ARGS...]
#
# The command finds, in its environment:
#   QUORVEL_HTTPS, QUORVEL_HTTP   https://127.0.0.1:PORT/ and http://127.0.0.1:PORT/
#   QUORVEL_CERT                  the certificate the server presents (for 127.0.0.1 and localhost)
#   QUORVEL_DOCROOT               the folder served: the archive's site/, to be replaced by a new version
#   QUORVEL_ACCESS_LOG            one line per response: time, URI, status, bytes sent, content encoding
# Ports: QUORVEL_NGINX_PORTS="HTTP HTTPS", else two free ones.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: web/deploy/with-nginx.sh ARCHIVE.tar.gz COMMAND [ARGS...]" >&2; exit 2; }
archive=$(realpath "$1")
shift

work=$(mktemp -d /tmp/quorvel-nginx.XXXXXX)
stop() {
  if [ -s "$work/nginx.pid" ]; then
    local pid
    pid=$(cat "$work/nginx.pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM
# nginx's workers drop root (to nobody): everything they read must be readable by others.
chmod 755 "$work"

if [ -n "${QUORVEL_NGINX_PORTS:-}" ]; then
  read -r http_port https_port <<<"$QUORVEL_NGINX_PORTS"
else
  read -r http_port https_port < <(node -e '
    const net = require("node:net");
    const free = () => new Promise((resolve) => { const s = net.createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => resolve(p)); }); });
    Promise.all([free(), free()]).then((ports) => console.log(ports.join(" ")));')
fi

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null

mkdir -p "$work/www" "$work/temp"
tar -xzf "$archive" -C "$work/www"
top=$(ls "$work/www")
[ "$(wc -w <<<"$top")" = 1 ] && [ -d "$work/www/$top/site" ] || { echo "with-nginx.sh: $archive has no single folder with site/ in it" >&2; exit 1; }
docroot="$work/www/$top/site"

# The shipped file with each placeholder swapped, each found exactly as often as expected, so that a
# change to the file that this test does not follow fails here instead of testing something else.
conf=$(cat "$here/nginx.conf")
swap() {
  local found
  found=$(grep -cF -- "$1" <<<"$conf" || true)
  [ "$found" = "$3" ] || { echo "with-nginx.sh: nginx.conf has '$1' $found times, not $3" >&2; exit 1; }
  conf=${conf//"$1"/"$2"}
}
swap 'listen 80;' "listen 127.0.0.1:$http_port;" 1
swap 'listen [::]:80;' '' 1
swap 'listen 443 ssl http2;' "listen 127.0.0.1:$https_port ssl http2;" 1
swap 'listen [::]:443 ssl http2;' '' 1
swap 'root /var/www/quorvel-web/site;' "root $docroot;" 1
swap 'ssl_certificate /etc/ssl/certs/quorvel.pem;' "ssl_certificate $work/cert.pem;" 1
swap 'ssl_certificate_key /etc/ssl/private/quorvel.key;' "ssl_certificate_key $work/key.pem;" 1
printf '%s\n' "$conf" > "$work/quorvel.conf"

# Debian's own http { } block (/etc/nginx/nginx.conf) without its sites, logs and pid in /var: the
# shipped file must bring its own compression and types beyond mime.types.
cat > "$work/nginx.conf" <<EOF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 256; }
http {
    sendfile on;
    tcp_nopush on;
    types_hash_max_size 2048;
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    ssl_protocols TLSv1 TLSv1.1 TLSv1.2 TLSv1.3;
    ssl_prefer_server_ciphers on;
    log_format quorvel '\$msec \$request_uri \$status \$bytes_sent \$sent_http_content_encoding';
    access_log $work/access.log quorvel;
    client_body_temp_path $work/temp/body;
    proxy_temp_path $work/temp/proxy;
    fastcgi_temp_path $work/temp/fastcgi;
    uwsgi_temp_path $work/temp/uwsgi;
    scgi_temp_path $work/temp/scgi;
    include $work/quorvel.conf;
}
EOF
nginx -q -t -e "$work/error.log" -p "$work" -c "$work/nginx.conf"
nginx -e "$work/error.log" -p "$work" -c "$work/nginx.conf"
for _ in $(seq 50); do [ -s "$work/nginx.pid" ] && break; sleep 0.1; done

# In the background, so that a signal to this script stops the command and nginx at once rather than
# when the command ends.
QUORVEL_HTTPS="https://127.0.0.1:$https_port/" QUORVEL_HTTP="http://127.0.0.1:$http_port/" \
  QUORVEL_CERT="$work/cert.pem" QUORVEL_DOCROOT="$docroot" QUORVEL_ACCESS_LOG="$work/access.log" "$@" &
command_pid=$!
trap 'kill -TERM "$command_pid" 2>/dev/null; exit 130' INT TERM
wait "$command_pid"
