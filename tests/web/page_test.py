#!/usr/bin/python3
"""The page kesmora-patcher.html in Chromium, Firefox ESR and WebKitGTK, held against the native
programs.

    page_test.py --page HTML --cli KESMORA_PATCH --sample-maker MAKE_SAMPLE_GAME
                 --dialog-job DIALOG_JOB [--engines chromium,firefox,webkitgtk]
                 [--screenshots FOLDER] [--versions FILE] [unittest arguments]

Every test runs in each engine (engines.py), one engine after the other; its class names begin
with the engine's name (ChromiumJobs, FirefoxJobs, WebKitGTKJobs ...). For each job the page runs
from file://, its messages must equal the dialog's (dialog-job, the dialog's Patch command over
its fake window system) and its file must equal, byte for byte, what kesmora-patch makes from
the same files and choices. WebKitGTK needs an X display (tools/with-xvfb).

The cases are tables (JOBS, FOUND_EDITIONS, NO_EDITION_FITS, CHANGED_TARGETS): a new case is
a new row.
"""
import argparse
import base64
import codecs
import gettext
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

import engines

ARGS = None

EXE, PATCH_FILE, OFFSETS = "Kesmora.exe", "patchData.ini", "customOffsets.ini"
US = 0
# The radio values of the page's edition buttons, in the dialog's version order.
EDITION_VALUES = ["us", "uk", "gr", "fr", "big5"]
RESOLUTIONS = ["640x480", "800x600", "1024x768", "1280x1024", "1600x1200"]

# The page's own words while it is busy.
READING, READING_WHY = "Reading the files\u2026", "Patch is unavailable until the files are read."
PATCHING, PATCHING_WHY = "Patching\u2026", "Patch is unavailable while the job runs."

AXE = os.path.join(engines.HERE, "node_modules", "axe-core", "axe.min.js")
CATALOGUES = os.path.join(engines.HERE, "..", "..", "po")
WCAG_21_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def replace_once(data, old, new):
    assert data.count(old) >= 1, old
    return data.replace(old, new, 1)


# Fixtures: the sample game, and small changes to its data files.
def custom_section(folder):
    """The US section under a name that is none of the five editions'."""
    for name in (PATCH_FILE, OFFSETS):
        path = os.path.join(folder, name)
        write(path, replace_once(read(path), b"[US 1.02D]", b"[Kesmora95]"))


def moved_edit(folder):
    """The US edition's second edit moved off its site, so that it cannot match."""
    path = os.path.join(folder, OFFSETS)
    write(path, replace_once(read(path), b"[US 1.02D]\n", b"[US 1.02D]\n000BB108\n00000010 moved\n"))


def second_us_section(folder):
    """The US section once more, under another name: two sections fit."""
    for name in (PATCH_FILE, OFFSETS):
        path = os.path.join(folder, name)
        data = read(path)
        start = data.index(b"[US 1.02D]\n") + len(b"[US 1.02D]\n")
        write(path, data + b"[US COPY]\n" + data[start:data.index(b"[", start)])


def patched_before(folder):
    """Kesmora.exe replaced by the file that kesmora-patch makes of it."""
    subprocess.run([ARGS.cli, "--quiet"], cwd=folder, check=True)
    os.replace(os.path.join(folder, "Kesmora.exe.000.exe"), os.path.join(folder, EXE))


BYTE_ORDER_MARKS = {"utf-16-le": codecs.BOM_UTF16_LE, "utf-16-be": codecs.BOM_UTF16_BE,
                    "utf-8": codecs.BOM_UTF8}


def with_mark(names, codec, section=None):
    """The data files `names` saved as Windows tools save them, with a byte-order mark (none:
    the same text in single bytes); the US section renamed `section` in both first."""
    def change(folder):
        for name in (PATCH_FILE, OFFSETS):
            path = os.path.join(folder, name)
            text = read(path).decode("utf-8")
            if section:
                text = replace_once(text, "[US 1.02D]", "[%s]" % section)
            write(path, BYTE_ORDER_MARKS[codec] + text.encode(codec) if name in names
                  else text.encode("utf-8"))
    return change


# (offset, size) of patch lines in the order of the patch file: a line elsewhere between two
# lines in the same 8 KiB makes the job write them apart, so that the later write overlaps one
# before it, touches it, lies inside it, or joins two.
OVERLAPPING_LINES = [
    (0x3000, 4), (0x9000, 2), (0x3002, 4), (0xA000, 1), (0x3006, 2), (0xB000, 1), (0x4000, 4),
    (0xC000, 1), (0x4008, 4), (0xD000, 1), (0x4002, 10), (0xE000, 1), (0x3001, 1),
]


def overlapping_lines(folder):
    """OVERLAPPING_LINES first in the US section, each line's old bytes those of the target and
    its new bytes its own, so that where two lines write the same byte the later one's stays."""
    target = read(os.path.join(folder, EXE))
    lines = b"".join(b"%08X %d %s %s\n" % (
        offset, size, target[offset:offset + size].hex().encode(),
        bytes((offset + k + 17 * line) % 251 for k in range(size)).hex().encode())
        for line, (offset, size) in enumerate(OVERLAPPING_LINES))
    path = os.path.join(folder, PATCH_FILE)
    write(path, replace_once(read(path), b"[US 1.02D]\n", b"[US 1.02D]\n" + lines))


def damaged_patch(folder):
    """One byte of the target changed inside a patch of its edition: no section fits."""
    path = os.path.join(folder, EXE)
    data = bytearray(read(path))
    data[0x2125] ^= 0xFF
    write(path, bytes(data))


GiB = 1 << 30


def spread_offsets(start, size, count):
    """`count` offsets spread evenly from `start` to the last byte of a file of `size` bytes."""
    step = (size - 1 - start) // (count - 1)
    return [start + i * step for i in range(count - 1)] + [size - 1]


def spread_patches(size, count):
    """Kesmora.exe made `size` bytes long, all zeros past the game's own bytes (a sparse file,
    which takes no room on the disk), and the US section given `count` more patch lines of one
    byte each at spread_offsets() from the end of the game's bytes."""
    def change(folder):
        exe = os.path.join(folder, EXE)
        offsets = spread_offsets(os.path.getsize(exe), size, count)
        os.truncate(exe, size)
        lines = b"".join(b"%08X 1 00 %02X\n" % (offset, 0xA0 + i % 16)
                         for i, offset in enumerate(offsets))
        path = os.path.join(folder, PATCH_FILE)
        write(path, replace_once(read(path), b"[US 1.02D]\n", b"[US 1.02D]\n" + lines))
    return change


def read_windows(path, windows):
    """The bytes of a file in each [start, end)."""
    with open(path, "rb") as f:
        found = []
        for start, end in windows:
            f.seek(start)
            found.append(f.read(end - start))
        return found


