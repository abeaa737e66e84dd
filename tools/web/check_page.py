#!/usr/bin/python3
"""Loads the page in headless Chromium from a loopback server and checks it
as a user would see it. Where the browser has no WebAssembly or no WebGL,
the page says so in words. Otherwise it is titled Dollwick, with the
program's icon, and its own loading screen counts the bytes up to the
window: the figure on blue and the thumbnails of the four strips. Then a
click on a thumbnail changes the figure, a colour menu opens at the pointer
and its entry chooses, a wheel notch over the preview zooms the figure, the
window follows the page's new size, and Save offers character.png as a
download. The page can be installed, starts again with the server gone, and
on a phone's screen lays the window out at no less than its designed size.

    check_page.py PAGE WORK_FOLDER

PAGE is the page's HTML file, whose folder Python's own http.server serves;
Chromium is driven through its DevTools protocol, over a WebSocket. Each
stage's screenshot is left in WORK_FOLDER (first-frame.png, ...), and the
download in WORK_FOLDER/downloads/.
Run by Debian's Python, which has the WebSocket client; netpbm reads the screenshots."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket
from png_picture import Picture

# Tall enough for a colour menu to open below the pointer.
WIDTH, HEIGHT = 1280, 1000
PREVIEW_BLUE = (0, 0, 255)
FIRST_FRAME_SECONDS = 90
CHANGE_SECONDS = 20


class DevToolsError(Exception):
    pass


def fail(message):
    print(f"check_page: {message}", file=sys.stderr)
    sys.exit(1)


# The page's files, served on the loopback address at a free port.
def serve(folder):
    class QuietHandler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Chromium:
    """A headless Chromium with one page, and the DevTools calls on it."""

    def __init__(self, profile):
        # Nothing of the machine's own: no GPU (WebGL is drawn on the CPU),
        # no traffic of Chromium's own beside the page's, a fresh profile.
        # Chromium's sandbox refuses to run as root, and only there is it
        # turned off.
        sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
        self.process = subprocess.Popen(
            ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             *sandbox, "--remote-debugging-port=0", "--remote-allow-origins=*",
             f"--user-data-dir={profile}", f"--window-size={WIDTH},{HEIGHT}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._port(profile)
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
            pages = [t for t in json.load(answer) if t["type"] == "page"]
        self.socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60)
        self.last_id = 0
        self.console = []
        self.tracing = []

    @staticmethod
    def _port(profile):
        active = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if os.path.exists(active):
                with open(active) as lines:
                    first = lines.readline().strip()
                if first:
                    return int(first)
            time.sleep(0.1)
        fail("Chromium did not open its DevTools port")

    def call(self, method, **params):
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.last_id:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.note(message)

    def note(self, message):
        """Keeps what the page logs and what a trace sends."""
        method = message.get("method", "")
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", "")) for a in message["params"]["args"]))
        elif method.startswith("Tracing."):
            self.tracing.append(message)

    def end_trace(self):
        """Ends the trace begun with Tracing.start and returns its events."""
        self.call("Tracing.end")
        while not any(m["method"] == "Tracing.tracingComplete" for m in self.tracing):
            self.note(json.loads(self.socket.recv()))
        events = [e for m in self.tracing if m["method"] == "Tracing.dataCollected" for e in m["params"]["value"]]
        self.tracing = []
        return events

    def screenshot(self):
        # While a navigation commits, the page has no frame to take.
        deadline = time.monotonic() + 10
        while True:
            try:
                data = self.call("Page.captureScreenshot", format="png")["data"]
                break
            except DevToolsError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        return Picture(base64.b64decode(data))

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page, its promise awaited."""
        answer = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in answer:
            raise DevToolsError(f"{expression}: {answer['exceptionDetails']}")
        return answer["result"].get("value")

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def wheel(self, x, y, delta_y):
        self.call("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0, deltaY=delta_y)

    def close(self):
        self.socket.close()
        self.process.terminate()
        self.process.wait(timeout=30)


def is_blue(pixel):
    return all(abs(a - b) <= 8 for a, b in zip(pixel, PREVIEW_BLUE))


def is_skin(pixel):
    # The bare heads and arms: a light peach, red above green above blue.
    r, g, b = pixel
    return r > 200 and 150 < g < 225 and 110 < b < 200 and r - g > 15 and g - b > 10


def blue_box(picture):
    """The bounding box of the preview's blue, or None."""
    pixels = picture
    width, height = picture.size
    xs, ys = [], []
    for y in range(0, height, 4):
        for x in range(0, width, 4):
            if is_blue(pixels[x, y]):
                xs.append(x)
                ys.append(y)
    if len(xs) < 500:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def figure_pixels(picture, box):
    """The pixels inside the preview that are not its blue: the figure."""
    pixels = picture
    left, top, right, bottom = box
    return [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2) if not is_blue(pixels[x, y])]


