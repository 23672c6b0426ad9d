#!/usr/bin/env python3
"""Hand-over benchmark: how long an address given to a new start takes to be loaded when a copy
of the browser already runs in the same folder (the new start hands it over and ends), against a
cold start of the browser on the same address. See bench/README.md.

Usage: python3 bench/handover.py BROWSER ASSETS_FOLDER [RUNS]
Needs a display (DISPLAY or QT_QPA_PLATFORM=offscreen); bench/handover.sh provides one.
"""
import http.server
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PAGE = b"""<!doctype html><title>Page %s</title>
<p>A small page for the hand-over benchmark.</p>
<script>addEventListener('load', () => fetch('/loaded?n=%s'))</script>"""

loaded = {}
loaded_event = threading.Condition()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        path, _, query = self.path.partition("?")
        name = query.partition("=")[2]
        if path == "/loaded":
            with loaded_event:
                loaded[name] = time.monotonic()
                loaded_event.notify_all()
            body = b"ok"
        else:
            body = PAGE % (name.encode(), name.encode())
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def wait_loaded(name, timeout=60):
    deadline = time.monotonic() + timeout
    with loaded_event:
        while name not in loaded:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(name)
            loaded_event.wait(left)
        return loaded[name]


def main():
    browser, assets = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/page?n=" % server.server_port

    def fresh():
        """A working folder with the pictures, and empty user folders."""
        root = tempfile.mkdtemp(prefix="orvelia-handover-")
        folder = os.path.join(root, "run")
        shutil.copytree(assets, folder)
        env = dict(os.environ)
        for name in ("XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            env[name] = os.path.join(root, name.lower())
            os.makedirs(env[name], mode=0o700)
        return root, folder, env

    def start(name, folder, env):
        return subprocess.Popen([browser, url + name], cwd=folder, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def end(process):
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=30)

    cold, handed, ended = [], [], []
    for run in range(-1, runs):  # run -1 is an untimed warm-up
        root, folder, env = fresh()
        began = time.monotonic()
        first = start(f"cold{run}", folder, env)
        took = wait_loaded(f"cold{run}") - began
        if run >= 0:
            cold.append(took * 1000)
            # With that copy running, a new start hands its address over.
            time.sleep(1)  # let the first page settle; not part of any figure
            began = time.monotonic()
            second = start(f"handed{run}", folder, env)
            second.wait(timeout=30)
            ended.append((time.monotonic() - began) * 1000)
            if second.returncode != 0:
                raise SystemExit(f"the second start ended with {second.returncode}")
            handed.append((wait_loaded(f"handed{run}") - began) * 1000)
        end(first)
        shutil.rmtree(root, ignore_errors=True)

    def row(name, values):
        return "| %s | %.0f (%.0f-%.0f) |" % (name, statistics.median(values), min(values),
                                             max(values))

    print(f"Hand-over benchmark, one small local page, {runs} runs each, medians (min-max):")
    print("| work | ms |")
    print("|---|---|")
    print(row("cold start: process start to page loaded", cold))
    print(row("hand-over: new start to page loaded in the running copy", handed))
    print(row("hand-over: new start to its end (exit 0)", ended))
    print("ratio hand-over / cold start: %.2f" % (statistics.median(handed) /
                                                  statistics.median(cold)))
    server.shutdown()


if __name__ == "__main__":
    main()