def rewritten(path):
    """The file rewritten in place with other bytes, its size kept, and its time of change moved
    on, as an editor that saves it again would leave it."""
    with open(path, "r+b") as f:
        data = f.read()
        f.seek(0)
        f.write(bytes(b ^ 0x55 for b in data))
    later = os.stat(path).st_mtime + 10
    os.utime(path, (later, later))


def made_with(*args):
    """Kesmora.exe replaced by the copy that kesmora-patch makes of it with these options."""
    def change(folder):
        subprocess.run([ARGS.cli, "--quiet"] + list(args), cwd=folder, check=True)
        os.replace(os.path.join(folder, "Kesmora.exe.000.exe"), os.path.join(folder, EXE))
    return change


def without_copy_note(message):
    """The dialog's words after a failed job, less the note on the copy that it leaves, which
    the page never keeps."""
    note = message.rfind("\n\nKesmora.exe.0")
    return message[:note] if note >= 0 and message.endswith(": you can delete it.") else message


def make_game(folder, edition=US, change=None):
    os.makedirs(folder)
    subprocess.run([ARGS.sample_maker, folder, str(edition)], check=True, stdout=subprocess.DEVNULL)
    if change:
        change(folder)


class Job:
    """One job: the page's choices and the same job for kesmora-patch and the dialog."""

    def __init__(self, what, resolution=2, edition="us", section=None, slow=False,
                 slider_keys=(), value=40000, succeeds=True, game=US, change=None,
                 files=True, cli_edition=None, explained=None):
        self.what = what
        self.resolution = resolution
        self.edition = edition  # a radio value, or None to keep what the page chose
        self.section = section  # typed into the custom section box
        self.slow = slow
        self.slider_keys = slider_keys  # key names, as engines.SELENIUM_KEYS has them
        self.value = value
        self.succeeds = succeeds
        self.game = game
        self.change = change
        self.files = files
        self.cli_edition = cli_edition
        # After a failed job's messages: the page's and the command line's words on the target.
        self.explained = explained

    def version(self):
        """The dialog's version number for the edition that the page is to use."""
        if self.edition == "custom":
            return -1
        return EDITION_VALUES.index(self.edition) if self.edition else self.game

    def cli_args(self):
        # The edition always given: what the page finds is the page's to show.
        edition = self.cli_edition if self.cli_edition is not None else \
            self.edition or EDITION_VALUES[self.game]
        args = ["--resolution", RESOLUTIONS[self.resolution], "--edition", edition]
        if self.slow:
            args.append("--slow-world-map=%d" % self.value)
        return args


# Each resolution, with each edition as the page finds it; then the other choices and failures.
JOBS = [Job("%s, %s as found" % (RESOLUTIONS[r], EDITION_VALUES[r]), resolution=r, game=r,
            edition=None) for r in range(5)] + [
    Job("GR chosen by hand", game=2, edition="gr"),
    Job("slowed world map at its starting value", resolution=3, slow=True),
    Job("slider moved three steps up", slow=True, slider_keys=("ArrowRight",) * 3, value=46000),
    Job("slider at its top, then three steps down", resolution=4, slow=True,
        slider_keys=("End",) + ("ArrowLeft",) * 3, value=19994000),
    Job("custom section, cut to 9 characters", change=custom_section, edition="custom",
        section="Kesmora95 and more", cli_edition="Kesmora95 and more"),
    Job("custom section left empty", edition="custom", section="", succeeds=False,
        cli_edition=""),
    Job("main patch does not match: the UK edition", edition="uk", succeeds=False,
        explained=("This Kesmora.exe is the US 1.02D edition: choose US 1.02D and press "
                   "Patch again.",
                   "Kesmora.exe is the US 1.02D edition: run kesmora-patch again with -E us.")),
    Job("an edit does not match where the main patch leaves it", change=moved_edit,
        succeeds=False),
    Job("patch lines whose writes overlap, touch and join the writes before them",
        change=overlapping_lines),
    Job("no files picked", files=False, succeeds=False),
]

# (what, game's edition, change, radio chosen, custom section shown, line shown)
FOUND_EDITIONS = [
    (section, edition, None, EDITION_VALUES[edition], None,
     "Edition found in these files: " + section)
    for edition, section in enumerate(["US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D", "BIG5"])
] + [
    ("a section of its own", US, custom_section, "custom", "Kesmora95",
     "Edition found in these files: Kesmora95"),
]

# (what, change, line shown): the page then keeps the edition chosen before.
NO_EDITION_FITS = [
    ("patched before", patched_before,
     "This executable has been patched before ([US 1.02D]). Pick the original, unpatched one."),
    ("two sections fit", second_us_section,
     "Several editions match these files: [US 1.02D], [US COPY]. Choose one."),
    ("no section fits", moved_edit, "No edition matches these files. Choose one below."),
]


def page_url():
    return "file://" + urllib.parse.quote(os.path.abspath(ARGS.page))


# Set after the page has started: what goes wrong in it later is kept for the test to see.
RECORD_PROBLEMS = """
    window.pageProblems = [];
    addEventListener('error', (event) => pageProblems.push('error: ' + event.message));
    addEventListener('unhandledrejection',
                     (event) => pageProblems.push('unhandled rejection: ' + event.reason));
    document.addEventListener('securitypolicyviolation', (event) => pageProblems.push(
        'refused by the policy: ' + event.effectiveDirective + ' ' + event.blockedURI));
"""

# Files dropped onto the page as a player's drag and drop would: {name: base64 bytes}.
DROP = """
    const transfer = new DataTransfer();
    for (const [name, text] of Object.entries(arguments[0])) {
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      transfer.items.add(new File([bytes], name));
    }
    document.getElementById('files').dispatchEvent(
        new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
"""

# A dropped Kesmora.exe whose reading goes on until the test calls window.finishReading(): the
# page's worker, which reads the files, hears of nothing until then.
DROP_SLOW_FILE = """
    let finish;
    const reading = new Promise((resolve) => { finish = resolve; });
    window.finishReading = () => finish();
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (...message) {
      reading.then(() => post.apply(this, message));
    };
    const file = new File([new TextEncoder().encode('MZ')], 'Kesmora.exe');
    const event = new Event('drop', {bubbles: true, cancelable: true});
    Object.defineProperty(event, 'dataTransfer', {value: {files: [file]}});
    document.getElementById('files').dispatchEvent(event);
"""

# What the page shows of its state: words, bar, and whether and why Patch is unavailable.
STATE = """
    const patch = document.getElementById('patch');
    return {status: document.getElementById('status').textContent,
            bar: !document.getElementById('progress').hidden,
            unavailable: patch.getAttribute('aria-disabled') === 'true',
            why: document.getElementById('patch-why').textContent};
"""
IDLE_STATE = {"status": "", "bar": False, "unavailable": False, "why": ""}