def skin_blobs(picture, box):
    """Clusters of skin-coloured pixels in `box`, each as its bounding box, by
    a flood fill over a grid of every other pixel."""
    pixels = picture
    left, top, right, bottom = box
    step = 2
    skin = {(x, y) for y in range(top, bottom, step) for x in range(left, right, step) if is_skin(pixels[x, y])}
    blobs = []
    while skin:
        seed = skin.pop()
        todo, members = [seed], [seed]
        while todo:
            x, y = todo.pop()
            for near in ((x + step, y), (x - step, y), (x, y + step), (x, y - step)):
                if near in skin:
                    skin.remove(near)
                    todo.append(near)
                    members.append(near)
        if len(members) >= 40:
            xs = [p[0] for p in members]
            ys = [p[1] for p in members]
            blobs.append((min(xs), min(ys), max(xs) + 1, max(ys) + 1))
    return blobs


def shows_the_window(picture):
    """Why the picture is not the window, or None when it is: a blue preview
    on the left holding a figure, and thumbnails in strips on its right."""
    box = blue_box(picture)
    if box is None:
        return "no blue preview"
    left, top, right, bottom = box
    width, height = picture.size
    if right - left < width // 8 or bottom - top < height // 3:
        return f"the blue is too small: {box}"
    figure = figure_pixels(picture, box)
    if len(figure) < 400:
        return "no figure on the blue"
    centre = sum(p[0] for p in figure) / len(figure)
    if abs(centre - (left + right) / 2) > (right - left) / 4:
        return f"the figure is off the preview's middle: {centre:.0f} in {box}"
    thumbnails = thumbnail_rows(picture, box)
    if len(thumbnails) < 2 or sum(len(row) for row in thumbnails) < 6:
        return f"too few thumbnails beside the preview: {thumbnails}"
    return None


def thumbnail_rows(picture, box):
    """The heads among the thumbnails right of the preview, in rows (strips)
    from the top, each row's from the left."""
    width, height = picture.size
    blobs = skin_blobs(picture, (box[2] + 4, 0, width, height))
    heads = sorted((b for b in blobs if 12 <= b[2] - b[0] <= 120 and 12 <= b[3] - b[1] <= 120), key=lambda b: b[1])
    rows = []
    for head in heads:
        if rows and abs(rows[-1][0][1] - head[1]) < 30:
            rows[-1].append(head)
        else:
            rows.append([head])
    return [sorted(row) for row in rows]


def colour_count(picture, box, wanted):
    pixels = picture
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2) if wanted(pixels[x, y]))


def is_pink(pixel):
    r, g, b = pixel
    return r > 220 and 120 < g < 200 and 150 < b < 225 and b > g


def is_red(pixel):
    r, g, b = pixel
    return r > 190 and g < 90 and b < 90


def colour_cluster(picture, box, wanted):
    """The bounding box of the first sizeable cluster of `wanted` pixels in
    `box`, row by row from the top, or None."""
    pixels = picture
    left, top, right, bottom = box
    for y in range(top, bottom, 2):
        for x in range(left, right, 2):
            if wanted(pixels[x, y]):
                xs, ys = [], []
                for yy in range(y, min(y + 60, bottom)):
                    for xx in range(max(left, x - 40), min(x + 60, right)):
                        if wanted(pixels[xx, yy]):
                            xs.append(xx)
                            ys.append(yy)
                if len(xs) >= 60:
                    return min(xs), min(ys), max(xs) + 1, max(ys) + 1
    return None


def is_yellow(pixel):
    r, g, b = pixel
    return r > 200 and g > 170 and b < 120


def wait_for(chromium, test, seconds, what):
    deadline = time.monotonic() + seconds
    while True:
        picture = chromium.screenshot()
        if test(picture):
            return picture
        if time.monotonic() > deadline:
            return fail_with(picture, what)
        time.sleep(0.2)


failed_picture_folder = None


