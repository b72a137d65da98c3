"""The three browser engines that the page is tested in, behind one small interface.

    Chromium     Selenium and chromium-driver, headless
    Firefox ESR  puppeteer-core over WebDriver BiDi (firefox_driver.mjs), headless
    WebKitGTK    Selenium and WebKitWebDriver with MiniBrowser, on an X display (tools/with-xvfb)

Every engine offers the same calls, so that a test is written once and run in each: scripts in
the page, real clicks and key presses, files given to file inputs, the file that the page offers
for download, what it wrote to the console, and what it asked of the network. Each engine
answers the last two with the tools that it has.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
WAIT_SECONDS = 30
WINDOW = (1000, 900)

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

# Schemes that never leave the machine.
LOCAL_SCHEMES = ("file", "blob", "data", "about", "chrome", "resource", "moz-extension")

# The keys that tests press, by the names that puppeteer and the DOM give them.
SELENIUM_KEYS = {
    "Tab": Keys.TAB, "Enter": Keys.RETURN, "Space": Keys.SPACE, "Home": Keys.HOME,
    "End": Keys.END, "ArrowLeft": Keys.ARROW_LEFT, "ArrowRight": Keys.ARROW_RIGHT,
    "ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN,
}

# Kept beside every URL that the page hands out, so that a test can read the offered file in
# an engine whose driver cannot download: the page's Content-Security-Policy forbids a fetch
# even of its own blob: URLs, but a Blob can be read directly.
KEEP_BLOBS = """
    if (!window.keptBlobs) {
      window.keptBlobs = new Map();
      const create = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        const url = create.call(URL, blob);
        window.keptBlobs.set(url, blob);
        return url;
      };
    }
"""

READ_KEPT_BLOB = """
    const blob = window.keptBlobs.get(arguments[0]);
    if (!blob) return null;
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
"""


def is_network(url):
    return urllib.parse.urlparse(url).scheme not in LOCAL_SCHEMES


def wait_for(condition, what, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


def wait_for_download(folder, name, partial_suffixes):
    path = os.path.join(folder, name)

    def done():
        names = os.listdir(folder)
        return os.path.exists(path) and not any(n.endswith(partial_suffixes) for n in names)
    wait_for(done, "the download of " + name)
    with open(path, "rb") as f:
        return f.read()


def empty_folder(folder):
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))


class Engine:
    """One browser with one page. Subclasses fill in the calls below."""

    name = ""
    version = ""
    # Whether the engine's driver saves the page's downloads; otherwise the kept Blob is read.
    downloads_files = True
    # A request that the engine's tool for requests must see, from a page that has no policy
    # against it. Nothing answers there (the port was free a moment ago; engines refuse
    # well-known ports such as 9 before they ask anything).
    @property
    def control_url(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            return "http://127.0.0.1:%d/control.png" % probe.getsockname()[1]

    def __init__(self, scratch, dark=False, languages=None):
        """`languages`: the player's preferred languages, most wanted first ("de-DE", "de"),
        or None for the engine's own."""
        self.scratch = scratch
        self.downloads = os.path.join(scratch, "downloads")
        self.profile = os.path.join(scratch, "profile")
        os.makedirs(self.downloads, exist_ok=True)
        self.dark = dark
        self.languages = languages

    # -- scripts in the page
    def run(self, body, *args):
        """Runs a function body in the page, with `arguments`, and returns its result."""
        raise NotImplementedError

    def run_async(self, body, *args):
        """As run, for an async function body: its promise is awaited."""
        raise NotImplementedError

    # -- input, as a user gives it
    def load(self, url):
        raise NotImplementedError

    def set_files(self, selector, paths):
        raise NotImplementedError

    def click(self, selector):
        raise NotImplementedError

    def focus(self, selector):
        self.run("document.querySelector(arguments[0]).focus()", selector)

    def press(self, *keys):
        """Presses keys, by name (SELENIUM_KEYS), on the element that has the focus."""
        raise NotImplementedError

    def type(self, text):
        """Types text into the element that has the focus."""
        raise NotImplementedError

    def screenshot(self, path):
        raise NotImplementedError

    # -- what the page gave and did
    def after_load(self):
        self.run(KEEP_BLOBS)

    def downloaded(self, link_selector, keys=()):
        """The bytes of the file behind the download link, once the link is clicked, or once
        these keys are pressed (on the link, which then has the focus)."""
        name = self.run("return document.querySelector(arguments[0]).download", link_selector)
        href = self.run("return document.querySelector(arguments[0]).href", link_selector)
        follow = (lambda: self.press(*keys)) if keys else (lambda: self.click(link_selector))
        if not self.downloads_files:
            follow()
            data = self.run_async(READ_KEPT_BLOB, href)
            assert data is not None, "the link does not hold a file that the page made"
            return base64.b64decode(data)
        empty_folder(self.downloads)
        follow()
        return wait_for_download(self.downloads, name, (".crdownload", ".part"))

    def console_problems(self):
        """What the page wrote to the console since the last call: errors, and requests that
        the Content-Security-Policy stopped."""
        raise NotImplementedError

    def requests(self):
        """(page's own requests, requests to the network by anyone) since the last call."""
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError


class SeleniumEngine(Engine):
    driver = None

    def run(self, body, *args):
        return self.driver.execute_script(body, *args)

    def run_async(self, body, *args):
        outcome = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const body = async function () { %s };
            body.apply(null, Array.prototype.slice.call(arguments, 0, -1))
                .then((value) => done({value}), (error) => done({error: String(error)}));
        """ % body, *args)
        if "error" in outcome:
            raise AssertionError("script failed: " + outcome["error"])
        return outcome.get("value")

    def load(self, url):
        self.driver.get(url)

    def element(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def set_files(self, selector, paths):
        self.element(selector).send_keys("\n".join(paths))

    def click(self, selector):
        self.element(selector).click()

    def press(self, *keys):
        ActionChains(self.driver).send_keys(*(SELENIUM_KEYS[key] for key in keys)).perform()

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def quit(self):
        self.driver.quit()


class Chromium(SeleniumEngine):
    name = "Chromium"

    def __init__(self, scratch, dark=False, languages=None):
        super().__init__(scratch, dark, languages)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # Without the flags on networking, Chromium reaches out to its services by itself.
        for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=%d,%d" % WINDOW,
                     "--user-data-dir=" + self.profile):
            options.add_argument(flag)
        prefs = {"download.default_directory": self.downloads,
                 "download.prompt_for_download": False}
        if languages:
            # navigator.languages, and the language of the browser's own words.
            prefs["intl.accept_languages"] = ",".join(languages)
            options.add_argument("--lang=" + languages[0])
        options.add_experimental_option("prefs", prefs)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=ChromeService(CHROMEDRIVER), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})
        self.version = self.driver.capabilities["browserVersion"]
        self.loaded_url = None

    def console_problems(self):
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def requests(self):
        own, network = [], []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                params = message["params"]
                url = params["request"]["url"]
                if params.get("documentURL") == self.loaded_url:
                    own.append(url)
                if is_network(url):
                    network.append(url)
        return own, network

    def load(self, url):
        self.loaded_url = url
        super().load(url)


class ProxyRecorder:
    """A proxy on the loopback address that records whoever connects and serves nothing: an
    engine pointed at it cannot reach the network without it being seen here."""

    def __init__(self):
        self.server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(16)
        self.server.settimeout(0.2)
        self.port = self.server.getsockname()[1]
        self.seen = []
        self.stopping = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while not self.stopping:
            try:
                connection, _ = self.server.accept()
            except OSError:
                continue
            with connection:
                connection.settimeout(1)
                try:
                    first = connection.recv(4096).split(b"\r\n", 1)[0]
                except OSError:
                    first = b""
                self.seen.append(first.decode("latin-1") or "(a connection)")

    def take(self):
        seen, self.seen = self.seen, []
        return seen

    def stop(self):
        self.stopping = True
        self.thread.join()
        self.server.close()


class WebKitGTK(SeleniumEngine):
    """MiniBrowser in automation mode. It needs an X display; its driver saves no downloads,
    so the offered file is read from the Blob that the page made."""

    name = "WebKitGTK"
    downloads_files = False
    # The engine takes the loopback address past its proxy; any other name goes through it.
    control_url = "http://kesmora.invalid/control.png"

    def __init__(self, scratch, dark=False, languages=None):
        super().__init__(scratch, dark, languages)
        self.proxy = ProxyRecorder()
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        for argument in ("--automation", "--proxy=http://127.0.0.1:%d" % self.proxy.port):
            options.add_argument(argument)
        if dark:
            options.add_argument("--dark-mode")
        # The engine takes navigator.languages from the locale and LANGUAGE, as GLib reads them,
        # and the browser has its driver's environment. The locale is made here (glibc reads
        # LOCPATH), as the system may have none but C.
        saved = {name: os.environ.get(name) for name in ("LANGUAGE", "LANG", "LOCPATH")}
        if languages:
            tags = [tag.replace("-", "_") for tag in languages]
            locales = os.path.join(scratch, "locales")
            locale = tags[0] + ".UTF-8"
            os.makedirs(locales, exist_ok=True)
            subprocess.run(["localedef", "-i", tags[0], "-f", "UTF-8",
                            os.path.join(locales, locale)], capture_output=True)
            assert os.path.isdir(os.path.join(locales, locale)), "localedef made no " + locale
            os.environ.update(LANGUAGE=":".join(tags), LANG=locale, LOCPATH=locales)
        try:
            self.driver = webdriver.WebKitGTK(options=options, executable_path=WEBKIT_DRIVER)
        finally:
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        self.driver.set_window_size(*WINDOW)
        self.version = self.driver.capabilities.get("browserVersion", "")

    def console_problems(self):
        # WebKitWebDriver offers no console log. What the page's own listeners see (errors,
        # and requests that the policy refused, once the page has started) is all there is.
        return []

    def requests(self):
        own = self.run("""
            return performance.getEntries()
                .filter((e) => e.entryType === 'navigation' || e.entryType === 'resource')
                .map((e) => e.name);
        """)
        return own, self.proxy.take()

    def quit(self):
        try:
            super().quit()
        finally:
            self.proxy.stop()


class FirefoxESR(Engine):
    """Firefox ESR through firefox_driver.mjs, one JSON command a line."""

    name = "Firefox ESR"

    def __init__(self, scratch, dark=False, languages=None):
        super().__init__(scratch, dark, languages)
        self.process = subprocess.Popen(
            ["node", os.path.join(HERE, "firefox_driver.mjs")], cwd=HERE,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        version = self.call("launch", executable=FIREFOX, profile=self.profile,
                            downloads=self.downloads, dark=dark, width=WINDOW[0], height=WINDOW[1],
                            languages=",".join(languages or []))
        self.version = version.split("/", 1)[-1]
        self.loaded_url = None

    def call(self, op, **args):
        self.process.stdin.write(json.dumps(dict(args, op=op)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError("firefox_driver.mjs ended")
        answer = json.loads(line)
        if "error" in answer:
            raise AssertionError("Firefox: %s: %s" % (op, answer["error"]))
        return answer["value"]

    def run(self, body, *args):
        return self.call("evaluate",
                         expression="(function () { %s }).apply(null, %s)" % (body, json.dumps(args)))

    def run_async(self, body, *args):
        return self.call("evaluate", expression="(async function () { %s }).apply(null, %s)"
                         % (body, json.dumps(args)))

    def load(self, url):
        self.loaded_url = url
        self.call("goto", url=url)

    def set_files(self, selector, paths):
        self.call("upload", selector=selector, paths=paths)

    def click(self, selector):
        self.call("click", selector=selector)

    def focus(self, selector):
        self.call("focus", selector=selector)

    def press(self, *keys):
        self.call("press", keys=list(keys))

    def type(self, text):
        self.call("type", text=text)

    def screenshot(self, path):
        self.call("screenshot", path=path)

    def console_problems(self):
        return [line for line in self.call("console")
                if line.startswith(("error", "warn", "assert"))]

    def requests(self):
        urls = self.call("requests")
        return urls, [url for url in urls if is_network(url)]

    def quit(self):
        try:
            self.call("quit")
        finally:
            self.process.stdin.close()
            self.process.wait(timeout=WAIT_SECONDS)
            self.process.stdout.close()


ENGINES = {"chromium": Chromium, "firefox": FirefoxESR, "webkitgtk": WebKitGTK}


def start(key, scratch, dark=False, languages=None):
    folder = os.path.join(scratch, key + ("-dark" if dark else "") +
                          ("-" + "-".join(languages) if languages else ""))
    if os.path.exists(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    return ENGINES[key](folder, dark, languages)