class Page:
    """The page in one engine, through the ids that it promises to keep."""

    def __init__(self, engine):
        self.engine = engine

    def load(self, url=None):
        self.engine.load(url or page_url())
        engines.wait_for(lambda: self.engine.run("return document.body.dataset.ready === 'true'"),
                         "the page to start")
        self.engine.after_load()
        self.engine.run(RECORD_PROBLEMS)

    def ask(self, address_hash):
        """Changes the page's address to end in `address_hash` ("#lang=de"), as a player may
        in the address bar, and waits for the page that this gives."""
        self.engine.run("window.asked = true; location.hash = arguments[0]", address_hash)

        def started():
            try:
                return self.engine.run("return !window.asked && "
                                       "document.body.dataset.ready === 'true'")
            except Exception:  # the page is going away
                return False
        engines.wait_for(started, "the page to start again")
        self.engine.after_load()
        self.engine.run(RECORD_PROBLEMS)

    def problems(self):
        return self.engine.run("return window.pageProblems || []")

    def text(self, element_id):
        return self.engine.run("return document.getElementById(arguments[0]).textContent",
                               element_id)

    def value(self, element_id):
        return self.engine.run("return document.getElementById(arguments[0]).value", element_id)

    def state(self):
        return self.engine.run(STATE)

    def idle(self):
        return self.engine.run("return !document.querySelector('[aria-busy=true]') && "
                               "document.getElementById('patch').getAttribute('aria-disabled')"
                               " === 'false'")

    def wait_until_idle(self):
        engines.wait_for(self.idle, "the page to be ready for Patch")

    def pick(self, folder):
        for element_id, name in (("exe", EXE), ("patch-file", PATCH_FILE), ("offsets", OFFSETS)):
            self.engine.set_files("#" + element_id, [os.path.join(folder, name)])
        self.wait_until_idle()

    def pick_folder(self, folder):
        self.engine.set_files("#folder", [folder])
        # The engine lists the folder after the driver returns, and gives the input its files
        # with the change event that starts the page's reading.
        engines.wait_for(lambda: self.engine.run(
            "return document.getElementById('folder').files.length > 0"), "the folder's files")
        self.wait_until_idle()

    def drop(self, files):
        """Drops files, {name: bytes}, onto the page."""
        self.engine.run(DROP, {name: base64.b64encode(data).decode("ascii")
                               for name, data in files.items()})
        self.wait_until_idle()

    def radio_selector(self, group, value):
        return "input[name=%s][value='%s']" % (group, value)

    def click_radio(self, group, value):
        self.engine.click(self.radio_selector(group, value))

    def checked(self, group):
        return self.engine.run("return document.querySelector(arguments[0]).value",
                               "input[name=%s]:checked" % group)

    def choose(self, job):
        self.click_radio("resolution", RESOLUTIONS[job.resolution])
        if job.section is not None:
            self.engine.run("document.getElementById('custom-section').value = ''")
            self.engine.focus("#custom-section")
            if job.section:
                self.engine.type(job.section)
        if job.edition:
            self.click_radio("edition", job.edition)
        if job.slow:
            self.engine.click("#slow-world-map")
            if job.slider_keys:
                self.engine.focus("#world-map")
                self.engine.press(*job.slider_keys)

    def patch(self):
        self.engine.click("#patch")
        self.wait_until_idle()
        return self.messages()

    def messages(self):
        return self.engine.run(
            "return [...document.querySelectorAll('#messages li')].map((li) => li.textContent)")

    def offered(self):
        """The offered file's name, or None when the page offers none."""
        hidden, name, href = self.engine.run("""
            const link = document.getElementById('download');
            return [link.hidden, link.getAttribute('download'), link.getAttribute('href')];
        """)
        if hidden:
            assert name is None and href is None, "a hidden link still holds a file"
            return None
        assert href.startswith("blob:"), href
        return name

    def save_offered(self):
        return self.engine.downloaded("#download")

    def offered_windows(self, windows):
        """The size of the offered file, and its bytes in each [start, end), read in the page
        from the Blob that it offers."""
        size, found = self.engine.run_async("""
            const blob = window.keptBlobs.get(document.getElementById('download').href);
            const found = [];
            for (const [start, end] of arguments[0]) {
              const bytes = new Uint8Array(await blob.slice(start, end).arrayBuffer());
              let text = '';
              for (let i = 0; i < bytes.length; i += 0x8000) {
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
              }
              found.push(btoa(text));
            }
            return [blob.size, found];
        """, windows)
        return size, [base64.b64decode(text) for text in found]

    def worker_reads(self):
        """How many bytes the page has read of the player's files, by its worker's marks, and
        in how many reads; and the largest size of the module's memory that it has marked."""
        return self.engine.run("""
            const reads = performance.getEntriesByName('worker: read');
            return [reads.reduce((sum, m) => sum + m.detail.bytes, 0), reads.length,
                    Math.max(0, ...performance.getEntriesByName('module memory')
                                    .map((m) => m.detail))];
        """)

    def active(self):
        """What has the keyboard's focus: its id, or its group and value."""
        return self.engine.run("""
            const element = document.activeElement;
            return element.id || (element.name ? element.name + '=' + element.value : element.tagName);
        """)


def run_cli(folder, args):
    return subprocess.run([ARGS.cli] + args, cwd=folder, capture_output=True)


def run_dialog(folder, job, version):
    args = [str(job.resolution), str(version), "1" if job.slow else "0", str(job.value)]
    if job.section is not None:
        args.append(job.section)
    result = subprocess.run([ARGS.dialog_job] + args, cwd=folder, capture_output=True, check=True)
    return [text.decode() for text in result.stdout.split(b"\0")[:-1]]


def message_lines(messages):
    return "".join(message + "\n" for message in messages).encode()


# One engine at a time: starting one takes longer than most tests, and three at once would
# crowd a small machine.
RUNNING = {}
VERSIONS = {}


def engine_for(key):
    if RUNNING.get("key") != key:
        if RUNNING:
            RUNNING.pop("engine").quit()
        RUNNING["engine"] = engines.start(key, SCRATCH)
        RUNNING["key"] = key
        VERSIONS[key] = "%s %s" % (RUNNING["engine"].name, RUNNING["engine"].version)
        print("\n%s\n" % VERSIONS[key], file=sys.stderr)
    return RUNNING["engine"]


SCRATCH = None


def setUpModule():
    global SCRATCH
    SCRATCH = tempfile.mkdtemp(prefix="kesmora-page-")


