#pragma once

#include <string>

// Folders of the Unix side, as a program under Wine names them.

// A Unix path as Wine's drive Z: shows it.
std::string windowsPathOfUnix(const std::string& path);

// The two folders that tools/with-read-only-view sets up, as Windows paths: `readOnly` shows
// the files of `writable`, and nothing can be written through it, by root neither. Both are
// empty where the test runs without that tool, or where the system allows it no mounts.
struct ReadOnlyView {
    std::string readOnly;
    std::string writable;

    bool available() const { return !readOnly.empty(); }
};
ReadOnlyView readOnlyView();
