#!/usr/bin/python3
"""The page kesmora-patcher.html in headless Chromium, held against the native programs.

    page_test.py --page HTML --cli KESMORA_PATCH --sample-maker MAKE_SAMPLE_GAME
                 --dialog-job DIALOG_JOB [--screenshot PNG] [unittest arguments]

For each job the page runs from file://, its messages must equal the dialog's (dialog-job, the
dialog's Patch command over its fake window system) and its file must equal, byte for byte,
what kesmora-patch makes from the same files and choices.
"""
import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ARGS = None
WAIT_SECONDS = 20

EXE, PATCH_FILE, OFFSETS = "Kesmora.exe", "patchData.ini", "customOffsets.ini"
US = 0
# The radio values of the page's edition buttons, in the dialog's version order.
EDITION_VALUES = ["us", "uk", "gr", "fr", "big5"]
RESOLUTIONS = ["640x480", "800x600", "1024x768", "1280x1024", "1600x1200"]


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


def damaged_patch(folder):
    """One byte of the target changed inside a patch of its edition: no section fits."""
    path = os.path.join(folder, EXE)
    data = bytearray(read(path))
    data[0x2125] ^= 0xFF
    write(path, bytes(data))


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
        self.slider_keys = slider_keys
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


class Page:
    """The page in the browser, through the ids it promises to keep."""

    def __init__(self, driver):
        self.driver = driver

    def load(self):
        self.driver.get(page_url())
        WebDriverWait(self.driver, WAIT_SECONDS).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def text(self, element_id):
        return self.element(element_id).get_attribute("textContent")

    def wait_until_idle(self):
        WebDriverWait(self.driver, WAIT_SECONDS).until(lambda d: self.element("patch").is_enabled())

    def pick(self, folder):
        for element_id, name in (("exe", EXE), ("patch-file", PATCH_FILE), ("offsets", OFFSETS)):
            self.element(element_id).send_keys(os.path.join(folder, name))
        self.wait_until_idle()

    def pick_folder(self, folder):
        self.element("folder").send_keys(folder)
        self.wait_until_idle()

    def drop(self, files):
        """Drops files, {name: bytes}, onto the page as a player's drag and drop would."""
        encoded = {name: base64.b64encode(data).decode("ascii") for name, data in files.items()}
        self.driver.execute_script("""
            const transfer = new DataTransfer();
            for (const [name, text] of Object.entries(arguments[0])) {
              const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
              transfer.items.add(new File([bytes], name));
            }
            document.getElementById('files').dispatchEvent(
                new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
        """, encoded)
        self.wait_until_idle()

    def radio(self, group, value):
        return self.driver.find_element(By.CSS_SELECTOR, "input[name=%s][value='%s']" % (group, value))

    def checked(self, group):
        return self.driver.find_element(By.CSS_SELECTOR, "input[name=%s]:checked" % group) \
            .get_attribute("value")

    def choose(self, job):
        self.radio("resolution", RESOLUTIONS[job.resolution]).click()
        if job.section is not None:
            self.element("custom-section").clear()
            self.element("custom-section").send_keys(job.section)
        if job.edition:
            self.radio("edition", job.edition).click()
        if job.slow:
            self.element("slow-world-map").click()
            if job.slider_keys:
                self.element("world-map").send_keys(*job.slider_keys)

    def patch(self):
        self.element("patch").click()
        return self.messages()

    def messages(self):
        return [item.get_attribute("textContent")
                for item in self.driver.find_elements(By.CSS_SELECTOR, "#messages li")]

    def offered(self):
        """The offered file's name, or None when the page offers none."""
        link = self.element("download")
        name, href = link.get_dom_attribute("download"), link.get_dom_attribute("href")
        if not link.is_displayed():
            assert name is None and href is None, "a hidden link still holds a file"
            return None
        assert href.startswith("blob:"), href
        return name

    def save_offered(self, downloads):
        for old in os.listdir(downloads):
            os.remove(os.path.join(downloads, old))
        name = self.element("download").get_dom_attribute("download")
        self.element("download").click()
        path = os.path.join(downloads, name)
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            if os.path.exists(path) and not any(n.endswith(".crdownload") for n in os.listdir(downloads)):
                return read(path)
            time.sleep(0.05)
        raise AssertionError("the page's file %s was not saved" % name)


def page_url():
    return "file://" + urllib.parse.quote(os.path.abspath(ARGS.page))