def tearDownModule():
    if RUNNING:
        RUNNING.pop("engine").quit()
    shutil.rmtree(SCRATCH, ignore_errors=True)
    if ARGS.versions and VERSIONS:
        with open(ARGS.versions, "w") as f:
            f.write("".join(VERSIONS[key] + "\n" for key in engines.ENGINES if key in VERSIONS))


class EngineTest(unittest.TestCase):
    """A test in one engine, ENGINE, on a freshly loaded page. The page must say nothing to the
    console (no script error, no request that the Content-Security-Policy had to stop), unless
    the test expects it to (quiet = False)."""

    ENGINE = None
    quiet = True

    @classmethod
    def setUpClass(cls):
        cls.engine = engine_for(cls.ENGINE)

    def setUp(self):
        self.page = Page(self.engine)
        self.folder = tempfile.mkdtemp(dir=SCRATCH)
        # What earlier tests left in the logs is theirs.
        self.engine.console_problems()
        self.engine.requests()
        self.page.load()

    def tearDown(self):
        if self.quiet:
            self.assertEqual(self.engine.console_problems() + self.page.problems(), [])

    def game(self, name, edition=US, change=None):
        folder = os.path.join(self.folder, name)
        make_game(folder, edition, change)
        return folder

    def cli_file(self, args, name="Kesmora.exe.000.exe"):
        """The file and the output of kesmora-patch with these arguments on a fresh game."""
        game = self.game("command line")
        cli = run_cli(game, args)
        self.assertEqual(cli.returncode, 0, cli.stderr)
        return read(os.path.join(game, name)), cli.stdout


class Jobs(EngineTest):

    def folder_for(self, job, who):
        if job.files:
            return self.game("%s, %s" % (job.what, who), job.game, job.change)
        folder = os.path.join(self.folder, "%s, %s" % (job.what, who))
        os.makedirs(folder)
        return folder

    def test_jobs_give_the_command_lines_file_and_the_dialogs_messages(self):
        for job in JOBS:
            with self.subTest(job.what):
                self.page.load()
                self.check_job(job)

    def test_data_files_with_a_byte_order_mark_make_what_single_bytes_make(self):
        # As Notepad's "Unicode" and PowerShell's > save them: the page, the dialog and the
        # command line read them as the same text, and make the same file as from single bytes.
        cases = [((name,), codec, None) for name in (PATCH_FILE, OFFSETS)
                 for codec in BYTE_ORDER_MARKS]
        cases.append(((PATCH_FILE, OFFSETS), "utf-16-be", "\u00c4rger"))
        for names, codec, section in cases:
            what = "%s in %s%s" % (" and ".join(names), codec, ", a custom section" if section else "")
            job = Job(what, change=with_mark(names, codec, section),
                      edition="custom" if section else None, section=section,
                      cli_edition=section)
            with self.subTest(what):
                plain = self.game(what + ", single bytes", change=with_mark((), codec, section))
                self.assertEqual(run_cli(plain, job.cli_args()).returncode, 0)
                self.page.load()
                self.check_job(job)
                self.assertEqual(self.page.save_offered(),
                                 read(os.path.join(plain, "Kesmora.exe.000.exe")))

    def check_job(self, job):
        if job.files:
            self.page.pick(self.folder_for(job, "page"))
        self.page.choose(job)
        if job.slow:
            self.assertEqual(self.page.text("world-map-value"), str(job.value))
        shown = self.page.patch()
        offered = self.page.offered()

        dialog = run_dialog(self.folder_for(job, "dialog"), job, job.version())
        self.assertEqual(shown, [without_copy_note(message) for message in dialog])
        cli_game = self.folder_for(job, "command line")
        cli = run_cli(cli_game, job.cli_args())
        if job.succeeds:
            self.assertEqual(cli.returncode, 0, cli.stderr)
            self.assertEqual(offered, "Kesmora.exe.000.exe")
            self.assertEqual(cli.stdout, message_lines(shown) + (offered + "\n").encode())
            made = read(os.path.join(cli_game, offered))
            self.assertNotEqual(made, read(os.path.join(cli_game, EXE)))
            self.assertEqual(self.page.save_offered(), made)
        else:
            self.assertIsNone(offered)
            self.assertEqual(cli.returncode, 1, cli.stdout)
            # kesmora-patch checks before it writes, so it stops where the dialog's job fails:
            # its messages are the last of the dialog's.
            cli_messages = cli.stderr.decode().splitlines()
            if not job.files:
                # Only the command line says where it looked, after the job's message.
                hints = next(i for i, line in enumerate(cli_messages)
                             if line.startswith("Looked for "))
                self.assertTrue(cli_messages[-1].startswith("Run kesmora-patch in the game's "
                                                            "folder"), cli_messages)
                cli_messages = cli_messages[:hints]
            if job.explained:
                # Each front end says what the target is in its own words, after the job's.
                self.assertEqual((shown.pop(), cli_messages.pop()), job.explained)
            self.assertTrue(cli_messages)
            self.assertEqual(shown[len(shown) - len(cli_messages):], cli_messages)

    def test_after_a_main_patch_that_does_not_match_the_page_says_what_the_target_is(self):
        labels = ["US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D", "Big5"]
        other_build = (" It may be another build of the game, or modified: kesmora-patch "
                       "identify Kesmora.exe tells more.")
        # The target's edition and how it was changed, the edition chosen, the page's words.
        cases = [(target, None, chosen,
                  "This Kesmora.exe is the %s edition: choose %s and press Patch again."
                  % (labels[target], labels[target]))
                 for target in range(5) for chosen in range(5) if chosen != target]
        cases += [
            (US, made_with("-r", "1280x1024", "-w"), US,
             "Kesmora.exe is already patched: [US 1.02D] at 1280x1024, world map slowed to "
             "40000. Patch the original Kesmora.exe instead."),
            (4, made_with("-r", "640x480"), 1,
             "Kesmora.exe is already patched: [BIG5] at 640x480, world map not slowed. Patch the "
             "original Kesmora.exe instead."),
            (1, damaged_patch, 0,
             "Kesmora.exe matches no section of patchData.ini. The closest is [UK 1.02E], where "
             "10 of 11 patches match." + other_build),
            (US, custom_section, 2,
             "This Kesmora.exe fits section [Kesmora95]: type Kesmora95 in the box beside the "
             "last button, choose that button and press Patch again."),
        ]
        picked = None
        for target, change, chosen, words in cases:
            with self.subTest(target=target, change=change and change.__name__, chosen=chosen):
                if (target, change) != picked:
                    self.page.load()
                    self.page.pick(self.game("%d %s" % (target, change and change.__name__),
                                             target, change))
                    picked = (target, change)
                self.page.click_radio("edition", EDITION_VALUES[chosen])
                shown = self.page.patch()
                self.assertEqual(shown[-1], words)
                self.assertEqual(len(shown), 3, shown)
                self.assertIsNone(self.page.offered())

    def test_the_edition_is_found_and_chosen_when_the_files_are_picked(self):
        for what, edition, change, radio, section, line in FOUND_EDITIONS:
            with self.subTest(what):
                self.page.load()
                # Another edition first, so that the choice is seen to move.
                self.page.click_radio("edition", "custom")
                self.page.pick(self.game(what, edition, change))
                self.assertEqual(self.page.text("detected"), line)
                self.assertEqual(self.page.checked("edition"), radio)
                self.assertEqual(self.page.value("custom-section"), section or "")

    def test_without_one_fitting_edition_the_page_says_why_and_chooses_nothing(self):
        for what, change, line in NO_EDITION_FITS:
            with self.subTest(what):
                self.page.load()
                self.page.click_radio("edition", "fr")
                self.page.pick(self.game(what, US, change))
                self.assertEqual(self.page.text("detected"), line)
                self.assertEqual(self.page.checked("edition"), "fr")

    def test_the_world_map_starts_as_the_dialogs_and_the_slider_follows_the_check_box(self):
        slider = "return [document.getElementById('world-map').min, " \
                 "document.getElementById('world-map').max, document.getElementById('world-map').disabled]"
        self.assertEqual(self.engine.run(slider), ["10", "10000", True])
        self.assertEqual(self.page.value("world-map"), "20")
        self.assertEqual(self.page.text("world-map-value"), "40000")
        self.engine.click("#slow-world-map")
        self.assertEqual(self.engine.run(slider)[2], False)
        self.engine.focus("#world-map")
        self.engine.press("Home")
        self.assertEqual(self.page.text("world-map-value"), "20000")
        self.engine.click("#slow-world-map")
        self.assertEqual(self.engine.run(slider)[2], True)

    def test_the_new_file_takes_the_next_name_free_among_the_files_picked(self):
        if self.ENGINE != "chromium":
            # Firefox's BiDi refuses a folder for a file input, and WebKitWebDriver gives the
            # folder as one empty file: the folder's files are found as dropped files are.
            self.skipTest("the driver cannot give a file input a folder")
        game = self.game("folder")
        write(os.path.join(game, "Kesmora.exe.000.exe"), b"an earlier copy")
        os.makedirs(os.path.join(game, "saves"))
        write(os.path.join(game, "saves", "Kesmora.exe.001.exe"), b"not in the game's folder")
        self.page.pick_folder(game)
        self.assertEqual(self.page.text("detected"), "Edition found in these files: US 1.02D")
        self.page.patch()
        self.assertEqual(self.page.offered(), "Kesmora.exe.001.exe")
        cli = run_cli(game, ["--edition", "us"])
        self.assertEqual(cli.stdout.splitlines()[-1], b"Kesmora.exe.001.exe")
        self.assertEqual(self.page.save_offered(), read(os.path.join(game, "Kesmora.exe.001.exe")))

    def test_dropped_files_are_found_by_name_in_any_letter_case(self):
        game = self.game("dropped")
        self.page.drop({"KESMORA.EXE": read(os.path.join(game, EXE)),
                        "PatchData.INI": read(os.path.join(game, PATCH_FILE)),
                        "customoffsets.ini": read(os.path.join(game, OFFSETS)),
                        "KESMORA.EXE.000.EXE": b"an earlier copy",
                        "readme.txt": b"not the game's"})
        self.assertEqual(self.page.text("detected"), "Edition found in these files: US 1.02D")
        self.page.patch()
        self.assertEqual(self.page.offered(), "Kesmora.exe.001.exe")
        run_cli(game, ["--edition", "us"])
        self.assertEqual(self.page.save_offered(), read(os.path.join(game, "Kesmora.exe.000.exe")))

    def test_a_failed_job_withdraws_the_file_of_the_job_before(self):
        self.page.pick(self.game("again"))
        for press in range(2):
            self.page.patch()
            # Every job starts from the files picked: the same name again.
            self.assertEqual(self.page.offered(), "Kesmora.exe.000.exe", press)
        self.page.click_radio("edition", "uk")
        self.assertEqual(self.page.patch()[:2], ["Patch 1: patch did not match data from file",
                                                 "Failed to apply patch"])
        self.assertIsNone(self.page.offered())
        self.page.click_radio("edition", "us")
        # The README's picture: a whole job, with the world map slowed down.
        self.engine.click("#slow-world-map")
        self.engine.focus("#world-map")
        self.engine.press(*("ArrowRight",) * 5)
        self.page.patch()
        self.assertEqual(self.page.offered(), "Kesmora.exe.000.exe")
        if ARGS.screenshots:
            self.engine.screenshot(os.path.join(ARGS.screenshots,
                                                "kesmora-patcher-%s.png" % self.ENGINE))


