// firefox_driver.mjs: Firefox ESR for the page's Python tests, through puppeteer-core over
// WebDriver BiDi (Firefox speaks it itself: no geckodriver, and no browser is downloaded).
//
// Reads one command a line on standard input, as JSON {"op": NAME, ...}, and answers each with
// one line on standard output: {"value": ...} or {"error": TEXT}. Ends after "quit" or at the
// end of its input, closing the browser either way.
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

// Keys that puppeteer names otherwise: its 'Enter' is the keypad's, which activates no button
// in Firefox; the main Enter key is WebDriver's Return.
const KEYS = { Enter: '\uE006', Space: ' ' };

let browser = null;
let page = null;
// What the page asked of the network, and what it said on the console, since last read.
let requests = [];
let consoleLines = [];

const commands = {
  async launch({ executable, profile, downloads, dark, width, height, languages }) {
    // The player's preferred languages (navigator.languages), when the test names them.
    const languagePrefs = languages ? { 'intl.accept_languages': languages } : {};
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: executable,
      headless: true,
      userDataDir: profile,
      defaultViewport: { width, height },
      extraPrefsFirefox: {
        // A download goes straight into this folder, under the name that the page gives it.
        'browser.download.dir': downloads,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.start_downloads_in_tmp_dir': false,
        'browser.download.alwaysOpenPanel': false,
        // The colour scheme that the page is to follow: 0 dark, 1 light.
        'layout.css.prefers-color-scheme.content-override': dark ? 0 : 1,
        // Tab reaches every control, links included, as on the other engines' defaults.
        'accessibility.tabfocus': 7,
        ...languagePrefs,
      },
    });
    // A page of its own: the window that Firefox opens at start never gets the focus, and
    // without the focus Enter and Space activate nothing.
    const first = await browser.pages();
    page = await browser.newPage();
    for (const other of first) await other.close();
    page.on('request', (request) => requests.push(request.url()));
    page.on('console', (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => consoleLines.push(`error: ${error}`));
    return browser.version();
  },
  async goto({ url }) {
    await page.goto(url, { waitUntil: 'load' });
  },
  async evaluate({ expression }) {
    return page.evaluate(expression);
  },
  async upload({ selector, paths }) {
    const input = await page.$(selector);
    await input.uploadFile(...paths);
  },
  async click({ selector }) {
    await page.click(selector);
  },
  async focus({ selector }) {
    await page.focus(selector);
  },
  async press({ keys }) {
    for (const key of keys) await page.keyboard.press(KEYS[key] || key);
  },
  async type({ text }) {
    await page.keyboard.type(text);
  },
  async screenshot({ path }) {
    await page.screenshot({ path });
  },
  async requests() {
    const seen = requests;
    requests = [];
    return seen;
  },
  async console() {
    const seen = consoleLines;
    consoleLines = [];
    return seen;
  },
};

async function quit() {
  if (browser) await browser.close();
  browser = null;
}

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const command = JSON.parse(line);
  let answer;
  try {
    if (command.op === 'quit') {
      await quit();
      answer = { value: null };
    } else {
      const value = await commands[command.op](command);
      answer = { value: value === undefined ? null : value };
    }
  } catch (error) {
    answer = { error: String(error && error.stack ? error.stack : error) };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
  if (command.op === 'quit') break;
}
await quit();
