'use strict';
// The page's behaviour. It hands the player's files and choices to the module's job, which runs
// in a worker (page_worker.js) so that the page answers whatever a job costs, reads for the
// worker the parts of the files that it asks for, and offers the file that the job made. Every
// rule of the job (names, bytes, messages, detection) lives in the module.
(async () => {
  const $ = (id) => document.getElementById(id);
  // The page's own words; the job's messages and the lines about the edition are the module's.
  const words = {
    reading: 'Reading the files\u2026',
    readingWhy: 'Patch is unavailable until the files are read.',
    patching: 'Patching\u2026',
    patchingWhy: 'Patch is unavailable while the job runs.',
    // A picked file that no longer gives the bytes that it gave when picked.
    pickAgain: (name) => `${name} could not be read as it was when it was picked: it may have ` +
        'been changed, moved or removed since. Pick it again.',
  };
  // The page's steps, timed for anyone who looks (the browser's performance tools, make bench).
  // A browser that cannot keep such a measure still runs the step.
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
  // The worker, from its source in the page: the module and page_worker.js. A worker made from
  // a blob: URL fetches nothing.
  const source = new Blob([$('job-worker').textContent], { type: 'text/javascript' });
  const workerUrl = URL.createObjectURL(source);
  const worker = new Worker(workerUrl);
  let called = 0;
  const calls = new Map();
  // The parts of a file that the worker asks for, where it cannot read them itself: one
  // ArrayBuffer for each [start, end), or the name of the error that stopped the reading.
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
    // A worker that fails fails the page's start, or every call under way.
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
  // An operation of the worker: files, patch or check (page_worker.js).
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

  // The three files, read under the names that the job reads, whatever they were called.
  const roles = job.names.map((name) => ({ name, file: null, serial: 0 }));
  const [exeRole, patchRole, offsetsRole] = roles;
  exeRole.input = $('exe');
  patchRole.input = $('patch-file');
  offsetsRole.input = $('offsets');
  // Earlier copies of the executable among the files picked: the job's new file takes the
  // next free name after them, as it would in the game's folder.
  const copyPrefix = exeRole.name + '.';
  let copiesTaken = [];

  function store(role, file) {
    role.file = file;
    ++role.serial;
  }

  // Slices of the picked target for the file that a job offers, made ahead of the job between
  // the parts that the worker has read: some engines take a while to make each (a third of a
  // millisecond in Chromium), and a job needs one for each gap between the parts it changes.
  let slices = { of: null, made: new Map() };
  function sliceOf(file, start, end) {
    if (slices.of !== file) slices = { of: file, made: new Map() };
    const key = start + ':' + end;
    let slice = slices.made.get(key);
    if (!slice) slices.made.set(key, slice = file.slice(start, end));
    return slice;
  }
  // Resolves in a task of its own, soon: a timer may wait 4 ms.
  const nextTask = () => new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
  // A few at a time, so that the page answers meanwhile.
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
  // A Blob of many parts, made of Blobs of a few dozen parts each, one in each task: some
  // engines take a while for each part (Chromium a tenth of a millisecond or more), and the page
  // answers meanwhile.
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

  // The files of a folder or of a drop: each found by its name, in any letter case, as
  // Windows finds the game's files.
  function storeByName(files) {
    copiesTaken = [];
    for (const file of files) {
      const lower = file.name.toLowerCase();
      const role = roles.find((r) => r.name.toLowerCase() === lower);
      if (role) {
        store(role, file);
      } else if (lower.startsWith(copyPrefix.toLowerCase())) {
        // As the job spells the names that it tries.
        copiesTaken.push(copyPrefix + lower.slice(copyPrefix.length));
      }
    }
  }

  // A line for each picked file that could not be read as it was picked.
  const pickAgainLines = (names) => names.map(words.pickAgain);

  const editionRadio = (index) =>
    document.querySelector(`input[name=edition][data-index="${index}"]`);
  const customRadio = editionRadio(-1);

  // The worker reads the files that it is given; the edition is found as soon as all three
  // are there, and chosen for the player.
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

  // While files are read or a job runs, the page says so, in words and with a progress bar
  // that does not pretend to know how far it is; Patch then starts nothing and says why.
  // Patch waits while files are being read, so that a job never sees half of a choice.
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
      // Only the folder's own files: the game's files sit at its top.
      [...$('folder').files].filter((f) => f.webkitRelativePath.split('/').length === 2))));

  // Files dropped anywhere on the page; without this the browser would open them instead.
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

  // The world-map slider: positions, and the value that a job will write.
  const slow = $('slow-world-map');
  const slider = $('world-map');
  slider.min = job.sliderMinimum;
  slider.max = job.sliderMaximum;
  slider.value = job.sliderStart;
  // The module's value for each position, from the smallest on.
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

  // The Blob is the picked file's slices and the job's bytes: the browser reads the slices only
  // when the player saves the file.
  function offerFile(name, blob) {
    offered = measured('offer', () => URL.createObjectURL(blob));
    download.href = offered;
    download.download = name;
    download.textContent = `Save ${name}`;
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

  // Before the file is saved, the worker reads again what the job read of the picked target,
  // which the saved file takes the rest of its bytes from: a target changed since gives no file,
  // but a line that names it. The link then does what a link does.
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
  document.getElementById('detected').textContent = `The page could not start: ${error}`;
});