class Busy(EngineTest):
    """While it reads files or runs a job, the page says so, and Patch starts nothing."""

    def test_while_files_are_read_the_page_says_so_and_patch_waits(self):
        self.engine.run(DROP_SLOW_FILE)
        self.assertEqual(self.page.state(), {"status": READING, "bar": True, "unavailable": True,
                                             "why": READING_WHY})
        self.engine.click("#patch")
        self.assertEqual(self.page.messages(), [])
        self.assertEqual(self.page.state()["status"], READING)
        self.engine.run("window.finishReading()")
        self.page.wait_until_idle()
        self.assertEqual(self.page.state(), IDLE_STATE)
        # The file read is the page's now: a job finds it, and the two others missing.
        alone = os.path.join(self.folder, "no data files")
        os.makedirs(alone)
        write(os.path.join(alone, EXE), b"MZ")
        self.assertEqual(self.page.patch(), run_dialog(alone, Job("x"), US))

    def test_while_a_job_runs_the_page_says_so_and_a_second_press_starts_nothing(self):
        self.page.pick(self.game("busy"))
        # Each state that the status line shows, and a second press on Patch as soon as the
        # job has begun.
        self.engine.run("""
            window.seen = [];
            const patch = document.getElementById('patch');
            new MutationObserver(() => {
              seen.push((function () { %s })());
              if (seen.length === 1) patch.click();
            }).observe(document.getElementById('status'), {childList: true, characterData: true,
                                                           subtree: true});
        """ % STATE)
        messages = self.page.patch()
        self.assertEqual(self.engine.run("return window.seen"), [
            {"status": PATCHING, "bar": True, "unavailable": True, "why": PATCHING_WHY},
            IDLE_STATE])
        # One job: one file made and offered, one set of messages.
        self.assertEqual(self.engine.run("return window.keptBlobs.size"), 1)
        self.assertEqual(messages, run_dialog(self.game("dialog"), Job("x"), US))
        self.assertEqual(self.page.offered(), "Kesmora.exe.000.exe")


