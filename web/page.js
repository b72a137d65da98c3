'use strict';
// The page's behaviour. It hands the player's files and choices to the module's job, which
// runs in a worker (page_worker.js) so the page stays responsive; reads file parts for the
// worker on request; and offers the file the job made. Every rule of the job (names, bytes,
// messages, detection) lives in the module, and so does the choice and lookup of the player's
// language: the worker translates the page's texts once, when it starts.
//
// Marks an English text for the catalogues' template (xgettext --keyword=_, po/POTFILES).
const _ = (english) => english;
// The page's own texts, in English. The job's messages and the edition lines come from the
// module, in the player's language.
let words = {
  reading: _('Reading the files\u2026'),
  readingWhy: _('Patch is unavailable until the files are read.'),
  patching: _('Patching\u2026'),
  patchingWhy: _('Patch is unavailable while the job runs.'),
  // For a picked file that no longer reads as it did when picked: its name.
  pickAgain: _('%s could not be read as it was when it was picked: it may have been changed, ' +
      'moved or removed since. Pick it again.'),
  // The link to the new file: its name.
  save: _('Save %s'),
  // The error that stopped the page.
  couldNotStart: _('The page could not start: %s'),
};
// The texts of page.html, each where it is: [selector, attribute or null for the element's
// text, English]. An element's text goes into its one text node that is not blank, beside its
// child elements; where the English text holds %s, those stand for the child elements, in
// order. Names of programs, files, editions and resolutions stay as they are.
const pageTexts = [
  ['.note', null, _('Makes a patched copy of %s for a higher resolution and a slower world ' +
      'map. Everything happens in this page: no file leaves your computer.')],
  ['#files > legend', null, _('Files')],
  ['label[for=folder]', null, _('or the game folder')],
  ['#files > p:not([id])', null, _('Or drop the three files onto this page.')],
  ['.choices > fieldset:nth-child(1) > legend', null, _('Resolution')],
  ['.choices > fieldset:nth-child(2) > legend', null, _('World Map')],
  ['label:has(> #slow-world-map)', null, _('Slow Down World Map')],
  ['#world-map', 'aria-label', _('World map delay')],
  ['label[for=world-map]', null, _('Delay value:')],
  ['.choices > fieldset:nth-child(3) > legend', null, _('Version')],
  ['input[name=edition][value=custom]', 'aria-label', _('Custom section')],
  ['#custom-section', 'aria-label', _('Custom section name')],
  ['#custom-section', 'placeholder', _('section')],
  ['#patch', null, _('Patch')],
  ['#progress', 'aria-label', _('Working')],
];
// `format` with each %s replaced by the next of `values`.
const filledIn = (format, ...values) => format.replace(/%s/g, () => values.shift());

// Puts `text` (pageTexts) into `element`.
function putText(element, text) {
  if (text.includes('%s')) {
    const children = [...element.children];
    element.replaceChildren(...text.split('%s').flatMap(
        (piece, i) => (i < children.length ? [piece, children[i]] : [piece])));
    return;
  }
  const node = [...element.childNodes].find((child) =>
    child.nodeType === Node.TEXT_NODE && child.data.trim() !== '');
  const [, before, after] = node.data.match(/^(\s*)[^]*?(\s*)$/);
  node.data = before + text + after;
}

