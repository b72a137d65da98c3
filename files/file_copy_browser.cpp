// files/file_copy.h in the browser, where files live in the script's memory: the new file is
// its source with what is written to it laid over it, and nothing is copied.
#include <emscripten/emscripten.h>

#include "files/file_copy_system.h"
#include "files/io_faults.h"

// Sets Module.byteRuns over runs of bytes {at, bytes}, in offset order and apart, as the new
// file's writes and the page worker's reads of the player's files are kept:
// firstEndingAfter(runs, position) is the index of the first run ending after `position`, and
// layOver(runs, at, bytes) lays `bytes` at `at`, joined with the runs it overlaps or touches.
// clang-format off
EM_JS(void, defineByteRuns, (), {
  var firstEndingAfter = function(runs, position) {
    var low = 0;
    var high = runs.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      var run = runs[middle];
      if (run.at + run.bytes.length <= position) low = middle + 1; else high = middle;
    }
    return low;
  };
  var layOver = function(runs, at, bytes) {
    var end = at + bytes.length;
    var first = firstEndingAfter(runs, at - 1);
    var last = first;
    while (last < runs.length && runs[last].at <= end) ++last;
    var from = at;
    var to = end;
    if (last > first) {
      from = Math.min(from, runs[first].at);
      var tail = runs[last - 1];
      to = Math.max(to, tail.at + tail.bytes.length);
    }
    var joined = bytes;
    if (from !== at || to !== end) {
      joined = new Uint8Array(to - from);
      for (var k = first; k < last; ++k) joined.set(runs[k].bytes, runs[k].at - from);
      joined.set(bytes, at - from);
    }
    runs.splice(first, last - first, {at: from, bytes: joined});
  };
  Module.byteRuns = {firstEndingAfter: firstEndingAfter, layOver: layOver};
});
// clang-format on

namespace {

// Before the worker, or any job, can use them.
[[maybe_unused]] const bool kByteRunsDefined = (defineByteRuns(), true);

}  // namespace

// Makes the empty file open as `to` the rest of the file open as `from`, with its writes laid
// over it. Returns 0; an error number (EBADF, 8, for a descriptor that is not open; the
// source's own when its first byte cannot be read, as a real copy would fail); or -1 when `to`
// is not an empty file at its start. A read takes each byte from the last write to it, else
// from the source, and fails (EIO, 29) when the source gives fewer bytes than it held. The file
// cannot be cut short or resized (EPERM, 63). Its node carries `overlay` {source, start, size,
// sourceSize, extents}: bytes of `source` from `start`, up to `sourceSize` of them, with the
// `extents` (byte runs) over them, `size` in all, from which the page puts the file together.
// (No line comments inside either script: the macro makes one line of each.)
// clang-format off
EM_JS(int, layOverInScript, (int from, int to), {
  var EIO = 29;
  var ENODEV = 43;
  var EPERM = 63;
  try {
    var input = FS.getStream(from);
    var output = FS.getStream(to);
    if (!input || !output) return 8;
    var sizeOf = function(node) { return node.node_ops.getattr(node).size; };
    var source = input.node;
    var node = output.node;
    if (!FS.isFile(source.mode) || !FS.isFile(node.mode) || output.position !== 0 ||
        sizeOf(node) !== 0) {
      return -1;
    }
    var start = input.position;
    var sourceSize = Math.max(0, sizeOf(source) - start);
    var readSource = function(into, offset, length, position) {
      var stream = {node: source, flags: 0, seekable: true, position: position};
      for (var done = 0; done < length;) {
        var got = source.stream_ops.read(stream, into, offset + done, length - done,
                                         start + position + done);
        if (!(got > 0)) throw new FS.ErrnoError(EIO);
        done += got;
      }
    };
    if (sourceSize > 0) readSource(new Uint8Array(1), 0, 1, 0);
    var overlay = {source: source, start: start, size: sourceSize, sourceSize: sourceSize,
                   extents: []};
    var runs = Module.byteRuns;
    var read = function(stream, buffer, offset, length, position) {
      if (position >= overlay.size || length <= 0) return 0;
      var end = Math.min(overlay.size, position + length);
      var into = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, end - position);
      var at = position;
      for (var i = runs.firstEndingAfter(overlay.extents, at); at < end;) {
        var extent = overlay.extents[i];
        if (extent && extent.at <= at) {
          var upto = Math.min(end, extent.at + extent.bytes.length);
          into.set(extent.bytes.subarray(at - extent.at, upto - extent.at), at - position);
          at = upto;
          ++i;
        } else {
          var next = extent ? Math.min(end, extent.at) : end;
          readSource(into, at - position, next - at, at);
          at = next;
        }
      }
      return end - position;
    };
    var write = function(stream, buffer, offset, length, position) {
      if (length <= 0) return 0;
      if (position > overlay.size) {
        runs.layOver(overlay.extents, overlay.size, new Uint8Array(position - overlay.size));
      }
      var bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length).slice();
      runs.layOver(overlay.extents, position, bytes);
      overlay.size = Math.max(overlay.size, position + length);
      node.usedBytes = overlay.size;
      return length;
    };
    var refuse = function() { throw new FS.ErrnoError(ENODEV); };
    var memoryOps = node.node_ops;
    node.node_ops = {
      getattr: memoryOps.getattr,
      setattr: function(changed, attr) {
        if (attr.size !== undefined) throw new FS.ErrnoError(EPERM);
        memoryOps.setattr(changed, attr);
      },
    };
    node.stream_ops = {llseek: output.stream_ops.llseek, read: read, write: write,
                       allocate: refuse, mmap: refuse, msync: refuse};
    output.stream_ops = node.stream_ops;
    node.overlay = overlay;
    node.usedBytes = sourceSize;
    return 0;
  } catch (error) {
    if (error && typeof error.errno === 'number') return error.errno;
    throw error;
  }
});
// clang-format on

namespace fileCopySystem {

Copy copy(std::FILE* from, std::FILE* to, IoStatus& status) {
    const int fault = injectedFault(IoCall::read);
    const int code = fault ? fault : layOverInScript(fileno(from), fileno(to));
    if (code < 0) return Copy::unsupported;
    if (code == 0) return Copy::done;
    status = IoStatus::fromErrno(code);
    return Copy::failed;
}

}  // namespace fileCopySystem