class Keyboard(EngineTest):

    def test_a_whole_job_by_keyboard_alone(self):
        game = self.game("keyboard")
        self.engine.run("document.activeElement.blur()")
        # The file inputs, each reached with Tab; the driver stands in for the system's file
        # chooser that Enter or Space would open.
        for element_id, name in (("exe", EXE), ("patch-file", PATCH_FILE), ("offsets", OFFSETS)):
            self.engine.press("Tab")
            self.assertEqual(self.page.active(), element_id)
            self.engine.set_files("#" + element_id, [os.path.join(game, name)])
            self.engine.focus("#" + element_id)
        self.page.wait_until_idle()
        steps = [
            ("folder", ()),
            ("resolution=1024x768", ("ArrowDown",)),        # to 1280x1024
            ("slow-world-map", ("Space",)),
            ("world-map", ("ArrowRight",) * 3),             # 46000
            ("edition=us", ("ArrowDown", "ArrowUp")),       # to UK and back to US, as found
            ("custom-section", ()),
            ("patch", ("Enter",)),
        ]
        for expected, keys in steps:
            self.engine.press("Tab")
            self.assertEqual(self.page.active(), expected)
            self.engine.press(*keys)
        self.page.wait_until_idle()
        self.assertEqual(self.page.checked("resolution"), "1280x1024")
        self.assertEqual(self.page.checked("edition"), "us")
        made, stdout = self.cli_file(["-r", "1280x1024", "--slow-world-map=46000", "-E", "us"])
        self.assertEqual(message_lines(self.page.messages()) + b"Kesmora.exe.000.exe\n", stdout)
        self.engine.press("Tab")
        self.assertEqual(self.page.active(), "download")
        self.assertEqual(self.engine.downloaded("#download", keys=("Enter",)), made)


def axe_violations(engine):
    """axe-core's WCAG 2.1 A and AA rules on the page as it stands: their violations."""
    if not engine.run("return typeof axe === 'object'"):
        with open(AXE, encoding="utf-8") as f:
            engine.run(f.read())
    return engine.run_async("""
        const result = await axe.run(document, {runOnly: {type: 'tag', values: arguments[0]},
                                                resultTypes: ['violations']});
        return result.violations.map((v) => v.id + ': ' + v.help + ' (' +
            v.nodes.map((n) => n.target.join(' ')).join(', ') + ')');
    """, WCAG_21_AA)


class Accessibility(EngineTest):

    def audit(self, engine):
        return axe_violations(engine)

    def audit_page(self, engine, page, scheme, screenshot=None):
        """The page after a whole job, and while it reads a file: no violation in either."""
        self.assertEqual(engine.run("return matchMedia('(prefers-color-scheme: dark)').matches"),
                         scheme == "dark")
        page.pick(self.game("audit " + scheme))
        engine.click("#slow-world-map")
        page.patch()
        self.assertEqual(page.offered(), "Kesmora.exe.000.exe")
        self.assertEqual(self.audit(engine), [], scheme + ", after a job")
        if screenshot:
            engine.screenshot(screenshot)
        engine.run(DROP_SLOW_FILE)
        self.assertEqual(self.audit(engine), [], scheme + ", while a file is read")
        engine.run("window.finishReading()")
        page.wait_until_idle()
        return engine.run("return [getComputedStyle(document.body).backgroundColor, "
                          "getComputedStyle(document.body).color]")

    def test_axe_finds_no_wcag_21_aa_violation_in_the_light_and_the_dark_scheme(self):
        light = self.audit_page(self.engine, self.page, "light")
        dark_engine = engines.start(self.ENGINE, os.path.join(self.folder, "dark"), dark=True)
        try:
            dark_page = Page(dark_engine)
            dark_page.load()
            # The README's picture of the dark scheme, from Chromium.
            picture = ARGS.screenshots and self.ENGINE == "chromium" and \
                os.path.join(ARGS.screenshots, "kesmora-patcher-dark.png")
            dark = self.audit_page(dark_engine, dark_page, "dark", picture)
            self.assertEqual(dark_engine.console_problems() + dark_page.problems(), [])
        finally:
            dark_engine.quit()
        # The page follows the scheme: light text on a dark ground, and the other way round.
        self.assertEqual(light, ["rgb(236, 234, 228)", "rgb(29, 29, 29)"])
        self.assertEqual(dark, ["rgb(22, 23, 25)", "rgb(236, 235, 231)"])

    def test_messages_and_states_are_in_live_regions(self):
        page = self.page
        page.pick(self.game("live"))
        page.patch()
        live = """
            const element = document.querySelector(arguments[0]);
            const region = element.closest('[aria-live], [role=status], [role=alert], [role=log]');
            return region ? (region.getAttribute('aria-live') || region.getAttribute('role')) : null;
        """
        for selector in ("#messages li", "#status", "#detected"):
            self.assertIn(self.engine.run(live, selector), ("polite", "status"), selector)


class AnySize(EngineTest):
    """The page reads only the parts of the target that a job compares, and offers the picked
    file with the job's bytes laid over it: the same file as kesmora-patch makes, at any size."""

    def test_a_3_gib_target_costs_the_memory_and_reads_of_its_patches_and_gives_the_same_file(self):
        # The game as it comes, for the memory that the page needs anyway.
        self.page.pick(self.game("small"))
        self.page.patch()
        self.assertEqual(self.page.offered(), "Kesmora.exe.000.exe")
        small_memory = self.page.worker_reads()[2]
        self.assertGreater(small_memory, 0)

        # 3 GiB, with patch lines past 2 GiB and at the last byte.
        size, lines = 3 * GiB, 64
        self.page.load()
        game = self.game("large", change=spread_patches(size, lines))
        game_bytes = os.path.getsize(os.path.join(self.game("plain"), EXE))
        # The command line's file takes room on the disk: none of it stays past the test.
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.page.pick(game)
        self.assertEqual(self.page.text("detected"), "Edition found in these files: US 1.02D")
        shown = self.page.patch()
        cli_game = self.game("large, command line", change=spread_patches(size, lines))
        cli = run_cli(cli_game, ["--edition", "us"])
        self.assertEqual(cli.returncode, 0, cli.stderr)
        self.assertEqual(cli.stdout, message_lines(shown) + b"Kesmora.exe.000.exe\n")
        self.assertEqual(self.page.offered(), "Kesmora.exe.000.exe")
        read_bytes, reads, memory = self.page.worker_reads()
        # The data files whole, and a few blocks around each patch: nowhere near the file.
        data_files = sum(os.path.getsize(os.path.join(cli_game, name))
                         for name in (PATCH_FILE, OFFSETS))
        self.assertGreater(reads, 0)
        self.assertGreaterEqual(read_bytes, data_files)
        self.assertLess(read_bytes, 4 << 20)
        self.assertEqual(memory, small_memory)
        # All of the file but zeros: the game's own bytes, and around each patch past them.
        windows = [[0, game_bytes]] + [[offset - 100, min(size, offset + 100)]
                                       for offset in spread_offsets(game_bytes, size, lines)]
        made = os.path.join(cli_game, "Kesmora.exe.000.exe")
        self.assertEqual(self.page.offered_windows(windows),
                         (os.path.getsize(made), read_windows(made, windows)))


