#!/usr/bin/env python3
"""A small HTTPS server for the firmware server tests, on 127.0.0.1 only.

Serves files below --root. /redirect-http/P answers with a redirect to plain http,
/redirect-https/P with a redirect to https on the same server. Below /cut/ the
catalogue is served whole and every other file is cut short of its announced length.
Below /chunked-cut/ the same, but chunked and cut before the last chunk; below
/chunked-cut-all/ the catalogue too. Below /trickle/ the catalogue comes at 150 bytes a
second. Below /oversized/ every file is a 3 MiB chunked body; below /oversized-fw/ all but
the catalogue. Below /MODE/ for the modes of FRAMING the catalogue is served whole and
every other file is sent with that fault of framing; below /MODE-all/ the catalogue too.
With --stall it accepts
connections and never answers, to test time-outs. Writes its port to --port-file.
"""
import argparse
import gzip
import http.server
import os
import socket
import ssl
import threading
import time


def framed_badly(handler, mode, body):
    """Sends body as the mode says, each a way a body can be mistaken for the whole file."""
    w = handler.wfile
    if mode == "unframed":  # no length, cut after 1000 bytes, no TLS close_notify
        w.write(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body[:1000])
    elif mode == "http10":  # the whole body, but its end is only the connection's end
        w.write(b"HTTP/1.0 200 OK\r\n\r\n" + body)
    elif mode == "partial":  # the first half, as a range nobody asked for
        half = body[:len(body) // 2]
        w.write(b"HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-%d/%d\r\nContent-Length: %d\r\n"
                b"Connection: close\r\n\r\n" % (len(half) - 1, len(body), len(half)) + half)
    elif mode == "gzip":  # compressed, though no encoding was asked for
        packed = gzip.compress(body)
        w.write(b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                % len(packed) + packed)
    elif mode == "two-lengths":  # two lengths that disagree, the body fitting the second
        half = body[:len(body) // 2]
        w.write(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
                % (len(body), len(half)) + half)
    elif mode == "chunked":  # well framed: chunks and the last chunk
        w.write(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n")
        for i in range(0, len(body), 700):
            piece = body[i:i + 700]
            w.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
        w.write(b"0\r\n\r\n")
    w.flush()
    handler.close_connection = True


FRAMING = ("unframed", "http10", "partial", "gzip", "two-lengths", "chunked")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--stall", action="store_true")
    args = parser.parse_args()

    if args.stall:
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(16)
        with open(args.port_file, "w") as f:
            f.write(str(listener.getsockname()[1]))
        held = []
        deadline = time.time() + 600
        while time.time() < deadline:
            conn, _ = listener.accept()
            held.append(conn)  # never answered
        return

    root = os.path.abspath(args.root)

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=root, **kw)

        def log_message(self, *a):
            pass

        def raw_head(self, header):
            self.wfile.write(("HTTP/1.1 200 OK\r\n%s\r\nConnection: close\r\n\r\n" % header).encode())

        def served_whole_catalogue(self, rest, whole_catalogue):
            """Serves the good catalogue for paths whose mode spares it."""
            if whole_catalogue and rest == "firmware.xml":
                self.path = "/good/firmware.xml"
                super().do_GET()
                return True
            return False

        def do_GET(self):
            port = self.server.server_address[1]
            for prefix, scheme in (("/redirect-http/", "http"), ("/redirect-https/", "https")):
                if self.path.startswith(prefix):
                    self.send_response(302)
                    self.send_header("Location", "%s://127.0.0.1:%d/good/%s" % (scheme, port, self.path[len(prefix):]))
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
            for prefix, whole_catalogue in (("/chunked-cut/", True), ("/chunked-cut-all/", False)):
                if self.path.startswith(prefix):
                    if self.served_whole_catalogue(self.path[len(prefix):], whole_catalogue):
                        return
                    self.raw_head("Transfer-Encoding: chunked")
                    self.wfile.write(b"3e8\r\n" + b"<" * 1000 + b"\r\n")  # and never the last chunk
                    self.wfile.flush()
                    self.close_connection = True
                    return
            if self.path.startswith("/trickle/"):
                body = open(os.path.join(root, "good", "firmware.xml"), "rb").read() + b" " * 3000
                self.raw_head("Content-Length: %d" % len(body))
                for i in range(0, len(body), 15):
                    self.wfile.write(body[i:i + 15])
                    self.wfile.flush()
                    time.sleep(0.1)
                self.close_connection = True
                return
            for prefix, whole_catalogue in (("/oversized/", False), ("/oversized-fw/", True)):
                if self.path.startswith(prefix):
                    if self.served_whole_catalogue(self.path[len(prefix):], whole_catalogue):
                        return
                    self.raw_head("Transfer-Encoding: chunked")
                    chunk = b" " * 65536
                    for _ in range(48):
                        self.wfile.write(b"10000\r\n" + chunk + b"\r\n")
                    self.wfile.write(b"0\r\n\r\n")
                    self.close_connection = True
                    return
            for mode in FRAMING:
                for prefix, whole_catalogue in (("/%s/" % mode, True), ("/%s-all/" % mode, False)):
                    if self.path.startswith(prefix):
                        rest = self.path[len(prefix):]
                        if self.served_whole_catalogue(rest, whole_catalogue):
                            return
                        path = os.path.join(root, "good", rest)
                        framed_badly(self, mode, open(path, "rb").read() if os.path.isfile(path) else b"")
                        return
            if self.path.startswith("/cut/"):
                if self.served_whole_catalogue(self.path[len("/cut/"):], True):
                    return
                self.send_response(200)
                self.send_header("Content-Length", "4096")
                self.end_headers()
                self.wfile.write(b"\x55" * 1000)
                self.wfile.flush()
                self.close_connection = True
                return
            super().do_GET()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.port_file, "w") as f:
        f.write(str(server.server_address[1]))
    timer = threading.Timer(900, server.shutdown)  # never outlives a test run
    timer.daemon = True
    timer.start()
    server.serve_forever()


if __name__ == "__main__":
    main()
