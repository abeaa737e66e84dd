#!/usr/bin/python3
"""How long a click on a hair thumbnail takes to reach the screen in the
page, measured as Chromium sees it: from the page's pointerup to the first
frame that shows the new figure, in a trace with the compositor's
screenshots. Each click's time is split into its steps on the page's main
thread: the input's handling, in which the program decodes, composes and
scales the figure and Qt paints the window's changed part; the animation
frame, in which Qt's compositor uploads and draws the window; and the
browser's own work until the frame is shown.

    measure_click.py PAGE [CLICKS [CPU_SLOWDOWN]]

PAGE is the page's HTML file, served as check_page.py serves it; CLICKS
(20 unless given) alternate between two hair styles; CPU_SLOWDOWN (1 unless
given) throttles the page's main thread as DevTools does, 4 for a slow
Chromebook. Prints each step's median and range, in milliseconds."""

import base64
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import check_page
from check_page import Chromium, blue_box, fail, is_yellow, serve, shows_the_window, thumbnail_rows

CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline",
              "disabled-by-default-devtools.timeline.frame", "disabled-by-default-devtools.screenshot"]
PAUSE_SECONDS = 0.6


def jpeg_pixels(data):
    """A JPEG screenshot's size and its RGB samples, as netpbm's jpegtopnm reads them."""
    ppm = subprocess.run(["jpegtopnm"], input=data, capture_output=True, check=True).stdout
    fields = []
    position = 0
    while len(fields) < 4:
        while ppm[position:position + 1].isspace():
            position += 1
        end = position
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[position:end])
        position = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, ppm[position + 1:]


def yellow_in(shot, box, scale):
    width, height, samples = jpeg_pixels(shot)
    left, top, right, bottom = (int(v * scale) for v in box)
    count = 0
    for y in range(top, min(bottom, height), 2):
        for x in range(left, min(right, width), 2):
            i = (y * width + x) * 3
            if is_yellow(tuple(samples[i:i + 3])):
                count += 1
    return count


def main_thread(events):
    """The page's main thread: where its pointerup was dispatched."""
    for e in events:
        if e.get("name") == "EventDispatch" and e.get("args", {}).get("data", {}).get("type") == "pointerup":
            return e["pid"], e["tid"]
    fail("the trace holds no pointerup")


def steps_of_click(events, thread, start, end):
    """The main thread's work between a pointerup and its frame, by kind, in ms."""
    steps = {"input": 0.0, "animation frame": 0.0}
    for e in events:
        if (e["pid"], e["tid"]) != thread or e.get("ph") != "X" or not start <= e["ts"] < end:
            continue
        if e["name"] == "EventDispatch":
            steps["input"] += e.get("dur", 0) / 1000
        elif e["name"] == "FireAnimationFrame":
            steps["animation frame"] += e.get("dur", 0) / 1000
    return steps


def measure(chromium, url, clicks, slowdown):
    chromium.call("Page.navigate", url=url)
    picture = check_page.wait_for(chromium, lambda p: shows_the_window(p) is None, check_page.FIRST_FRAME_SECONDS,
                                  "no window")
    box = blue_box(picture)
    heads = thumbnail_rows(picture, box)[0]
    # Brown (Long Curl) and Blonde (Spiky): only the second has yellow hair.
    targets = [heads[2], heads[1]]
    chromium.call("Emulation.setCPUThrottlingRate", rate=slowdown)
    chromium.call("Tracing.start", transferMode="ReportEvents",
                  traceConfig={"includedCategories": CATEGORIES, "recordMode": "recordContinuously"})
    time.sleep(PAUSE_SECONDS)
    for i in range(clicks):
        head = targets[i % 2]
        chromium.click((head[0] + head[2]) / 2, (head[1] + head[3]) / 2)
        time.sleep(PAUSE_SECONDS * slowdown)
    events = chromium.end_trace()
    chromium.call("Emulation.setCPUThrottlingRate", rate=1)

    thread = main_thread(events)
    pointerups = sorted(e["ts"] for e in events if e.get("name") == "EventDispatch" and (e["pid"], e["tid"]) == thread
                        and e.get("args", {}).get("data", {}).get("type") == "pointerup")
    shots = sorted((e["ts"], base64.b64decode(e["args"]["snapshot"])) for e in events
                   if e.get("name") == "Screenshot" and "snapshot" in e.get("args", {}))
    if not shots:
        fail("the trace holds no screenshots")
    scale = jpeg_pixels(shots[0][1])[0] / picture.size[0]
    rows = []
    for i, up in enumerate(pointerups):
        before = [s for s in shots if s[0] <= up]
        after = [s for s in shots if s[0] > up]
        if not before or not after:
            continue
        yellow_before = yellow_in(before[-1][1], box, scale)
        wants_yellow = i % 2 == 0
        for ts, shot in after:
            yellow = yellow_in(shot, box, scale)
            if (yellow > yellow_before + 100) if wants_yellow else (yellow < yellow_before - 100):
                steps = steps_of_click(events, thread, up, ts)
                steps["to the screen"] = (ts - up) / 1000
                steps["browser's own"] = steps["to the screen"] - steps["input"] - steps["animation frame"]
                rows.append(steps)
                break
    if len(rows) < clicks // 2:
        fail(f"only {len(rows)} of {clicks} clicks were seen on the screen")
    return rows


def report(rows, slowdown):
    print(f"{len(rows)} clicks, CPU x{slowdown}: median (min-max) in ms")
    for step in ("input", "animation frame", "browser's own", "to the screen"):
        values = [r[step] for r in rows]
        print(f"  {step:16} {statistics.median(values):7.1f}  ({min(values):.1f}-{max(values):.1f})")


def main():
    if not 2 <= len(sys.argv) <= 4:
        fail("usage: measure_click.py PAGE [CLICKS [CPU_SLOWDOWN]]")
    page = sys.argv[1]
    clicks = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    slowdown = float(sys.argv[3]) if len(sys.argv) > 3 else 1
    server = serve(os.path.dirname(os.path.abspath(page)))
    profile = tempfile.mkdtemp(prefix="dollwick-chromium-")
    chromium = Chromium(profile)
    try:
        chromium.call("Page.enable")
        chromium.call("Emulation.setDeviceMetricsOverride", width=check_page.WIDTH, height=check_page.HEIGHT,
                      deviceScaleFactor=1, mobile=False)
        url = f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(page)}"
        report(measure(chromium, url, clicks, slowdown), slowdown)
    finally:
        chromium.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