# What the page says of a picked Kesmora.exe that no longer reads as it did.
PICK_AGAIN = ("Kesmora.exe could not be read as it was when it was picked: it may have been "
              "changed, moved or removed since. Pick it again.")
COPY_FAILED = ["Error copying Kesmora.exe to Kesmora.exe.000.exe: I/O error",
               "Error copying data to new executable", PICK_AGAIN]

# (what, when, change): Kesmora.exe changed on the disk after it was picked, before Patch or
# before the offered file is saved.
CHANGED_TARGETS = [
    ("rewritten before Patch", "patch", rewritten),
    ("removed before Patch", "patch", os.remove),
    ("rewritten before the save", "save", rewritten),
    ("removed before the save", "save", os.remove),
]


class ChangedTarget(EngineTest):
    """The page reads the picked target as the job needs it, and the browser reads the rest of
    it when the file is saved: a target that changed meanwhile is named, and gives no file."""

    def test_a_target_changed_after_it_was_picked_is_named_and_no_file_is_made_of_it(self):
        for what, when, change in CHANGED_TARGETS:
            with self.subTest(what):
                self.page.load()
                game = self.game(what)
                self.page.pick(game)
                if when == "patch":
                    change(os.path.join(game, EXE))
                    self.assertEqual(self.page.patch(), COPY_FAILED)
                    self.assertIsNone(self.page.offered())
                    continue
                shown = self.page.patch()
                self.assertEqual(self.page.offered(), "Kesmora.exe.000.exe")
                change(os.path.join(game, EXE))
                if self.engine.downloads_files:
                    engines.empty_folder(self.engine.downloads)
                self.engine.click("#download")
                engines.wait_for(lambda: self.page.offered() is None, "the file to be withdrawn")
                self.assertEqual(self.page.messages(), shown + [PICK_AGAIN])
                if self.engine.downloads_files:
                    self.assertEqual(os.listdir(self.engine.downloads), [])

    def test_an_unchanged_target_is_saved_after_the_check(self):
        # Without this, a check that always failed would pass the test above.
        game = self.game("unchanged")
        self.page.pick(game)
        self.page.patch()
        run_cli(game, ["--edition", "us"])
        self.assertEqual(self.page.save_offered(), read(os.path.join(game, "Kesmora.exe.000.exe")))


class Unforeseen(EngineTest):
    """What the worker reads before a run is what the module says the run compares; a run that
    reads anything else is run again once that has been read."""

    def job_reads(self, url=None):
        """A whole job on a fresh game in the page at `url`: the number of reads that it made,
        once its file is seen to be the command line's."""
        self.page.load(url)
        game = self.game("game %s" % bool(url))
        self.page.pick(game)
        self.assertEqual(self.page.text("detected"), "Edition found in these files: US 1.02D")
        shown = self.page.patch()
        cli = run_cli(game, ["--edition", "us"])
        self.assertEqual(cli.stdout, message_lines(shown) + b"Kesmora.exe.000.exe\n")
        self.assertEqual(self.page.save_offered(), read(os.path.join(game, "Kesmora.exe.000.exe")))
        return self.page.worker_reads()[1]

    def test_with_nothing_read_ahead_each_run_reads_what_it_needs_and_gives_the_same_file(self):
        # The page with a worker that reads nothing ahead: every part is read after a run that
        # needed it, which then runs again.
        with open(ARGS.page, encoding="utf-8") as f:
            page = f.read()
        plan = "const count = timed('plan', call.readPlan);"
        self.assertEqual(page.count(plan), 1)
        blind = os.path.join(self.folder, "nothing read ahead.html")
        with open(blind, "w", encoding="utf-8") as f:
            f.write(page.replace(plan, "const count = 0;"))
        foreseen = self.job_reads()
        self.assertGreater(self.job_reads("file://" + urllib.parse.quote(blind)), foreseen)


class Offline(EngineTest):
    """Nothing leaves the machine: the page makes no request, and may make none."""

    quiet = False

    def test_a_whole_job_requests_nothing_but_the_page(self):
        self.page.pick(self.game("game"))
        self.page.patch()
        self.page.save_offered()
        own, network = self.engine.requests()
        self.assertEqual([url for url in own if not url.startswith(("blob:", "data:"))
                          and url != page_url()], [])
        self.assertEqual(network, [])
        self.assertEqual(self.engine.console_problems() + self.page.problems(), [])

    def test_the_engines_own_tool_sees_a_request_where_a_page_makes_one(self):
        # Without this, a tool that sees nothing would pass the test above.
        control, url = os.path.join(self.folder, "requests.html"), self.engine.control_url
        with open(control, "w") as f:
            f.write('<!doctype html><title>control</title><img src="%s" alt="">' % url)
        self.engine.load("file://" + urllib.parse.quote(control))
        engines.wait_for(lambda: any(url in seen for seen in self.engine.requests()[1]),
                         "the engine's tool to see the request", seconds=10)

    def test_the_content_security_policy_stops_any_request(self):
        outcome = self.engine.run_async("""
            const violations = [];
            document.addEventListener('securitypolicyviolation',
                                      (event) => violations.push(event.effectiveDirective));
            const fetched = await fetch('http://127.0.0.1:9/').then(() => 'fetched', () => 'refused');
            await new Promise((resolve) => setTimeout(resolve, 100));
            return [fetched, violations];
        """)
        self.assertEqual(outcome, ["refused", ["connect-src"]])
        self.assertEqual(self.engine.requests()[1], [])


