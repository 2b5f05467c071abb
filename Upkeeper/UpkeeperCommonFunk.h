#pragma once
// The updater's helpers: text conversion, number format, the transfer callbacks and the update
// request, and the file, process and archive operations that install an update.
// Paths are "/"-separated; wide texts are UTF-16 (char16_t), narrow texts UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// UTF-8 to UTF-16 and back; an empty text or one that is not valid gives an empty result.
std::u16string ToWide(const std::string& text);
std::string ToNarrow(const std::u16string& text);

// A double as a default-formatted stream writes it on the platform the shell's peers were built
// for: six significant digits, "%g" style, with an exponent of at least three digits
// (1048576 -> "1.04858e+006").
std::string DoubleToText(double value);

// libcurl's progress callback (CURLOPT_PROGRESSFUNCTION); data is the bus client (ZMQClient*).
// Sends "progress <now> <total>" once both counts are non-zero. Always 0.
int progress_cb_func(void* data, double downloadTotal, double downloadNow, double uploadTotal,
                     double uploadNow);
// libcurl's write callback for a download into an open file (FILE*): the items written.
size_t WriteToFileCallback(void* data, size_t itemSize, size_t itemCount, void* file);
// libcurl's write callback for a download into a std::string: the piece's length.
size_t WriteToStringCallback(void* data, size_t itemSize, size_t itemCount, void* text);

// The body of an HTTP GET of url on a fresh connection, without redirects or time-out. Empty when
// the transfer fails or the body holds the 404 page's head line.
std::string GetUrlContent(const std::string& url);
// The same with limits: a body longer than maxBytes (0: no limit), or a transfer that receives
// nothing for stallSeconds (0: no limit), is abandoned; error then says which (empty otherwise).
std::string GetUrlContent(const std::string& url, uint64_t maxBytes, long stallSeconds, std::string* error);

// The program files of folder: names ending ".exe", and regular files with an execute bit. A
// sub-folder is searched too when its own name ends ".exe". Names only, in listing order.
std::vector<std::u16string> ListExeFiles(const std::u16string& folder);
// True when folder/name exists.
bool FileExists(const std::u16string& folder, const std::u16string& name);
// Terminates the processes that run a program with one of the names (exact, case-sensitive) from
// below the application folder (the current directory). The updater itself is never terminated.
// True when at least one process was terminated.
bool KillProcesses(const std::vector<std::u16string>& names);
// Moves every file below source to the same place below target (the current directory when
// empty), creating folders and replacing files. Folders stay behind, empty.
void MoveTree(const std::u16string& source, const std::u16string& target);
// Moves sourcePath to target/name (or name when target is empty), replacing a file there. A failed
// move leaves the file where it was and is not reported.
void MoveOneFile(const std::u16string& sourcePath, const std::u16string& target, const std::u16string& name);
// Unpacks the zip archive into target. Entries that would land outside it are skipped. False when
// the archive, an entry's name, data, checksum or target file fails; what was written stays.
bool UnzipTo(const std::string& archivePath, const std::string& target);
