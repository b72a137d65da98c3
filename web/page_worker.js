'use strict';
// The page's worker. The module's detection and job run here, off the page's thread, so the
// page stays responsive however long a job takes.
//
// The module reads synchronously, and no engine lets a script wait for a file. So before a
// detection or a job, the worker reads the parts of the player's files that it will compare
// (pageReadPlan) and keeps them. Each picked file is a file in the module's folder backed by
// those parts. Reading a part not yet read fails and is noted; the run is then repeated once
// the part is read, discarding the first run. A job thus reads only the parts of the target it
// compares, and its new file is the target with the job's bytes laid over it
// (files/file_copy.h). The page offers it as a Blob of slices of the picked file and of bytes
// from the worker.
//
// The worker reads the files itself where it can. In WebKit, a worker of a page opened from
// file:// cannot read any Blob, so the page reads for it.
//
// Protocol: the page's first message is {languages, texts}: the preferred languages, most
// wanted first and separated by commas, and the page's own English texts. The worker chooses
// the language and answers {hello: {..., language, texts}}: the catalogue's name ("" for
// English) and the texts translated. Then the page sends {call, op, ...} and gets
// {reply: call, ...}. The worker may send {ask, file, ranges} and get {answer: ask, parts} (one
// ArrayBuffer per range) or {answer: ask, failure} (the read error's name).
//
// Set before anything is awaited, so that the page's first message finds it.
const setUp = new Promise((resolve) => {
  onmessage = (event) => resolve(event.data);
});
(async () => {
  const module = await createKesmoraModule();
  const FS = module.FS;
  const call = {
    fileName: module.cwrap('pageFileName', 'string', ['number']),
    sliderMinimum: module.cwrap('pageSliderMinimum', 'number', []),
    sliderMaximum: module.cwrap('pageSliderMaximum', 'number', []),
    sliderStart: module.cwrap('pageSliderStart', 'number', []),
    worldMapValueAt: module.cwrap('pageWorldMapValueAt', 'number', ['number']),
    readPlan: module.cwrap('pageReadPlan', 'number', []),
    readPlanParts: module.cwrap('pageReadPlanParts', 'number', []),
    detect: module.cwrap('pageDetect', 'number', []),
    detectionLine: module.cwrap('pageDetectionLine', 'string', []),
    detectedSection: module.cwrap('pageDetectedSection', 'string', []),
    detectedVersion: module.cwrap('pageDetectedVersion', 'number', []),
    patch: module.cwrap('pagePatch', 'number',
                        ['number', 'number', 'string', 'number', 'number']),
    messageCount: module.cwrap('pageMessageCount', 'number', []),
    message: module.cwrap('pageMessage', 'string', ['number']),
    newExeName: module.cwrap('pageNewExeName', 'string', []),
    useLanguages: module.cwrap('pageUseLanguages', 'string', ['string']),
    translated: module.cwrap('pageTranslated', 'string', ['string']),
  };
  const { languages, texts } = await setUp;
  const language = call.useLanguages(languages);

  // The module's C library errno values for a failed read of a picked file. A file that no
  // longer reads as it did gives EIO, whatever the engine says (some say "not found" of a
  // changed file); the page then says what may have happened.
  const EIO = 29;
  const EPERM = 63;
  // The module reads blocks of up to 8 KiB around the bytes it compares, so parts are read
  // with that margin. Parts closer than GAP are read as one: one slightly larger read costs
  // less than two.
  const MARGIN = 8192;
  const ALIGN = 4096;
  const GAP = 65536;
  // The offered file takes slices of the picked target where it was not read, and also where
  // it was, for gaps longer than this. Slices cost some engines more than bytes (a third of a
  // millisecond each in Chromium), bytes cost others more (WebKit copies them to another
  // process). The page makes the slices ahead, while the player chooses.
  const SHORT = 4096;

  // The current operation's steps, [name, start, end, detail], in milliseconds since the
  // epoch, for the page to record as performance measures.
  let steps = [];
  function timed(name, step, detail = null) {
    const start = performance.timeOrigin + performance.now();
    const done = () => {
      steps.push([name, start, performance.timeOrigin + performance.now(), detail]);
    };
    const result = step();
    if (result instanceof Promise) return result.finally(done);
    done();
    return result;
  }

  // One folder for the game's files, like the dialog's game folder.
  const FOLDER = '/game';
  FS.mkdir(FOLDER);
  FS.chdir(FOLDER);
  const names = [0, 1, 2].map((which) => call.fileName(which));
  let copies = [];

  // The parts of a picked file that have been read, as the module's byteRuns keep them.
  class PickedBytes {
    constructor(file) {
      this.file = file;
      this.size = file.size;
      this.runs = [];
      // What a detection or a job compares: disjoint [start, end) pairs in offset order.
      this.planned = [];
      this.missing = [];
      // The errno if the file no longer reads as it did when picked, else 0.
      this.failure = 0;
    }

    // The run that holds all of [start, end), or null.
    runHolding(start, end) {
      const run = this.runs[module.byteRuns.firstEndingAfter(this.runs, start)];
      return run && run.at <= start && run.at + run.bytes.length >= end ? run : null;
    }
  }

  // Reads a folder file backed by a picked file. Fails with EIO, noting the part, if that part
  // has not been read yet.
  function readPicked(stream, buffer, offset, length, position) {
    const picked = stream.node.picked;
    if (picked.failure) throw new FS.ErrnoError(picked.failure);
    if (position >= picked.size || length <= 0) return 0;
    const end = Math.min(picked.size, position + length);
    const run = picked.runHolding(position, end);
    if (!run) {
      picked.missing.push([position, end]);
      throw new FS.ErrnoError(EIO);
    }
    new Uint8Array(buffer.buffer, buffer.byteOffset + offset, end - position)
        .set(run.bytes.subarray(position - run.at, end - run.at));
    return end - position;
  }

  function createPicked(name, file) {
    FS.writeFile(name, new Uint8Array(0));
    FS.chmod(name, 0o444);
    const node = FS.lookupPath(name).node;
    const memoryOps = node.node_ops;
    node.picked = new PickedBytes(file);
    node.usedBytes = file.size;
    node.node_ops = {
      getattr: memoryOps.getattr,
      setattr(changed, attr) {
        if (attr.size !== undefined) throw new FS.ErrnoError(EPERM);
        memoryOps.setattr(changed, attr);
      },
    };
    node.stream_ops = { llseek: node.stream_ops.llseek, read: readPicked };
    return node.picked;
  }

  const exists = (name) => FS.analyzePath(name).exists;
  const removeFile = (name) => { if (exists(name)) FS.unlink(name); };
  let picked = [null, null, null];

  // Resets the folder to the picked files, removing anything a job left in it.
  function tidyFolder() {
    const kept = new Set(names.filter((name, which) => picked[which]).concat(copies));
    for (const name of FS.readdir('.')) {
      if (name !== '.' && name !== '..' && !kept.has(name)) FS.unlink(name);
    }
  }

  // Reads `ranges` ([start, end) pairs) of a file, here or through the page. Returns {parts},
  // one ArrayBuffer per range, or {failure}, the name of the error that stopped the read.
  const canRead = await new Blob([new Uint8Array(1)]).arrayBuffer().then(() => true, () => false);
  let asked = 0;
  const answers = new Map();
  async function readRanges(file, ranges) {
    if (canRead) {
      try {
        return { parts: await Promise.all(
            ranges.map(([start, end]) => file.slice(start, end).arrayBuffer())) };
      } catch (error) {
        return { failure: (error && error.name) || 'Error' };
      }
    }
    const ask = ++asked;
    return new Promise((resolve) => {
      answers.set(ask, resolve);
      postMessage({ ask, file, ranges });
    });
  }

  // Returns `ranges` of a picked file, or null after noting that it could not be read.
  async function read(bytes, ranges) {
    const count = ranges.reduce((sum, [start, end]) => sum + end - start, 0);
    const answer = await timed('read', () => readRanges(bytes.file, ranges), { bytes: count });
    if (!answer.failure) return answer.parts;
    bytes.failure = EIO;
    return null;
  }

  // Sorts [start, end) pairs, joins those at most `gap` apart, and drops empty ones.
  function joined(ranges, gap) {
    const sorted = ranges.filter(([start, end]) => start < end).sort((a, b) => a[0] - b[0]);
    const result = [];
    for (const [start, end] of sorted) {
      const last = result[result.length - 1];
      if (last && start - last[1] <= gap) last[1] = Math.max(last[1], end);
      else result.push([start, end]);
    }
    return result;
  }

  // Widens [start, end) pairs by `margin`, aligns and clamps them to the file, and joins them.
  const spans = (ranges, size, margin, gap) => joined(ranges.map(([start, end]) => [
    Math.max(0, Math.floor((start - margin) / ALIGN) * ALIGN),
    Math.min(size, Math.ceil((end + margin) / ALIGN) * ALIGN)]), gap);

  // Reads the parts of `ranges` that the file does not hold yet.
  async function readParts(bytes, ranges, margin = MARGIN, gap = GAP) {
    if (bytes.failure) return;
    const wanted = spans(ranges, bytes.size, margin, gap)
      .filter(([start, end]) => !bytes.runHolding(start, end));
    if (wanted.length === 0) return;
    const parts = await read(bytes, wanted);
    if (!parts) return;
    wanted.forEach(([start], i) => {
      module.byteRuns.layOver(bytes.runs, start, new Uint8Array(parts[i]));
    });
  }

  // Rereads `ranges`, which the file already holds. Marks the file failed if the bytes differ:
  // it has changed since.
  async function readAgain(bytes, ranges) {
    if (bytes.failure || ranges.length === 0) return;
    const parts = await read(bytes, ranges);
    if (!parts) return;
    ranges.forEach(([start, end], i) => {
      const now = new Uint8Array(parts[i]);
      const run = bytes.runHolding(start, end);
      const then = run && run.bytes.subarray(start - run.at, end - run.at);
      if (!then || now.length !== then.length || now.some((byte, k) => byte !== then[k])) {
        bytes.failure = EIO;
      }
    });
  }

  // The first and last block of a file, read when it is picked and again before each job, to
  // catch a file changed or truncated since, even where the engine does not tell.
  const probe = (bytes) => spans([[0, 1], [bytes.size - 1, bytes.size]], bytes.size, 0, 0);

  // Runs `step` (calls into the module) again until it runs with every part it needs read.
  async function withPartsRead(step) {
    for (;;) {
      for (const bytes of picked) if (bytes) bytes.missing = [];
      const result = step();
      const short = picked.filter((bytes) => bytes && !bytes.failure && bytes.missing.length);
      if (short.length === 0) return result;
      tidyFolder();
      for (const bytes of short) {
        const missing = bytes.missing;
        await readParts(bytes, missing);
        // A part the read did not bring would be asked for forever.
        if (missing.some(([start, end]) => !bytes.failure && !bytes.runHolding(start, end))) {
          bytes.failure = EIO;
        }
      }
    }
  }

  // Reads the parts of the target that a detection or a job of these files compares.
  async function readPlanned() {
    const target = picked[0];
    if (!target || !picked[1]) return;
    const count = timed('plan', call.readPlan);
    const parts = new Uint32Array(module.HEAPU32.buffer, call.readPlanParts(), count * 2);
    const ranges = [];
    for (let i = 0; i < count; ++i) ranges.push([parts[2 * i], parts[2 * i] + parts[2 * i + 1]]);
    target.planned = joined(ranges.map(([start, end]) => [start, Math.min(end, target.size)]), 0);
    await readParts(target, ranges);
  }

  const unreadable = () => picked.filter((bytes) => bytes && bytes.failure)
    .map((bytes) => bytes.file.name);

  // Where the offered file takes slices of the picked target: the gaps between the parts a job
  // compares (and so may change), except SHORT gaps whose bytes are at hand.
  function sliceGaps(bytes) {
    const found = [];
    const gap = (start, end) => {
      if (start < end && (end - start > SHORT || !bytes.runHolding(start, end))) {
        found.push([start, end]);
      }
    };
    let at = 0;
    for (const [start, end] of bytes.planned) {
      gap(at, start);
      at = end;
    }
    gap(at, bytes.size);
    return found;
  }

  // Takes the picked files, in the job's order: {file, serial} or null each; the same serial
  // means the same file. `copiesTaken` names earlier copies of the executable. Detects the
  // edition once all three are there. Also answers the target's slice gaps (sliceGaps).
  let serials = [];
  async function setFiles({ files, copiesTaken }) {
    picked = picked.map((bytes, which) => {
      const given = files[which];
      if (bytes && given && given.serial === serials[which]) return bytes;
      if (bytes) removeFile(names[which]);
      return given && createPicked(names[which], given.file);
    });
    serials = files.map((given) => given && given.serial);
    copies.forEach(removeFile);
    copies = copiesTaken;
    for (const name of copies) FS.writeFile(name, new Uint8Array(0));
    // The data files whole, as the job reads them; the target's ends only.
    const [target, ...dataFiles] = picked;
    await Promise.all(dataFiles.filter((bytes) => bytes)
      .map((bytes) => readParts(bytes, [[0, bytes.size]], 0))
      .concat(target ? [readParts(target, probe(target), 0, 0)] : []));
    let detection = null;
    if (picked.every((bytes) => bytes)) {
      await readPlanned();
      detection = await withPartsRead(() => {
        const found = timed('detect', call.detect) === 1;
        return { found, line: call.detectionLine(), section: call.detectedSection(),
                 version: call.detectedVersion() };
      });
    }
    return { detection, unreadable: unreadable(), gaps: target ? sliceGaps(target) : [] };
  }

  // The new file as the parts of the Blob that the page offers, in order: [start, end) of the
  // picked target over its sliceGaps() (which the page may have sliced already) where the job
  // wrote nothing, and the file's own bytes (a Uint8Array) elsewhere; `source` the picked
  // target's bytes, or null when all the file is in the parts.
  function fileToOffer(name) {
    const overlay = FS.lookupPath(name).node.overlay;
    const source = overlay && overlay.start === 0 ? overlay.source.picked : null;
    if (!source) return { parts: [FS.readFile(name)], source: null };
    const parts = [];
    const extents = overlay.extents;
    let next = 0;
    const slicesAndWrites = (from, to) => {
      while (next < extents.length && extents[next].at + extents[next].bytes.length <= from) ++next;
      let at = from;
      for (let k = next; k < extents.length && extents[k].at < to; ++k) {
        const extent = extents[k];
        const start = Math.max(extent.at, from);
        const end = Math.min(extent.at + extent.bytes.length, to);
        if (at < start) parts.push([at, start]);
        parts.push(extent.bytes.slice(start - extent.at, end - extent.at));
        at = end;
      }
      if (at < to) parts.push([at, to]);
    };
    const stream = FS.open(name, 'r');
    const bytesOf = (from, to) => {
      if (from >= to) return;
      const bytes = new Uint8Array(to - from);
      FS.read(stream, bytes, 0, bytes.length, from);
      parts.push(bytes);
    };
    try {
      let at = 0;
      for (const [start, end] of sliceGaps(source)) {
        bytesOf(at, start);
        slicesAndWrites(start, end);
        at = end;
      }
      bytesOf(at, overlay.size);
    } finally {
      FS.close(stream);
    }
    return { parts, source };
  }

  // The picked target that the offered file takes its other bytes from.
  let offered = null;

  // Runs the dialog's job for these choices. Afterwards the folder is reset to the picked
  // files, so each job starts from them.
  async function patch({ resolution, version, customSection, slow, worldMapValue }) {
    offered = null;
    if (picked[0]) await readAgain(picked[0], probe(picked[0]));
    await readPlanned();
    const outcome = await withPartsRead(() => {
      const succeeded = timed('job', () => call.patch(
          resolution, version, customSection, slow, worldMapValue)) === 1;
      const messages = [];
      for (let i = 0; i < call.messageCount(); ++i) messages.push(call.message(i));
      const name = call.newExeName();
      const made = succeeded && name && exists(name) ? timed('offer', () => fileToOffer(name))
                                                     : null;
      return { succeeded, messages, name, made };
    });
    tidyFolder();
    const { succeeded, messages, name, made } = outcome;
    offered = made && made.source;
    return { succeeded, messages, name, parts: made && made.parts, unreadable: unreadable() };
  }

  // Before the offered file is saved, checks that the picked target still gives every byte the
  // job read, since the saved file takes bytes from it.
  async function check() {
    if (!offered) return { unreadable: [] };
    await readAgain(offered, offered.runs.map((run) => [run.at, run.at + run.bytes.length]));
    return { unreadable: offered.failure ? [offered.file.name] : [] };
  }

  const operations = { files: setFiles, patch, check };
  let queue = Promise.resolve();
  onmessage = (event) => {
    const message = event.data;
    if (message.answer) {
      const answer = answers.get(message.answer);
      answers.delete(message.answer);
      answer(message.failure ? { failure: message.failure } : { parts: message.parts });
      return;
    }
    // One operation at a time, in call order: each finds the files the one before left. Each
    // answer also carries the steps and the module's memory size, for the page's measures.
    queue = queue.then(() => {
      steps = [];
      return operations[message.op](message);
    }).then((result) => postMessage(Object.assign(
      { reply: message.call, steps, moduleMemory: module.HEAP8.length }, result),
      (result.parts || []).filter((part) => part instanceof Uint8Array).map((part) => part.buffer)),
            (error) => postMessage({ reply: message.call, error: String(error) }));
  };

  const minimum = call.sliderMinimum();
  const maximum = call.sliderMaximum();
  const worldMapValues = [];
  for (let position = minimum; position <= maximum; ++position) {
    worldMapValues.push(call.worldMapValueAt(position));
  }
  postMessage({ hello: { names, sliderMinimum: minimum, sliderMaximum: maximum,
                         sliderStart: call.sliderStart(), worldMapValues, language,
                         texts: texts.map((english) => call.translated(english)) } });
})().catch((error) => postMessage({ failed: String(error) }));
