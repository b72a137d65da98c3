'use strict';
// The page's behaviour. It puts the player's files into the module's in-memory folder, hands
// the choices to the module's job and offers the file that the job made. Every rule of the
// job (names, bytes, messages, detection) lives in the module.
(async () => {
  const $ = (id) => document.getElementById(id);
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

  async function store(role, file) {
    FS.writeFile(role.name, new Uint8Array(await file.arrayBuffer()));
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

  // Patch waits while files are being read, so that a job never sees half of a choice.
  let reading = 0;
  async function filesChanged(action) {
    ++reading;
    $('patch').disabled = true;
    try {
      await action();
      detectEdition();
    } finally {
      $('patch').disabled = --reading > 0;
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

  function offerFile(name, bytes) {
    offered = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    download.href = offered;
    download.download = name;
    download.textContent = `Save ${name}`;
    download.hidden = false;
  }

  const checkedIndex = (group) =>
    Number(document.querySelector(`input[name=${group}]:checked`).dataset.index);

  $('patch').addEventListener('click', () => {
    withdrawFile();
    messages.replaceChildren();
    const succeeded = call.patch(checkedIndex('resolution'), checkedIndex('edition'),
                                 $('custom-section').value, slow.checked ? 1 : 0, worldMapValue());
    for (let i = 0; i < call.messageCount(); ++i) {
      const item = document.createElement('li');
      item.textContent = call.message(i);
      messages.append(item);
    }
    // Each job starts from the files picked, so the new file leaves the folder again; a
    // file of a failed job is never offered.
    const name = call.newExeName();
    if (name && exists(name)) {
      if (succeeded === 1) offerFile(name, FS.readFile(name));
      FS.unlink(name);
    }
  });

  $('patch').disabled = false;
  document.body.dataset.ready = 'true';
})().catch((error) => {
  document.getElementById('detected').textContent = `The page could not start: ${error}`;
});