def start_browser(profile, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    # Without the flags on networking, Chromium reaches out to its services by itself.
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1000,900", "--user-data-dir=" + profile):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver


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


# One browser for all tests: starting it takes longer than most tests.
BROWSER = {}


def setUpModule():
    scratch = tempfile.mkdtemp(prefix="kesmora-page-")
    downloads = os.path.join(scratch, "downloads")
    os.makedirs(downloads)
    BROWSER.update(scratch=scratch, downloads=downloads,
                   driver=start_browser(os.path.join(scratch, "profile"), downloads))


def tearDownModule():
    BROWSER["driver"].quit()
    shutil.rmtree(BROWSER["scratch"], ignore_errors=True)


class BrowserTest(unittest.TestCase):
    def setUp(self):
        self.driver = BROWSER["driver"]
        self.downloads = BROWSER["downloads"]
        self.page = Page(self.driver)
        self.folder = tempfile.mkdtemp(dir=BROWSER["scratch"])
        # What earlier tests left in the logs is theirs.
        self.driver.get_log("browser")
        self.driver.get_log("performance")
        self.page.load()


class PageTest(BrowserTest):

    def tearDown(self):
        # The page said nothing to the console: no script error, no request that the
        # Content-Security-Policy had to stop.
        self.assertEqual([entry["message"] for entry in self.driver.get_log("browser")], [])

    def game(self, name, edition=US, change=None):
        folder = os.path.join(self.folder, name)
        make_game(folder, edition, change)
        return folder

    def folder_for(self, job, who):
        if job.files:
            return self.game("%s, %s" % (job.what, who), job.game, job.change)
        folder = os.path.join(self.folder, "%s, %s" % (job.what, who))
        os.makedirs(folder)
        return folder

    def test_jobs_give_the_command_lines_file_and_the_dialogs_messages(self):
        # Each resolution, with each edition as the page finds it.
        jobs = [Job("%s, %s as found" % (RESOLUTIONS[r], EDITION_VALUES[r]), resolution=r,
                    game=r, edition=None) for r in range(5)]
        jobs += [
            Job("GR chosen by hand", game=2, edition="gr"),
            Job("slowed world map at its starting value", resolution=3, slow=True),
            Job("slider moved three steps up", slow=True,
                slider_keys=(Keys.ARROW_RIGHT,) * 3, value=46000),
            Job("slider at its top, then three steps down", resolution=4, slow=True,
                slider_keys=(Keys.END,) + (Keys.ARROW_LEFT,) * 3, value=19994000),
            Job("custom section, cut to 9 characters", change=custom_section, edition="custom",
                section="Kesmora95 and more", cli_edition="Kesmora95 and more"),
            Job("custom section left empty", edition="custom", section="", succeeds=False,
                cli_edition=""),
            Job("main patch does not match: the UK edition", edition="uk", succeeds=False,
                explained=("This Kesmora.exe is the US 1.02D edition: choose US 1.02D and press "
                           "Patch again.",
                           "Kesmora.exe is the US 1.02D edition: run kesmora-patch again with "
                           "-E us.")),
            Job("an edit does not match where the main patch leaves it", change=moved_edit,
                succeeds=False),
            Job("no files picked", files=False, succeeds=False),
        ]
        for job in jobs:
            with self.subTest(job.what):
                self.page.load()
                self.check_job(job)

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
            self.assertEqual(self.page.save_offered(self.downloads), made)
        else:
            self.assertIsNone(offered)
            self.assertEqual(cli.returncode, 1, cli.stdout)
            # kesmora-patch checks before it writes, so it stops where the dialog's job fails:
            # its messages are the last of the dialog's.
            cli_messages = cli.stderr.decode().splitlines()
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
                self.page.radio("edition", EDITION_VALUES[chosen]).click()
                shown = self.page.patch()
                self.assertEqual(shown[-1], words)
                self.assertEqual(len(shown), 3, shown)
                self.assertIsNone(self.page.offered())

    def test_the_edition_is_found_and_chosen_when_the_files_are_picked(self):
        sections = ["US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D", "BIG5"]
        cases = [(section, edition, None, EDITION_VALUES[edition], None,
                  "Edition found in these files: " + section)
                 for edition, section in enumerate(sections)]
        cases.append(("a section of its own", US, custom_section, "custom", "Kesmora95",
                      "Edition found in these files: Kesmora95"))
        for what, edition, change, radio, section, line in cases:
            with self.subTest(what):
                self.page.load()
                # Another edition first, so that the choice is seen to move.
                self.page.radio("edition", "custom").click()
                self.page.pick(self.game(what, edition, change))
                self.assertEqual(self.page.text("detected"), line)
                self.assertEqual(self.page.checked("edition"), radio)
                self.assertEqual(self.element_value("custom-section"), section or "")

    def test_without_one_fitting_edition_the_page_says_why_and_chooses_nothing(self):
        cases = [
            ("patched before", patched_before,
             "This executable has been patched before ([US 1.02D]). "
             "Pick the original, unpatched one."),
            ("two sections fit", second_us_section,
             "Several editions match these files: [US 1.02D], [US COPY]. Choose one."),
            ("no section fits", moved_edit, "No edition matches these files. Choose one below."),
        ]
        for what, change, line in cases:
            with self.subTest(what):
                self.page.load()
                self.page.radio("edition", "fr").click()
                self.page.pick(self.game(what, US, change))
                self.assertEqual(self.page.text("detected"), line)
                self.assertEqual(self.page.checked("edition"), "fr")

    def element_value(self, element_id):
        return self.page.element(element_id).get_property("value")

    def test_the_world_map_starts_as_the_dialogs_and_the_slider_follows_the_check_box(self):
        slider = self.page.element("world-map")
        self.assertEqual((slider.get_attribute("min"), slider.get_attribute("max")), ("10", "10000"))
        self.assertEqual(self.element_value("world-map"), "20")
        self.assertEqual(self.page.text("world-map-value"), "40000")
        self.assertFalse(slider.is_enabled())
        self.page.element("slow-world-map").click()
        self.assertTrue(slider.is_enabled())
        slider.send_keys(Keys.HOME)
        self.assertEqual(self.page.text("world-map-value"), "20000")
        self.page.element("slow-world-map").click()
        self.assertFalse(slider.is_enabled())

    def test_the_new_file_takes_the_next_name_free_among_the_files_picked(self):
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
        self.assertEqual(self.page.save_offered(self.downloads),
                         read(os.path.join(game, "Kesmora.exe.001.exe")))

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
        self.assertEqual(self.page.save_offered(self.downloads),
                         read(os.path.join(game, "Kesmora.exe.000.exe")))

    def test_a_failed_job_withdraws_the_file_of_the_job_before(self):
        self.page.pick(self.game("again"))
        for press in range(2):
            self.page.patch()
            # Every job starts from the files picked: the same name again.
            self.assertEqual(self.page.offered(), "Kesmora.exe.000.exe", press)
        self.page.radio("edition", "uk").click()
        self.assertEqual(self.page.patch()[:2], ["Patch 1: patch did not match data from file",
                                                 "Failed to apply patch"])
        self.assertIsNone(self.page.offered())
        self.page.radio("edition", "us").click()
        # The README's picture: a whole job, with the world map slowed down.
        self.page.element("slow-world-map").click()
        self.page.element("world-map").send_keys(*(Keys.ARROW_RIGHT,) * 5)
        self.page.patch()
        self.assertEqual(self.page.offered(), "Kesmora.exe.000.exe")
        if ARGS.screenshot:
            self.driver.save_screenshot(ARGS.screenshot)


class OfflineTest(BrowserTest):
    """Nothing leaves the machine: the page makes no request, and may make none."""

    def requests(self):
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                yield message["params"]["documentURL"], message["params"]["request"]["url"]

    def test_a_whole_job_requests_nothing_but_the_page(self):
        game = os.path.join(self.folder, "game")
        make_game(game)
        self.page.pick(game)
        self.page.patch()
        self.page.save_offered(self.downloads)
        requests = list(self.requests())
        own = [url for document, url in requests if document == page_url()]
        self.assertEqual(own, [page_url()])
        # The browser's own pages may load their parts; no one may use the network.
        network = [url for _, url in requests
                   if urllib.parse.urlparse(url).scheme not in ("file", "blob", "data", "chrome",
                                                                "about")]
        self.assertEqual(network, [])

    def test_the_content_security_policy_stops_any_request(self):
        outcome = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const violations = [];
            document.addEventListener('securitypolicyviolation',
                                      (event) => violations.push(event.effectiveDirective));
            fetch('http://127.0.0.1:9/').then(() => done(['fetched', violations]),
                                               () => setTimeout(() => done(['refused', violations]), 100));
        """)
        self.assertEqual(outcome, ["refused", ["connect-src"]])


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--sample-maker", required=True)
    parser.add_argument("--dialog-job", required=True)
    parser.add_argument("--screenshot")
    ARGS, rest = parser.parse_known_args()
    for name in ("cli", "sample_maker", "dialog_job"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    if ARGS.screenshot:
        ARGS.screenshot = os.path.abspath(ARGS.screenshot)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
