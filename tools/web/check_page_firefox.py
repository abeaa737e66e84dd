#!/usr/bin/python3
"""The page in Firefox ESR, as check_page.py checks it in Chromium: it shows
the window, the figure on blue and the thumbnails; a click on a thumbnail
changes the figure; and Save offers character.png as a download.

    check_page_firefox.py PAGE WORK_FOLDER

Firefox runs on an X server of its own, driven through WebDriver BiDi
(firefox.py); the screenshots stay in WORK_FOLDER (first-frame.png, ...),
the download in WORK_FOLDER/downloads/."""

import os
import shutil
import sys
import tempfile
import time

import check_page
from check_page import (CHANGE_SECONDS, FIRST_FRAME_SECONDS, HEIGHT, WIDTH, blue_box, click_blonde_spiky, fail,
                        is_yellow, save_button, serve, shows_the_window, thumbnail_rows, wait_for)
from firefox import Firefox
from png_picture import Picture


def wait_for_download(path):
    deadline = time.monotonic() + CHANGE_SECONDS
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.2)
    if not os.path.exists(path):
        fail(f"Save offered no character.png (downloads: {os.listdir(os.path.dirname(path))})")
    time.sleep(0.5)
    return Picture.open(path)


def main():
    if len(sys.argv) != 3:
        fail("usage: check_page_firefox.py PAGE WORK_FOLDER")
    page, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    check_page.failed_picture_folder = work
    downloads = os.path.abspath(os.path.join(work, "downloads"))
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    server = serve(os.path.dirname(os.path.abspath(page)))
    profile = tempfile.mkdtemp(prefix="dollwick-firefox-")
    firefox = Firefox(profile, downloads, WIDTH, HEIGHT)
    try:
        started = time.monotonic()
        firefox.navigate(f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(page)}")
        picture = wait_for(firefox, lambda p: shows_the_window(p) is None, FIRST_FRAME_SECONDS, "no window in Firefox")
        picture.save(os.path.join(work, "first-frame.png"))
        box = blue_box(picture)
        rows = thumbnail_rows(picture, box)
        print(f"Firefox showed the window after {time.monotonic() - started:.2f} s: the preview {box}, "
              f"thumbnail heads per strip {[len(r) for r in rows]}")

        picture = click_blonde_spiky(firefox, picture, box, rows, "in Firefox ")
        picture.save(os.path.join(work, "after-click.png"))
        print("in Firefox a click on Blonde (Spiky) gave the figure yellow hair")

        firefox.click(*save_button(picture, box))
        download = wait_for_download(os.path.join(downloads, "character.png"))
        if download.mode != "RGBA" or sum(1 for p in download.pixels() if is_yellow(p)) < 200:
            fail(f"Firefox's download is not the figure with yellow hair ({download.mode})")
        print(f"in Firefox Save offered character.png, {download.size[0]}x{download.size[1]} RGBA")
    finally:
        firefox.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
