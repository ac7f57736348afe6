#!/usr/bin/env python3
"""Opens a page of `modhost view --html` / `run --html` in headless Chromium
and acts on it as a user would, through the DevTools protocol over a pipe
(--remote-debugging-pipe: no port, no WebSocket, nothing but the standard
library):

  page_driver.py PAGE [--size WxH] [--timeout S] STEP...

Each STEP is one of
  view:NAME          press the view's button (top, perspective, front, right)
  state:K            press the selection's button K (run pages: 0 before, 1 after)
  screenshot:FILE    write what the page shows as PNG
  where              the canvas position of every polygon's centre, on the page
  click:POLYGON      click the centre of the polygon with the mouse, and read
                     what the page shows of what it picked (and how soon)
  turn:FRAMES        turn the camera once round in FRAMES frames, drawn as while a
                     drag turns it, timed
  frame              one whole frame drawn (edges and all), timed
and prints one JSON object: the milliseconds from navigation to the first
frame ("openMs"), and a result per step.

Chromium is $QUORLEX_CHROMIUM, else chromium (or chromium-browser) on PATH;
started with a fresh profile, no network services, software WebGL
(SwiftShader), and --no-sandbox only when running as root.
Exit code 0, or 1 with the reason on standard error.
"""
import base64
import fcntl
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def chromium_path():
    configured = os.environ.get("QUORLEX_CHROMIUM")
    if configured:
        return configured
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise SystemExit("page_driver: no chromium on PATH (install Debian's chromium, or set "
                     "QUORLEX_CHROMIUM)")


def chromium_flags(profile):
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--user-data-dir=" + profile, "--remote-debugging-pipe"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


class Browser:
    """Chromium with the protocol on its descriptors 3 (in) and 4 (out)."""

    def __init__(self, timeout):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="quorlex-chromium-")
        to_child, self.commands = os.pipe()
        self.replies, from_child = os.pipe()

        def descriptors():
            # Above any descriptor in use first, so that dup2 to 3 and 4
            # always makes a fresh, inheritable copy.
            reads = fcntl.fcntl(to_child, fcntl.F_DUPFD, 10)
            writes = fcntl.fcntl(from_child, fcntl.F_DUPFD, 10)
            os.dup2(reads, 3)
            os.dup2(writes, 4)

        self.process = subprocess.Popen(
            [chromium_path()] + chromium_flags(self.profile) + ["about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            close_fds=False, preexec_fn=descriptors, start_new_session=True)
        os.close(to_child)
        os.close(from_child)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + self.timeout
        while True:
            while b"\0" not in self.buffer:
                if time.monotonic() > deadline:
                    raise SystemExit("page_driver: no answer to %s within %g s" %
                                     (method, self.timeout))
                chunk = os.read(self.replies, 1 << 20)
                if not chunk:
                    raise SystemExit("page_driver: Chromium ended: " + self.errors())
                self.buffer += chunk
            text, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(text)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise SystemExit("page_driver: %s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise SystemExit("page_driver: the page threw: " +
                             json.dumps(result["exceptionDetails"])[:2000])
        return result["result"].get("value")

    def errors(self):
        try:
            self.process.wait(timeout=5)
            return self.process.stderr.read().decode(errors="replace")[-2000:]
        except subprocess.TimeoutExpired:
            return "(still running)"

    def close(self):
        try:
            self.send("Browser.close", session=False)
            self.process.wait(timeout=10)
        except (SystemExit, OSError, subprocess.TimeoutExpired):
            pass
        finally:
            # Chromium's own helpers are in its session.
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        raise SystemExit(__doc__)
    page = os.path.abspath(args.pop(0))
    width, height, timeout = 1200, 800, 120.0
    while args and args[0].startswith("--"):
        option, value = args.pop(0), args.pop(0)
        if option == "--size":
            width, height = (int(v) for v in value.split("x"))
        elif option == "--timeout":
            timeout = float(value)
        else:
            raise SystemExit("page_driver: unknown option " + option)

    browser = Browser(timeout)
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        browser.session = browser.send("Target.attachToTarget",
                                       {"targetId": target, "flatten": True})["sessionId"]
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        started = time.monotonic()
        browser.send("Page.navigate", {"url": "file://" + page})
        deadline = started + timeout
        while not browser.evaluate("!!(window.quorlexView && window.quorlexView.ready)"):
            if time.monotonic() > deadline:
                raise SystemExit("page_driver: the page was not ready within %g s" % timeout)
            time.sleep(0.02)
        report = {"openMs": round((time.monotonic() - started) * 1000),
                  "polygons": browser.evaluate("quorlexView.polygonCount"), "steps": []}
        for step in args:
            verb, _, value = step.partition(":")
            if verb == "view":
                browser.evaluate("document.querySelector('[data-view=%s]').click()" %
                                 json.dumps(value))
                result = browser.evaluate("quorlexView.view()")
            elif verb == "state":
                browser.evaluate("document.querySelector('[data-state=\"%d\"]').click()" %
                                 int(value))
                result = int(value)
            elif verb == "screenshot":
                shot = browser.send("Page.captureScreenshot", {"format": "png"})
                with open(value, "wb") as out:
                    out.write(base64.b64decode(shot["data"]))
                result = value
            elif verb == "where":
                result = browser.evaluate("""(() => {
                    const box = document.getElementById('canvas').getBoundingClientRect();
                    const all = [];
                    for (let p = 0; p < quorlexView.polygonCount; ++p) {
                      const s = quorlexView.polygonOnScreen(p);
                      all.push([box.left + s[0], box.top + s[1]]);
                    }
                    return all; })()""")
            elif verb == "click":
                x, y = browser.evaluate("""(() => {
                    const box = document.getElementById('canvas').getBoundingClientRect();
                    const s = quorlexView.polygonOnScreen(%d);
                    return [box.left + s[0], box.top + s[1]]; })()""" % int(value))
                clicked = time.monotonic()
                for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                    browser.send("Input.dispatchMouseEvent",
                                 {"type": kind, "x": x, "y": y, "button": "left",
                                  "buttons": 1 if kind == "mousePressed" else 0,
                                  "clickCount": 0 if kind == "mouseMoved" else 1})
                result = {"at": [x, y],
                          "picked": browser.evaluate("document.getElementById('picked').textContent"),
                          "ms": round((time.monotonic() - clicked) * 1000),
                          "pickMs": int(browser.evaluate(
                              "document.getElementById('picked').dataset.ms || -1"))}
            elif verb == "frame":
                result = {"ms": browser.evaluate("quorlexView.drawOnce()")}
            elif verb == "turn":
                result = {"msPerFrame": browser.evaluate("quorlexView.turn(%d)" % int(value))}
            else:
                raise SystemExit("page_driver: unknown step " + step)
            report["steps"].append({"step": step, "result": result})
        print(json.dumps(report))
    finally:
        browser.close()


if __name__ == "__main__":
    main()
