#include "files/file_copy.h"

#include <errno.h>

#include <memory>

#include "files/io_faults.h"

#if defined(__linux__)
#include <unistd.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#if defined(__EMSCRIPTEN__)
// Copies the rest of one open file of the browser's in-memory file system into another, from
// and to their current positions, and returns 0 or the error number (8, EBADF, for a
// descriptor that is not open). The bytes stay in the script's memory: through this program's
// memory every byte would be converted, one by one, between the file system's unsigned and
// the program's signed byte arrays, both ways. Into an empty file the rest is read at once into
// one array, which the file then takes as its contents: one copy in all. The array is the one
// that the page may leave in Module.spareFileStorage, if it is large enough (memory that has
// been written before costs far less to fill than new memory), or a new one. Whatever follows
// (a source longer than it said) is appended a block at a time. (No line comments inside: the
// macro makes one line of the script.)
// clang-format off
EM_JS(int, copyInScript, (int from, int to), {
  try {
    var input = FS.getStream(from);
    var output = FS.getStream(to);
    if (!input || !output) return 8;
    var sizeOf = function(stream) { return stream.node.node_ops.getattr(stream.node).size; };
    var rest = sizeOf(input) - input.position;
    if (rest > 0 && output.position === 0 && sizeOf(output) === 0) {
      var spare = Module['spareFileStorage'];
      Module['spareFileStorage'] = null;
      var whole = spare instanceof Uint8Array && spare.length >= rest ?
          spare.subarray(0, rest) : new Uint8Array(rest);
      var got = 0;
      for (var n = -1; got < rest && n !== 0; got += n) n = FS.read(input, whole, got, rest - got);
      if (got > 0) FS.write(output, whole, 0, got, undefined, true);
    }
    var block = new Uint8Array(1 << 20);
    for (;;) {
      var read = FS.read(input, block, 0, block.length);
      if (read === 0) return 0;
      for (var written = 0; written < read;) {
        written += FS.write(output, block, written, read - written);
      }
    }
  } catch (error) {
    if (error && typeof error.errno === 'number') return error.errno;
    throw error;
  }
});
// clang-format on
#endif

namespace {

#if !defined(__EMSCRIPTEN__)
constexpr std::size_t kBlock = 1 << 20;

IoStatus copyInBlocks(std::FILE* from, std::FILE* to) {
    std::unique_ptr<unsigned char[]> block(new unsigned char[kBlock]);
    for (;;) {
        if (const int fault = injectedFault(IoCall::read)) return IoStatus::fromErrno(fault);
        const std::size_t got = std::fread(block.get(), 1, kBlock, from);
        if (got < kBlock && std::ferror(from)) return IoStatus::fromErrno(errno);
        if (got > 0) {
            if (const int fault = injectedFault(IoCall::write)) return IoStatus::fromErrno(fault);
            if (std::fwrite(block.get(), 1, got, to) != got) return IoStatus::fromErrno(errno);
        }
        if (got < kBlock) break;
    }
    if (const int fault = injectedFault(IoCall::write)) return IoStatus::fromErrno(fault);
    // The last block may still sit in the stream's buffer; a full disk may show only here.
    if (std::fflush(to) != 0) return IoStatus::fromErrno(errno);
    return IoStatus();
}
#endif

#if defined(__linux__)
enum class KernelCopy { done, failed, unsupported };

// Lets the kernel copy, without the data passing through this process, as cp does.
KernelCopy copyInKernel(int from, int to, IoStatus& status) {
    bool copiedAny = false;
    for (;;) {
        const int fault = injectedFault(IoCall::copy);
        const ssize_t copied = fault ? -1 : copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        const int code = fault ? fault : errno;
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (copied == 0) return copiedAny ? KernelCopy::done : KernelCopy::unsupported;
        if (code == EINTR) continue;
        if (!copiedAny && (code == EXDEV || code == ENOSYS || code == EOPNOTSUPP ||
                           code == EINVAL || code == EBADF)) {
            return KernelCopy::unsupported;
        }
        status = IoStatus::fromErrno(code);
        return KernelCopy::failed;
    }
}
#endif

#if defined(__EMSCRIPTEN__)
IoStatus copyInFileSystem(std::FILE* from, std::FILE* to) {
    const int code = copyInScript(fileno(from), fileno(to));
    return code == 0 ? IoStatus() : IoStatus::fromErrno(code);
}
#endif

}  // namespace

IoStatus copyFileData(std::FILE* from, std::FILE* to) {
    // A stream that cannot seek (a pipe) is read from where it stands: it has never been read.
    if (std::fseek(from, 0, SEEK_SET) != 0 && errno != ESPIPE) return IoStatus::fromErrno(errno);
#if defined(__linux__)
    // Some files report no data to the kernel copy (an empty file, or one whose size is not
    // known in advance); the block copy then decides.
    IoStatus status;
    if (copyInKernel(fileno(from), fileno(to), status) != KernelCopy::unsupported) return status;
#endif
#if defined(__EMSCRIPTEN__)
    return copyInFileSystem(from, to);
#else
    return copyInBlocks(from, to);
#endif
}
