"""A Firefox with one page, driven through WebDriver BiDi over a WebSocket,
with the calls that the page's checks make of a browser. Firefox draws
WebGL only with a display, so it runs on an X server of its own (Xvfb),
where Mesa draws on the CPU. Both are started in sessions of their own and
ended by their process groups, which hold their children."""

import base64
import json
import os
import signal
import subprocess
import time

import websocket
from png_picture import Picture


class BrowserError(Exception):
    pass


# Quiet, and as a user's would be: no first-run pages, no traffic of
# Firefox's own; WebGL on Mesa's software drawing, which Firefox otherwise
# refuses; downloads into one folder without asking.
def preferences(downloads):
    return {
        "webgl.force-enabled": True,
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "app.update.disabledForTesting": True,
        "browser.download.folderList": 2,
        "browser.download.dir": downloads,
        "browser.download.useDownloadDir": True,
        "browser.download.always_ask_before_handling_new_types": False,
        "browser.download.alwaysOpenPanel": False,
    }


class Firefox:
    def __init__(self, profile, downloads, width, height):
        with open(os.path.join(profile, "user.js"), "w") as lines:
            for name, value in preferences(downloads).items():
                lines.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.display = self._start_x_server(width, height)
        self.process = subprocess.Popen(
            ["firefox-esr", "--remote-debugging-port=0", "--profile", profile, "--no-remote", "about:blank"],
            env=dict(os.environ, DISPLAY=f":{self.display_number}"), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        address = self._address(profile)
        self.socket = websocket.create_connection(f"ws://{address}/session", timeout=60, suppress_origin=True)
        self.last_id = 0
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.call("browsingContext.setViewport", context=self.context, viewport={"width": width, "height": height})

    def _start_x_server(self, width, height):
        """An X server on a free display, which it names once it listens."""
        read_end, write_end = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                                   "-screen", "0", f"{width}x{height}x24"],
                                  pass_fds=(write_end,), stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            self.display_number = answer.readline().strip()
        if not self.display_number:
            raise BrowserError("Xvfb named no display")
        return server

    @staticmethod
    def _address(profile):
        """Where Firefox's WebDriver BiDi listens, which it writes into the profile."""
        server_file = os.path.join(profile, "WebDriverBiDiServer.json")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            try:
                with open(server_file) as file:
                    server = json.load(file)
                return f"{server['ws_host']}:{server['ws_port']}"
            except (OSError, ValueError, KeyError):
                time.sleep(0.2)
        raise BrowserError("Firefox did not open WebDriver BiDi")

    def call(self, method, **params):
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.last_id:
                if message.get("type") == "error":
                    raise BrowserError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def screenshot(self):
        data = self.call("browsingContext.captureScreenshot", context=self.context)["data"]
        return Picture(base64.b64decode(data))

    def evaluate(self, expression):
        answer = self.call("script.evaluate", expression=expression, target={"context": self.context},
                           awaitPromise=True)
        if answer.get("type") == "exception":
            raise BrowserError(f"{expression}: {answer['exceptionDetails']}")
        return answer["result"].get("value")

    def click(self, x, y):
        pointer = {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                   "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                               {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}
        self.call("input.performActions", context=self.context, actions=[pointer])

    def close(self):
        try:
            self.socket.close()
        finally:
            for process in (self.process, self.display):
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                process.wait(timeout=30)
