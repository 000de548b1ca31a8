#!/usr/bin/env bash
# Runs the firmware server tests against real HTTPS servers on 127.0.0.1. A test
# certificate authority is made here; the tests trust it inside a private mount
# namespace, where a copy of the system's certificate bundle with it added is mounted
# over the real one, so nothing outside the test changes and validation stays on.
# The Windows build (a TEST-BINARY.exe) runs under Wine instead, and trusts the authority
# through the CA bundle it reads beside itself.
# Usage: run-https-tests.sh TEST-BINARY [gtest arguments]
set -euo pipefail
binary=$(readlink -f "$1"); shift
here=$(dirname "$(readlink -f "$0")")

if [[ $binary == *.exe ]]; then
    command -v python3 >/dev/null || { echo "needs python3: skipped"; exit 77; }
elif [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null || ! command -v python3 >/dev/null; then
    echo "needs root, unshare and python3: skipped"
    exit 77
fi

work=$(mktemp -d)
pids=()
# Each server is waited for, so none still writes into the folder being removed.
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
cd "$work"

quiet() { "$@" >/dev/null 2>&1; }

# The authority, and server certificates: good, for another host, expired, and one self-signed.
quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Veltro Test CA"
server_cert() { # name subject-alt-name
    quiet openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$1"
    printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$2" > "$1.ext"
}
server_cert good "IP:127.0.0.1,DNS:localhost"
quiet openssl x509 -req -in good.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out good.pem -days 2 -extfile good.ext
server_cert otherhost "DNS:firmware.other.example"
quiet openssl x509 -req -in otherhost.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out otherhost.pem -days 2 -extfile otherhost.ext
server_cert expired "IP:127.0.0.1"
cat > ca.cnf <<CNF
[ ca ]
default_ca = test
[ test ]
database = index.txt
new_certs_dir = .
serial = ca.srl
default_md = sha256
policy = any
copy_extensions = none
[ any ]
commonName = supplied
CNF
touch index.txt
quiet openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in expired.csr -out expired.pem \
    -startdate 20200101000000Z -enddate 20200201000000Z -extfile expired.ext
quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout selfsigned.key -out selfsigned.pem -days 2 \
    -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1"

# What the servers serve: the test fills it through VELTRO_HTTPS_ROOT.
mkdir -p root/good
start_server() { # name [extra arguments]
    local name=$1; shift
    python3 "$here/serve.py" --root root --port-file "$name.port" "$@" &
    pids+=($!)
}
start_server good --cert good.pem --key good.key
start_server otherhost --cert otherhost.pem --key otherhost.key
start_server expired --cert expired.pem --key expired.key
start_server selfsigned --cert selfsigned.pem --key selfsigned.key
start_server stall --stall
for name in good otherhost expired selfsigned stall; do
    for _ in $(seq 300); do [ -s "$name.port" ] && break; sleep 0.1; done
    [ -s "$name.port" ] || { echo "server $name did not start"; exit 1; }
done

cat /etc/ssl/certs/ca-certificates.crt ca.pem > bundle.crt
export VELTRO_HTTPS_ROOT="$work/root"
for name in good otherhost expired selfsigned stall; do
    export "VELTRO_HTTPS_$(echo $name | tr a-z A-Z)=https://127.0.0.1:$(cat $name.port)/"
done

if [[ $binary == *.exe ]]; then
    # The Windows build trusts the bundle beside the program: the test runs from a folder where
    # that bundle holds the test's authority, with the libcurl it opens (VELTRO_CURL_DLL).
    mkdir -p windows
    cp "$binary" "${VELTRO_CURL_DLL:?the libcurl.dll the Windows build opens}" windows/
    cp bundle.crt windows/curl-ca-bundle.crt
    "${VELTRO_WINE:-wine}" "windows/$(basename "$binary")" "$@"
    exit
fi

unshare -m sh -c 'mount --bind "$0" /etc/ssl/certs/ca-certificates.crt && exec "$@"' "$work/bundle.crt" "$binary" "$@"

# Again with the temporary folder on a tmpfs that has 16 KiB free, for the one test that needs it.
mkdir -p "$work/small-tmp"
unshare -m sh -c 'mount --bind "$0" /etc/ssl/certs/ca-certificates.crt && mount -t tmpfs -o size=64k tmpfs "$1" \
    && head -c 49152 /dev/zero > "$1/filler" && shift && exec "$@"' "$work/bundle.crt" "$work/small-tmp" \
    env TMPDIR="$work/small-tmp" VELTRO_SMALL_TMPDIR=1 "$binary" --gtest_filter='*FreeTemporarySpace*'