// The language asked for in the page's address (kesmora-patcher.html#lang=de), or null.
function askedLanguage(hash) {
  const asked = /(?:^#|&)lang=([^&]*)/.exec(hash);
  return asked ? asked[1] : null;
}
// The languages that the player prefers: the one asked for in the address, then the browser's.
function preferredLanguages() {
  const asked = askedLanguage(location.hash);
  const browser = navigator.languages && navigator.languages.length > 0
    ? navigator.languages : [navigator.language || ''];
  return (asked ? [asked] : []).concat(browser).filter((tag) => /^[A-Za-z0-9_.@-]+$/.test(tag));
}
// Another language asked for in the address: the page starts again in it.
addEventListener('hashchange', (event) => {
  if (askedLanguage(new URL(event.oldURL).hash) !== askedLanguage(location.hash)) {
    location.reload();
  }
});

(async () => {
  const $ = (id) => document.getElementById(id);
  // Runs `step` and records its time as a performance measure (for the browser's tools and
  // make bench). A browser that cannot record it still runs the step.
  function measured(name, step) {
    const start = performance.now();
    const done = () => {
      try {
        performance.measure(name, { start, end: performance.now() });
      } catch (ignored) {
        // Only the figure is lost.
      }
    };
    const result = step();
    if (result instanceof Promise) return result.finally(done);
    done();
    return result;
  }
  // The worker, from its source in the page (the module and page_worker.js). A worker made
  // from a blob: URL fetches nothing.
  const source = new Blob([$('job-worker').textContent], { type: 'text/javascript' });
  const workerUrl = URL.createObjectURL(source);
  const worker = new Worker(workerUrl);
  // The worker's first message: which language to choose, and what to translate.
  const englishTexts = Object.values(words).concat(pageTexts.map(([, , english]) => english));
  worker.postMessage({ languages: preferredLanguages().join(','), texts: englishTexts });
  let called = 0;
  const calls = new Map();
  // Reads the parts the worker asks for when it cannot read them itself. Answers one
  // ArrayBuffer per [start, end), or the name of the error that stopped the read.
  async function readFor(ask, file, ranges) {
    try {
      const parts = await Promise.all(
          ranges.map(([start, end]) => file.slice(start, end).arrayBuffer()));
      worker.postMessage({ answer: ask, parts }, parts);
    } catch (error) {
      worker.postMessage({ answer: ask, failure: (error && error.name) || 'Error' });
    }
  }
  const started = new Promise((resolve, reject) => {
    // A failing worker fails the page's start, or every call in progress.
    const fail = (error) => {
      reject(error);
      for (const settle of calls.values()) settle({ error: String(error) });
      calls.clear();
    };
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.hello) {
        resolve(message.hello);
      } else if (message.failed) {
        fail(new Error(message.failed));
      } else if (message.ask) {
        measured('read for the job', () => readFor(message.ask, message.file, message.ranges));
      } else if (message.reply) {
        try {
          performance.mark('module memory', { detail: message.moduleMemory });
          for (const [name, start, end, detail] of message.steps) {
            performance.measure('worker: ' + name, { start: start - performance.timeOrigin,
                                                     end: end - performance.timeOrigin, detail });
          }
        } catch (ignored) {
          // Only the figures are lost.
        }
        const settle = calls.get(message.reply);
        calls.delete(message.reply);
        settle(message);
      }
    };
    worker.onerror = (event) => fail(new Error(event.message || 'the worker stopped'));
  });
  // Calls a worker operation: files, patch or check (page_worker.js).
  function callWorker(op, args) {
    const id = ++called;
    return new Promise((resolve, reject) => {
      calls.set(id, (message) => {
        if (message.error) reject(new Error(message.error)); else resolve(message);
      });
      worker.postMessage(Object.assign({ call: id, op }, args));
    });
  }
  const job = await started;
  URL.revokeObjectURL(workerUrl);
  // The page in the player's language; in English it stays as page.html has it.
  if (job.language) {
    const translation = new Map(englishTexts.map((english, i) => [english, job.texts[i]]));
    words = Object.fromEntries(Object.entries(words)
      .map(([key, english]) => [key, translation.get(english)]));
    for (const [selector, attribute, english] of pageTexts) {
      const element = document.querySelector(selector);
      if (attribute) element.setAttribute(attribute, translation.get(english));
      else putText(element, translation.get(english));
    }
    document.documentElement.lang = job.language.replace('_', '-');
  }

  // The three files, stored under the names the job reads, whatever they were called.
  const roles = job.names.map((name) => ({ name, file: null, serial: 0 }));
  const [exeRole, patchRole, offsetsRole] = roles;
  exeRole.input = $('exe');
  patchRole.input = $('patch-file');
  offsetsRole.input = $('offsets');
  // Earlier copies of the executable among the picked files. The new file takes the next free
  // name after them, as it would in the game's folder.
  const copyPrefix = exeRole.name + '.';
  let copiesTaken = [];

  function store(role, file) {
    role.file = file;
    ++role.serial;
  }

  // Slices of the picked target for the offered file, made before the job, between the parts
  // the worker has read. Some engines are slow to make each (a third of a millisecond in
  // Chromium), and a job needs one per gap between the parts it changes.
  let slices = { of: null, made: new Map() };
  function sliceOf(file, start, end) {
    if (slices.of !== file) slices = { of: file, made: new Map() };
    const key = start + ':' + end;
    let slice = slices.made.get(key);
    if (!slice) slices.made.set(key, slice = file.slice(start, end));
    return slice;
  }
  // Resolves in a new task, soon; a timer may wait 4 ms.
  const nextTask = () => new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
  // Makes the slices a few at a time, so the page stays responsive.
  async function prepareSlices(file, gaps) {
    for (let i = 0; i < gaps.length;) {
      if (slices.of && slices.of !== file) return;
      for (let made = 0; made < 16 && i < gaps.length; ++i) {
        const [start, end] = gaps[i];
        if (!slices.made.has(start + ':' + end)) ++made;
        sliceOf(file, start, end);
      }
      await nextTask();
    }
  }
  // Builds a Blob of many parts from Blobs of up to 64 parts, one per task. Some engines are
  // slow per part (Chromium a tenth of a millisecond or more); this keeps the page responsive.
  async function blobOf(parts, type) {
    let pieces = parts;
    while (pieces.length > 64) {
      const joined = [];
      for (let i = 0; i < pieces.length; i += 64) {
        joined.push(new Blob(pieces.slice(i, i + 64)));
        await nextTask();
      }
      pieces = joined;
    }
    return new Blob(pieces, { type });
  }

  // Stores the files of a folder or a drop by name, in any letter case, as Windows finds the
  // game's files.
  function storeByName(files) {
    copiesTaken = [];
    for (const file of files) {
      const lower = file.name.toLowerCase();
      const role = roles.find((r) => r.name.toLowerCase() === lower);
      if (role) {
        store(role, file);
      } else if (lower.startsWith(copyPrefix.toLowerCase())) {
        // Spelled as the job spells the names it tries.
        copiesTaken.push(copyPrefix + lower.slice(copyPrefix.length));
      }
    }
  }

  // One line per picked file that no longer reads as it did when picked.
  const pickAgainLines = (names) => names.map((name) => filledIn(words.pickAgain, name));

  const editionRadio = (index) =>
    document.querySelector(`input[name=edition][data-index="${index}"]`);
  const customRadio = editionRadio(-1);

  // Hands the files to the worker. Once all three are there, the detected edition is chosen
  // for the player.
  async function handFiles() {
    const answer = await callWorker('files', {
      files: roles.map((role) => role.file && { file: role.file, serial: role.serial }),
      copiesTaken });
    if (exeRole.file) prepareSlices(exeRole.file, answer.gaps);
    const detection = answer.detection;
    const lines = pickAgainLines(answer.unreadable);
    if (detection) lines.unshift(detection.line);
    if (lines.length > 0) $('detected').textContent = lines.join(' ');
    if (!detection || !detection.found) return;
    const radio = editionRadio(detection.version) || customRadio;
    radio.checked = true;
    if (radio === customRadio) $('custom-section').value = detection.section;
  }

  // While files are read or a job runs, the page says so, with an indeterminate progress bar;
  // Patch then starts nothing and says why. Patch waits for the files, so a job never sees
  // half a choice.
  const patchButton = $('patch');
  let reading = 0;
  let patching = false;
  function showState() {
    const busy = patching ? 'patching' : reading > 0 ? 'reading' : null;
    $('status').textContent = busy ? words[busy] : '';
    $('patch-why').textContent = busy ? words[busy + 'Why'] : '';
    $('progress').hidden = !busy;
    patchButton.setAttribute('aria-disabled', busy ? 'true' : 'false');
    $('files').setAttribute('aria-busy', reading > 0 ? 'true' : 'false');
    $('messages').setAttribute('aria-busy', patching ? 'true' : 'false');
  }

  async function filesChanged(action) {
    ++reading;
    showState();
    try {
      action();
      await measured('files', handFiles);
    } finally {
      --reading;
      showState();
    }
  }

  for (const role of roles) {
    role.input.addEventListener('change', () => filesChanged(() => {
      if (role.input.files.length > 0) store(role, role.input.files[0]);
    }));
  }
  $('folder').addEventListener('change', () => filesChanged(() => storeByName(
      // Only the folder's top-level files, where the game's files are.
      [...$('folder').files].filter((f) => f.webkitRelativePath.split('/').length === 2))));

  // Files dropped anywhere on the page. Without this the browser would open them.
  const dropZone = $('files');
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => dropZone.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dropZone.classList.remove('dropping');
    filesChanged(() => storeByName([...event.dataTransfer.files]));
  });

  // The world-map slider's positions and the value a job will write.
  const slow = $('slow-world-map');
  const slider = $('world-map');
  slider.min = job.sliderMinimum;
  slider.max = job.sliderMaximum;
  slider.value = job.sliderStart;
  // The module's values, one per position from the smallest.
  const worldMapValue = () => job.worldMapValues[Number(slider.value) - job.sliderMinimum];
  const showWorldMapValue = () => { $('world-map-value').value = String(worldMapValue()); };
  slider.addEventListener('input', showWorldMapValue);
  slow.addEventListener('change', () => { slider.disabled = !slow.checked; });
  showWorldMapValue();

  $('custom-section').addEventListener('input', () => { customRadio.checked = true; });

  const messages = $('messages');
  const download = $('download');
  let offered = null;

  function withdrawFile() {
    if (offered) URL.revokeObjectURL(offered);
    offered = null;
    download.removeAttribute('href');
    download.removeAttribute('download');
    download.textContent = '';
    download.hidden = true;
  }

  // `blob` holds slices of the picked file and the job's bytes; the browser reads the slices
  // only when the player saves the file.
  function offerFile(name, blob) {
    offered = measured('offer', () => URL.createObjectURL(blob));
    download.href = offered;
    download.download = name;
    download.textContent = filledIn(words.save, name);
    download.hidden = false;
  }

  const checkedIndex = (group) =>
    Number(document.querySelector(`input[name=${group}]:checked`).dataset.index);

  function showMessages(lines) {
    for (const line of lines) {
      const item = document.createElement('li');
      item.textContent = line;
      messages.append(item);
    }
  }

  // A file of a failed job is never offered.
  async function runJob() {
    const target = exeRole.file;
    const outcome = await measured('job', () => callWorker('patch', {
      resolution: checkedIndex('resolution'), version: checkedIndex('edition'),
      customSection: $('custom-section').value, slow: slow.checked ? 1 : 0,
      worldMapValue: worldMapValue() }));
    showMessages(outcome.messages.concat(pickAgainLines(outcome.unreadable)));
    if (!outcome.succeeded || !outcome.parts) return;
    const gaps = outcome.parts.filter(Array.isArray);
    await measured('prepare slices', () => prepareSlices(target, gaps));
    const blob = await measured('make the file', () => blobOf(outcome.parts.map((part) =>
      Array.isArray(part) ? sliceOf(target, part[0], part[1]) : part), 'application/octet-stream'));
    offerFile(outcome.name, blob);
  }

  // Before saving, the worker rereads what the job read of the picked target, since the saved
  // file takes its other bytes from there. A target changed since gives no file, only a line
  // naming it. Otherwise the link works as a link.
  let checked = false;
  let checking = false;
  download.addEventListener('click', async (event) => {
    if (checked) {
      checked = false;
      return;
    }
    event.preventDefault();
    if (checking) return;
    checking = true;
    try {
      const answer = await callWorker('check', {});
      if (answer.unreadable.length > 0) {
        withdrawFile();
        showMessages(pickAgainLines(answer.unreadable));
        return;
      }
      checked = true;
      download.click();
    } finally {
      checking = false;
    }
  });

  patchButton.addEventListener('click', async () => {
    if (patching || reading > 0) return;
    patching = true;
    withdrawFile();
    messages.replaceChildren();
    showState();
    try {
      await runJob();
    } finally {
      patching = false;
      showState();
    }
  });

  patchButton.disabled = false;
  showState();
  document.body.dataset.ready = 'true';
})().catch((error) => {
  document.getElementById('detected').textContent = filledIn(words.couldNotStart, String(error));
});