def click_blonde_spiky(browser, picture, box, rows, where):
    """Clicks the third hair thumbnail, Blonde (Spiky), in `browser` (Chromium
    or Firefox), and returns the first screenshot whose figure has yellow
    hair; `where` names the browser in the failure ("in Firefox ")."""
    if len(rows[0]) < 3:
        fail(f"fewer than three hair thumbnails: {rows[0]}")
    yellow_before = colour_count(picture, box, is_yellow)
    head = rows[0][2]
    browser.click((head[0] + head[2]) / 2, (head[1] + head[3]) / 2)
    return wait_for(browser, lambda p: colour_count(p, blue_box(p) or box, is_yellow) > yellow_before + 200,
                    CHANGE_SECONDS, f"{where}the click on Blonde (Spiky) left the hair as it was")


def fail_with(picture, what):
    if failed_picture_folder:
        picture.save(os.path.join(failed_picture_folder, "failed.png"))
    fail(what)


def main():
    global failed_picture_folder
    if len(sys.argv) != 3:
        fail("usage: check_page.py PAGE WORK_FOLDER")
    page, work = sys.argv[1], sys.argv[2]
    failed_picture_folder = work
    for old in ("failed.png",):
        if os.path.exists(os.path.join(work, old)):
            os.remove(os.path.join(work, old))
    downloads = os.path.join(work, "downloads")
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    server = serve(os.path.dirname(os.path.abspath(page)))
    profile = tempfile.mkdtemp(prefix="dollwick-chromium-")
    chromium = Chromium(profile)
    try:
        chromium.call("Page.enable")
        chromium.call("Runtime.enable")
        chromium.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=os.path.abspath(downloads))
        url = f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(page)}"

        chromium.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                      mobile=False)

        check_refusals(chromium, url)

        # The first visit, on a slow link: the page's own loading screen, then
        # the first frame that shows the window.
        started = time.monotonic()
        chromium.call("Network.enable")
        chromium.call("Network.emulateNetworkConditions", offline=False, latency=0,
                      downloadThroughput=SLOW_LINK_BYTES_PER_SECOND, uploadThroughput=-1)
        chromium.call("Page.navigate", url=url)
        picture = watch_loading(chromium, started + FIRST_FRAME_SECONDS)
        first_frame = time.monotonic() - started
        chromium.call("Network.emulateNetworkConditions", offline=False, latency=0,
                      downloadThroughput=-1, uploadThroughput=-1)
        check_icon(chromium)
        picture.save(os.path.join(work, "first-frame.png"))
        box = blue_box(picture)
        rows = thumbnail_rows(picture, box)
        print(f"first frame after {first_frame:.2f} s: the preview {box}, "
              f"thumbnail heads per strip {[len(r) for r in rows]}")

        picture = click_blonde_spiky(chromium, picture, box, rows, "")
        picture.save(os.path.join(work, "after-click.png"))
        print("a click on Blonde (Spiky) gave the figure yellow hair")

        # A click on Shirt Color opens its menu with its top-left corner at
        # the pointer; a click on the menu's red entry gives a red shirt.
        shirt = colour_cluster(picture, (box[2] + 4, rows[-1][0][3], picture.size[0], picture.size[1]), is_pink)
        if shirt is None:
            fail("no Shirt Color thumbnail under the faces")
        pointer = ((shirt[0] + shirt[2]) // 2, (shirt[1] + shirt[3]) // 2)
        menu_area = (pointer[0], pointer[1], min(pointer[0] + 200, picture.size[0]), picture.size[1])
        red_before = colour_count(picture, menu_area, is_red)
        chromium.click(*pointer)
        picture = wait_for(chromium, lambda p: colour_count(p, menu_area, is_red) > red_before + 100,
                           CHANGE_SECONDS, "Shirt Color opened no menu at the pointer")
        picture.save(os.path.join(work, "shirt-menu.png"))
        red_entry = colour_cluster(picture, menu_area, is_red)
        if red_entry[0] - pointer[0] > 60 or red_entry[1] - pointer[1] > 160:
            fail(f"the menu's red entry {red_entry} is far from the pointer {pointer}")
        red_in_preview = colour_count(picture, box, is_red)
        chromium.click((red_entry[0] + red_entry[2]) / 2, (red_entry[1] + red_entry[3]) / 2)
        picture = wait_for(chromium, lambda p: colour_count(p, box, is_red) > red_in_preview + 300,
                           CHANGE_SECONDS, "the menu's red entry gave the figure no red shirt")
        picture.save(os.path.join(work, "red-shirt.png"))
        print(f"Shirt Color opened its menu at the pointer {pointer}; its red entry gave a red shirt")

        # A wheel notch up over the preview: a bigger figure.
        size_before = len(figure_pixels(picture, box))
        chromium.wheel((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, -120)
        picture = wait_for(chromium, lambda p: len(figure_pixels(p, blue_box(p) or box)) > size_before * 1.1,
                           CHANGE_SECONDS, "a wheel notch over the preview left the figure's size as it was")
        picture.save(os.path.join(work, "after-wheel.png"))
        print("a wheel notch zoomed the figure in")

        # A smaller page: the window follows, and the preview with it.
        chromium.call("Emulation.setDeviceMetricsOverride", width=900, height=600, deviceScaleFactor=1, mobile=False)
        picture = wait_for(chromium, lambda p: p.size == (900, 600) and (blue_box(p) or box)[3] <= 600
                           and shows_the_window(p) is None, CHANGE_SECONDS,
                           "the window did not follow the page's new size")
        picture.save(os.path.join(work, "smaller-page.png"))
        print(f"the window follows the page: the preview {blue_box(picture)} in 900x600")

        # Save: the picture comes as a download named character.png.
        save = save_button(picture, blue_box(picture))
        chromium.click(*save)
        saved = os.path.join(downloads, "character.png")
        deadline = time.monotonic() + CHANGE_SECONDS
        while not os.path.exists(saved) and time.monotonic() < deadline:
            time.sleep(0.2)
        if not os.path.exists(saved):
            fail(f"Save offered no character.png (downloads: {os.listdir(downloads)})")
        time.sleep(0.5)
        download = Picture.open(saved)
        if download.mode != "RGBA":
            fail(f"the download is {download.mode}, not RGBA")
        yellow = sum(1 for p in download.pixels() if is_yellow(p))
        if yellow < 200:
            fail("the downloaded figure has not the yellow hair chosen")
        print(f"Save offered character.png, {download.size[0]}x{download.size[1]} RGBA, with the yellow hair")

        check_installable(chromium)
        # With the server gone, the page starts from what it kept.
        server.shutdown()
        server.server_close()
        server = None
        reload(chromium)
        picture = wait_for(chromium, lambda p: shows_the_window(p) is None, FIRST_FRAME_SECONDS,
                           "with the server stopped the page did not start again")
        picture.save(os.path.join(work, "offline.png"))
        print("with the server stopped, a reload showed the window again")

        check_phone(chromium, work)
    finally:
        chromium.close()
        if server:
            server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def reload(chromium):
    """Reloads the page and waits for its new document: a screenshot asked
    for while the old one goes may never come."""
    chromium.call("Page.reload")
    deadline = time.monotonic() + CHANGE_SECONDS
    while True:
        time.sleep(0.2)
        try:
            if chromium.evaluate("document.readyState") == "complete":
                return
        except DevToolsError:
            pass  # between two documents
        if time.monotonic() > deadline:
            fail("the reloaded page did not load")


# How the page is made to lack what the program needs, and the words it
# then has for the user.
REFUSALS = [
    ("no WebAssembly", "delete globalThis.WebAssembly;", "This browser cannot run Dollwick."),
    ("no WebGL", "HTMLCanvasElement.prototype.getContext = function () { return null; };",
     "This browser cannot draw Dollwick."),
]
LOADING_SCREEN_TEXT = "(() => { const l = document.getElementById('loading'); return l && !l.hidden ? l.innerText : ''; })()"


def check_refusals(chromium, url):
    for lack, script, words in REFUSALS:
        added = chromium.call("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]
        chromium.call("Page.navigate", url=url)
        deadline = time.monotonic() + CHANGE_SECONDS
        text = ""
        while words not in text:
            if time.monotonic() > deadline:
                fail_with(chromium.screenshot(), f"with {lack} the page did not say so: {text!r}")
            time.sleep(0.1)
            try:
                text = chromium.evaluate(LOADING_SCREEN_TEXT) or ""
            except DevToolsError:
                pass  # between two documents
        chromium.call("Page.removeScriptToEvaluateOnNewDocument", identifier=added)
        print(f"with {lack} the page says: {' '.join(text.split())}")


# About a school's link, at which the page takes a few seconds to load.
SLOW_LINK_BYTES_PER_SECOND = 4_000_000
LOADING_STATE = """(() => {
  const screen = document.getElementById('loading'), bar = document.getElementById('progress');
  const icon = screen && screen.querySelector('img');
  return screen && { title: document.title, shown: !screen.hidden, text: screen.innerText,
    received: bar.value, total: bar.max, icon: !!icon && icon.complete && icon.naturalWidth > 0,
    qt: document.querySelectorAll('img[src*="qt"], script[src*="qtloader"]').length };
})()"""


def watch_loading(chromium, deadline):
    """Watches the loading screen until the window shows: it holds the name,
    the icon and a bar that counts the bytes up to the total; the tab's
    title is Dollwick throughout. Returns the first picture of the window."""
    states = []
    while True:
        try:
            state = chromium.evaluate(LOADING_STATE)
        except DevToolsError:
            state = None  # between two documents
        if state:
            states.append(state)
            if state["title"] != "Dollwick":
                fail(f"the page's title is {state['title']!r}")
            if state["qt"]:
                fail("the loading screen shows Qt's logo or loader")
        if state and not state["shown"]:
            picture = chromium.screenshot()
            why_not = shows_the_window(picture)
            if why_not is None:
                break
        else:
            picture = None
            why_not = "the loading screen is shown"
        if time.monotonic() > deadline:
            fail_with(picture or chromium.screenshot(),
                      f"no window in time: {why_not}; console: {chromium.console[-5:]}")
        time.sleep(0.1)
    counting = [s for s in states if s["shown"] and 0 < s["received"] < s["total"]]
    if not counting:
        fail(f"the loading screen showed no bytes on their way: {states[-3:]}")
    if not all("Dollwick" in s["text"] and s["icon"] for s in counting):
        fail(f"the loading screen lacks the name or the icon: {counting[-1]}")
    if states[-1]["received"] != states[-1]["total"]:
        fail(f"the bar ended short of the total: {states[-1]}")
    middle = counting[len(counting) // 2]
    print(f"the loading screen counted the bytes, e.g. {' '.join(middle['text'].split())!r}, "
          f"up to {states[-1]['total']}")
    return picture


def check_icon(chromium):
    icon = chromium.evaluate("""fetch(document.querySelector('link[rel="icon"]').href)
      .then((answer) => answer.ok && answer.headers.get('Content-Type'))""")
    if icon != "image/png":
        fail(f"the page's icon is not a PNG picture: {icon}")
    print("the tab is titled Dollwick, with the program's icon")


# Chromium's own check whether the page can be installed as an app.
def check_installable(chromium):
    deadline = time.monotonic() + CHANGE_SECONDS
    worker = chromium.evaluate(SERVICE_WORKER_STATE)
    while worker != "activated":
        if time.monotonic() > deadline:
            fail(f"the page's service worker is {worker}, not activated")
        time.sleep(0.2)
        worker = chromium.evaluate(SERVICE_WORKER_STATE)
    errors = chromium.call("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        fail(f"Chromium would not install the page: {errors}")
    manifest = chromium.call("Page.getAppManifest")
    if manifest.get("errors"):
        fail(f"the page's manifest has faults: {manifest['errors']}")
    print("the page can be installed, and its service worker keeps its files")


SERVICE_WORKER_STATE = """navigator.serviceWorker.getRegistration()
  .then((registration) => registration && registration.active ? registration.active.state : String(registration))"""


# A phone held upright, as a school's cheap one: its screen narrower than the
# window's designed 850 x 400.
PHONE = dict(width=390, height=844, deviceScaleFactor=3, mobile=True)
DESIGNED_SIZE = (850, 400)


def check_phone(chromium, work):
    chromium.call("Emulation.setDeviceMetricsOverride", **PHONE)
    reload(chromium)
    picture = wait_for(chromium, lambda p: p.size[0] == PHONE["width"] * PHONE["deviceScaleFactor"]
                       and shows_the_window(p) is None, FIRST_FRAME_SECONDS, "no window on the phone's screen")
    picture.save(os.path.join(work, "phone.png"))
    layout = chromium.evaluate("[innerWidth, innerHeight]")
    if layout[0] < DESIGNED_SIZE[0] or layout[1] < DESIGNED_SIZE[1]:
        fail(f"on the phone the window is laid out at {layout}, below its designed size {DESIGNED_SIZE}")
    rows = thumbnail_rows(picture, blue_box(picture))
    print(f"on a {PHONE['width']}x{PHONE['height']} phone the window is laid out at {layout[0]}x{layout[1]} "
          f"and scaled to fit: thumbnail heads per strip {[len(r) for r in rows]}")


def save_button(picture, box):
    """The middle of the Save button: the light row band under the preview."""
    left, top, right, bottom = box
    x = (left + right) / 2
    pixels = picture
    for y in range(bottom + 2, picture.size[1]):
        r, g, b = pixels[int(x), y]
        if r > 200 and g > 200 and b > 200:
            return x, min(y + 8, picture.size[1] - 2)
    fail("no Save button under the preview")


if __name__ == "__main__":
    main()