# What the page says in words, as a player reads and hears it: each element's own text (its
# text nodes, with %s for each child element that shows a text of its own, such as the note's
# <code>), and the accessible names and placeholders. The values that the page computes (the
# world map's <output>) are left out.
PAGE_WORDS = """
    const texts = [];
    for (const element of document.querySelectorAll('main *')) {
      if (element.closest('output, code')) continue;
      const own = [...element.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE);
      if (!own.some((node) => node.data.trim())) continue;
      texts.push([...element.childNodes].map((node) =>
        node.nodeType === Node.TEXT_NODE ? node.data
          : node.matches('output') || !node.textContent.trim() ? '' : '%s')
        .join('').replace(/\\s+/g, ' ').trim());
    }
    for (const element of document.querySelectorAll('[aria-label], [placeholder]')) {
      for (const name of ['aria-label', 'placeholder']) {
        if (element.hasAttribute(name)) texts.push(name + ': ' + element.getAttribute(name));
      }
    }
    return [document.documentElement.lang, document.title, texts];
"""
# The page's texts that stay as they are in every language: names of the program, files,
# resolutions and editions.
NAMES = {"Kesmora Patcher", EXE, PATCH_FILE, OFFSETS, *RESOLUTIONS, "US 1.02D", "UK 1.02E",
         "GR 1.02D", "FR 1.02D", "Big5"}


def catalogue(language):
    """The translations of po/LANGUAGE.po, compiled as the build compiles them (no fuzzy
    entries), or of the template into English for "en"."""
    po = os.path.join(CATALOGUES, language + ".po")
    if language == "en":
        po = subprocess.run(["msgen", os.path.join(CATALOGUES, "kesmora-patcher.pot")],
                            capture_output=True, check=True).stdout
        compiled = subprocess.run(["msgfmt", "-o", "-", "-"], input=po, capture_output=True,
                                  check=True).stdout
    else:
        compiled = subprocess.run(["msgfmt", "-o", "-", po], capture_output=True,
                                  check=True).stdout
    path = os.path.join(SCRATCH, language + ".mo")
    write(path, compiled)
    with open(path, "rb") as f:
        return gettext.GNUTranslations(f)


def translated_words(words, translation):
    """PAGE_WORDS of the English page as a translation shows them."""
    lang, title, texts = words
    def one(text):
        name, colon, value = text.partition(": ")
        if name in ("aria-label", "placeholder") and colon:
            return name + ": " + translation.gettext(value)
        return translation.gettext(text)
    return [title, [one(text) for text in texts]]


class Languages(EngineTest):
    """The page in the player's language: the browser's preferred languages, or the one asked
    for in the page's address (#lang=), choose a catalogue of po/; English stays as it is."""

    # (preferred languages, catalogue, the page's lang): a region falls back to its language.
    PREFERRED = [
        (["de-DE", "de"], "de", "de"),
        (["fr-CA", "fr"], "fr", "fr"),
        (["zh-TW", "zh"], "zh_TW", "zh-TW"),
    ]

    def english_words(self):
        english = self.engine.run(PAGE_WORDS)
        self.assertEqual(english[0], "en")
        # Every text of the page is in the catalogues, or a name that stays.
        template = catalogue("en")
        for text in english[2]:
            value = text.split(": ", 1)[1] if text.startswith(("aria-label: ", "placeholder: ")) \
                else text
            self.assertTrue(value in NAMES or value in template._catalog, value)
        return english

    def test_the_preferred_language_shows_every_text_and_lang_and_axe_finds_nothing(self):
        english = self.english_words()
        for preferred, language, lang in self.PREFERRED:
            with self.subTest(language):
                translation = catalogue(language)
                engine = engines.start(self.ENGINE, os.path.join(self.folder, language),
                                       languages=preferred)
                try:
                    page = Page(engine)
                    page.load()
                    words = engine.run(PAGE_WORDS)
                    self.assertEqual(words[0], lang)
                    self.assertEqual(words[1:], translated_words(english, translation))
                    # Its own words while it works, and the module's line of the edition found.
                    engine.run(DROP_SLOW_FILE)
                    self.assertEqual(page.state(), {
                        "status": translation.gettext(READING), "bar": True, "unavailable": True,
                        "why": translation.gettext(READING_WHY)})
                    engine.run("window.finishReading()")
                    page.wait_until_idle()
                    page.pick(self.game("preferred " + language))
                    self.assertEqual(page.text("detected"), translation.gettext(
                        "Edition found in these files: %s") % "US 1.02D")
                    page.patch()
                    self.assertEqual(page.text("download"),
                                     translation.gettext("Save %s") % "Kesmora.exe.000.exe")
                    self.assertEqual(axe_violations(engine), [])
                    if ARGS.screenshots and self.ENGINE == "chromium" and language == "de":
                        engine.screenshot(os.path.join(ARGS.screenshots,
                                                       "kesmora-patcher-de.png"))
                    # English asked for in the address, whatever the browser prefers.
                    page.ask("#lang=en")
                    self.assertEqual(engine.run(PAGE_WORDS), english)
                    self.assertEqual(engine.console_problems() + page.problems(), [])
                finally:
                    engine.quit()

    def test_a_language_asked_for_in_the_address_is_shown_and_one_without_a_catalogue_is_not(self):
        english = self.english_words()
        for address, language in (("#lang=de", "de"), ("#lang=fr_CA", "fr"),
                                  ("#lang=zh-Hant", "zh_TW"), ("#lang=it", None),
                                  ("#lang=", None)):
            with self.subTest(address):
                self.page.ask(address)
                words = self.engine.run(PAGE_WORDS)
                if language is None:
                    self.assertEqual(words, english)
                else:
                    self.assertEqual(words[1:], translated_words(english, catalogue(language)))
        # A language that has no catalogue, preferred by the browser: English.
        engine = engines.start(self.ENGINE, os.path.join(self.folder, "it"),
                               languages=["it-IT", "it"])
        try:
            page = Page(engine)
            page.load()
            self.assertEqual(engine.run(PAGE_WORDS), english)
        finally:
            engine.quit()


SUITES = (Jobs, Busy, Keyboard, Accessibility, AnySize, ChangedTarget, Unforeseen, Offline,
          Languages)
CLASS_PREFIX = {"chromium": "Chromium", "firefox": "Firefox", "webkitgtk": "WebKitGTK"}


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--sample-maker", required=True)
    parser.add_argument("--dialog-job", required=True)
    parser.add_argument("--engines", default=",".join(engines.ENGINES))
    parser.add_argument("--screenshots", help="folder for pictures of the page")
    parser.add_argument("--versions", help="file to write each engine's name and version to")
    ARGS, rest = parser.parse_known_args()
    for name in ("cli", "sample_maker", "dialog_job"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    for name in ("screenshots", "versions"):
        if getattr(ARGS, name):
            setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    if ARGS.screenshots:
        os.makedirs(ARGS.screenshots, exist_ok=True)
    # The suites once per engine, named so that each engine's run together.
    module = sys.modules[__name__]
    for key in ARGS.engines.split(","):
        for suite in SUITES:
            name = CLASS_PREFIX[key] + suite.__name__
            setattr(module, name, type(name, (suite,), {"ENGINE": key}))
    for suite in SUITES + (EngineTest,):
        delattr(module, suite.__name__)
    unittest.main(module=module, argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
