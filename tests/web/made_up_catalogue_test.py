#!/usr/bin/env python3
"""A language added as one catalogue: the page built with a copy of po/ and one more (it.po, a
few texts translated), then opened in Chromium with #lang=it.

    made_up_catalogue_test.py --source DIR --work DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import urllib.parse

import engines

TOOLCHAIN = "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake"
MADE_UP = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "lang",
                       "made_up_catalogue", "it.po")

# The page's language, its Patch button, the note under the file inputs (translated) and the
# files' legend (left untranslated, so English).
PAGE_TEXTS = """
    const own = (selector) => [...document.querySelector(selector).childNodes]
        .filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.data.trim())
        .join('');
    return [document.documentElement.lang, own('#patch'), own('#files > p:not([id])'),
            own('#files > legend')];
"""
ENGLISH = ["en", "Patch", "Or drop the three files onto this page.", "Files"]
ITALIAN = ["it", "Applica la patch", "Oppure trascina i tre file su questa pagina.", "Files"]


def build_page(source, work):
    if os.path.exists(work):
        shutil.rmtree(work)
    catalogues = os.path.join(work, "po")
    os.makedirs(catalogues)
    for name in os.listdir(os.path.join(source, "po")):
        if name.endswith(".po"):
            shutil.copy(os.path.join(source, "po", name), catalogues)
    shutil.copy(MADE_UP, catalogues)
    build = os.path.join(work, "build")
    subprocess.run(["cmake", "-S", source, "-B", build, "-DCMAKE_TOOLCHAIN_FILE=" + TOOLCHAIN,
                    "-DCMAKE_BUILD_TYPE=MinSizeRel", "-DKESMORA_TESTS=OFF",
                    "-DKESMORA_CATALOGUES=" + catalogues], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "kesmora-patcher-page", "-j",
                    os.environ.get("KESMORA_TEST_JOBS", "2")], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "kesmora-patcher.html")


def texts_at(engine, url):
    engine.load(url)
    engines.wait_for(lambda: engine.run("return document.body.dataset.ready === 'true'"),
                     "the page to start")
    return engine.run(PAGE_TEXTS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    page = build_page(os.path.abspath(args.source), os.path.abspath(args.work))
    url = "file://" + urllib.parse.quote(page)
    engine = engines.start("chromium", os.path.join(os.path.abspath(args.work), "browser"))
    faults = []
    try:
        for address, expected in (("#lang=it", ITALIAN), ("#lang=en", ENGLISH)):
            # A fresh load each time, so that each address starts the page.
            engine.load("about:blank")
            shown = texts_at(engine, url + address)
            if shown != expected:
                faults.append("%s: %r, not %r" % (address, shown, expected))
    finally:
        engine.quit()
    for fault in faults:
        print("FAIL: " + fault, file=sys.stderr)
    if faults:
        return 1
    print("it: shown by the page at #lang=it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
