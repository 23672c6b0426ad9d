#!/usr/bin/env python3
"""Offline save of a large body against curl -o, from the same loopback server in the same run.

    python3 bench/offline_download.py [--mb 256] [--runs 5]

A server on 127.0.0.1 (a thread of this script) sends the body with Content-Length, then chunked
(64 KiB chunks). Each program is run --runs times per framing, alternately; the table shows the
median throughput and the median peak memory (maximum resident set size of the process). The
files go to a temporary folder on the same disk as the build, and are removed.
"""
import argparse
import os
import resource
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GETTER = os.path.join(ROOT, "build", "bench", "bench_offline_download")
BLOCK = bytes(range(256)) * 256  # 64 KiB


def serve(listener, size):
    chunk = b"%x\r\n" % len(BLOCK) + BLOCK + b"\r\n"
    while True:
        connection, _ = listener.accept()
        with connection:
            request = b""
            while b"\r\n\r\n" not in request:
                data = connection.recv(4096)
                if not data:
                    break
                request += data
            chunked = b" /chunked" in request.split(b"\r\n", 1)[0]
            blocks = size // len(BLOCK)
            if chunked:
                connection.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
                for _ in range(blocks):
                    connection.sendall(chunk)
                connection.sendall(b"0\r\n\r\n")
            else:
                connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % (blocks * len(BLOCK)))
                for _ in range(blocks):
                    connection.sendall(BLOCK)


def measured(command):
    """Runs the command under a small Python parent so that its own peak memory is read."""
    probe = (
        "import resource,subprocess,sys,time;"
        "s=time.perf_counter();r=subprocess.run(sys.argv[1:]);e=time.perf_counter()-s;"
        "print(e, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss/1024);sys.exit(r.returncode)"
    )
    out = subprocess.run([sys.executable, "-c", probe] + command, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("failed: %s\n%s%s" % (" ".join(command), out.stdout, out.stderr))
    seconds, mib = out.stdout.split()[-2:]
    return float(seconds), float(mib)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mb", type=int, default=256)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    size = args.mb * 1024 * 1024
    subprocess.run(["cmake", "--build", os.path.join(ROOT, "build"), "--target", "bench_offline_download"],
                   check=True, stdout=subprocess.DEVNULL)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    port = listener.getsockname()[1]
    threading.Thread(target=serve, args=(listener, size), daemon=True).start()

    folder = tempfile.mkdtemp(dir=os.path.join(ROOT, "build"))
    target = os.path.join(folder, "body")
    print("%d MiB body from 127.0.0.1, %d runs each, medians" % (args.mb, args.runs))
    print("%-10s %-8s %10s %14s" % ("framing", "program", "MB/s", "peak RSS MiB"))
    for framing in ("length", "chunked"):
        url = "http://127.0.0.1:%d/%s" % (port, framing)
        results = {"orvelia": [], "curl": []}
        for _ in range(args.runs):
            for name, command in (("orvelia", [GETTER, url, target]),
                                  ("curl", ["curl", "-s", "-o", target, url])):
                seconds, mib = measured(command)
                if os.path.getsize(target) != size:
                    sys.exit("%s saved %d bytes, not %d" % (name, os.path.getsize(target), size))
                results[name].append((size / 1e6 / seconds, mib))
                os.remove(target)
        for name in ("orvelia", "curl"):
            rates = [r for r, _ in results[name]]
            peaks = [m for _, m in results[name]]
            print("%-10s %-8s %10.0f %14.1f" % (framing, name, statistics.median(rates), statistics.median(peaks)))
    os.rmdir(folder)


if __name__ == "__main__":
    main()
