'use strict';
// The page's behaviour. It puts the player's files into the module's in-memory folder, hands
// the choices to the module's job and offers the file that the job made. Every rule of the
// job (names, bytes, messages, detection) lives in the module.
(async () => {
  const $ = (id) => document.getElementById(id);
  // The page's own words; the job's messages and the lines about the edition are the module's.
  const words = {
    reading: 'Reading the files\u2026',
    readingWhy: 'Patch is unavailable until the files are read.',
    patching: 'Patching\u2026',
    patchingWhy: 'Patch is unavailable while the job runs.',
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
  // Resolves once the page has been drawn, or soon in a page that is not drawn (a tab in the
  // background gets no frames).
  const nextPaint = () => new Promise((resolve) => {
    requestAnimationFrame(() => setTimeout(resolve, 0));
    setTimeout(resolve, 100);
  });
  const module = await createKesmoraModule();
  const FS = module.FS;
  const call = {
    fileName: module.cwrap('pageFileName', 'string', ['number']),
    sliderMinimum: module.cwrap('pageSliderMinimum', 'number', []),
    sliderMaximum: module.cwrap('pageSliderMaximum', 'number', []),
    sliderStart: module.cwrap('pageSliderStart', 'number', []),
    worldMapValueAt: module.cwrap('pageWorldMapValueAt', 'number', ['number']),
    detect: module.cwrap('pageDetect', 'number', []),
    detectionLine: module.cwrap('pageDetectionLine', 'string', []),
    detectedSection: module.cwrap('pageDetectedSection', 'string', []),
    detectedVersion: module.cwrap('pageDetectedVersion', 'number', []),
    patch: module.cwrap('pagePatch', 'number',
                        ['number', 'number', 'string', 'number', 'number']),
    messageCount: module.cwrap('pageMessageCount', 'number', []),
    message: module.cwrap('pageMessage', 'string', ['number']),
    newExeName: module.cwrap('pageNewExeName', 'string', []),
  };

  // One folder for the game's files, as the dialog has the game's folder.
  FS.mkdir('/game');
  FS.chdir('/game');
  const exists = (name) => FS.analyzePath(name).exists;
  const removeFile = (name) => { if (exists(name)) FS.unlink(name); };

  // The three files, stored under the names that the job reads, whatever they were called.
  const roles = [0, 1, 2].map((which) => ({ name: call.fileName(which) }));
  const [exeRole, patchRole, offsetsRole] = roles;
  exeRole.input = $('exe');
  patchRole.input = $('patch-file');
  offsetsRole.input = $('offsets');
  // Earlier copies of the executable among the files picked: the job's new file takes the
  // next free name after them, as it would in the game's folder.
  const copyPrefix = exeRole.name + '.';
  let copiesTaken = [];

  // The file's bytes become the in-memory file as they are, without a copy. For the target,
  // the memory that a job's copy of it will fill is made ready now, while the page is reading
  // anyway: new memory costs more to fill the first time than the copy itself.
  async function store(role, file) {
    const bytes = await measured('read ' + role.name, () => file.arrayBuffer());
    FS.writeFile(role.name, new Uint8Array(bytes), { canOwn: true });
    if (role === exeRole) {
      module.spareFileStorage = null;
      module.spareFileStorage = measured('prepare the copy',
                                         () => new Uint8Array(bytes.byteLength).fill(0));
    }
  }

  // The files of a folder or of a drop: each found by its name, in any letter case, as
  // Windows finds the game's files.
  async function storeByName(files) {
    copiesTaken.forEach(removeFile);
    copiesTaken = [];
    for (const file of files) {
      const lower = file.name.toLowerCase();
      const role = roles.find((r) => r.name.toLowerCase() === lower);
      if (role) {
        await store(role, file);
      } else if (lower.startsWith(copyPrefix.toLowerCase())) {
        // As the job spells the names that it tries.
        const name = copyPrefix + lower.slice(copyPrefix.length);
        FS.writeFile(name, new Uint8Array(0));
        copiesTaken.push(name);
      }
    }
  }

  const editionRadio = (index) =>
    document.querySelector(`input[name=edition][data-index="${index}"]`);
  const customRadio = editionRadio(-1);

  // The edition is found as soon as all three files are there, and chosen for the player.
  function detectEdition() {
    if (!roles.every((role) => exists(role.name))) return;
    const found = call.detect() === 1;
    $('detected').textContent = call.detectionLine();
    if (!found) return;
    const radio = editionRadio(call.detectedVersion()) || customRadio;
    radio.checked = true;
    if (radio === customRadio) $('custom-section').value = call.detectedSection();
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
      await action();
      measured('detection', detectEdition);
    } finally {
      --reading;
      showState();
    }
  }

  for (const role of roles) {
    role.input.addEventListener('change', () => filesChanged(async () => {
      if (role.input.files.length > 0) await store(role, role.input.files[0]);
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
  slider.min = call.sliderMinimum();
  slider.max = call.sliderMaximum();
  slider.value = call.sliderStart();
  const worldMapValue = () => call.worldMapValueAt(Number(slider.value));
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

  // A file's bytes as the in-memory file system holds them, without the copy that reading them
  // would make (the Blob that offers them makes its own).
  function fileBytes(name) {
    const node = FS.lookupPath(name).node;
    if (node.contents instanceof Uint8Array && Number.isInteger(node.usedBytes)) {
      return node.contents.subarray(0, node.usedBytes);
    }
    return FS.readFile(name);
  }

  function offerFile(name, bytes) {
    offered = measured('offer', () =>
      URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' })));
    download.href = offered;
    download.download = name;
    download.textContent = `Save ${name}`;
    download.hidden = false;
  }

  const checkedIndex = (group) =>
    Number(document.querySelector(`input[name=${group}]:checked`).dataset.index);

  async function runJob() {
    const succeeded = measured('job', () => call.patch(
        checkedIndex('resolution'), checkedIndex('edition'), $('custom-section').value,
        slow.checked ? 1 : 0, worldMapValue()));
    for (let i = 0; i < call.messageCount(); ++i) {
      const item = document.createElement('li');
      item.textContent = call.message(i);
      messages.append(item);
    }
    // Each job starts from the files picked, so the new file leaves the folder again; a
    // file of a failed job is never offered.
    const name = call.newExeName();
    if (name && exists(name)) {
      if (succeeded === 1) {
        // The message is drawn first: an engine may take a second to make a large file's
        // Blob (WebKit copies it to another process), and the player need not wait for it
        // to read how the job went.
        await nextPaint();
        offerFile(name, fileBytes(name));
      }
      // The file's memory serves the next job's copy.
      const contents = FS.lookupPath(name).node.contents;
      if (contents instanceof Uint8Array) module.spareFileStorage = contents;
      FS.unlink(name);
    }
  }

  patchButton.addEventListener('click', async () => {
    if (patching || reading > 0) return;
    patching = true;
    withdrawFile();
    messages.replaceChildren();
    showState();
    try {
      // The job holds the page until it ends: the busy state is drawn first.
      await measured('paint', nextPaint);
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
