#pragma once
// Where extracted files go: the file system of the install, or a fake one in
// tests. Paths are code page 936 texts as the install forms them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "base/FileWriteError.h"

namespace vx {

// One file being written: exclusive while open. Write and Close throw
// DiskFullError when the drive runs full.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void Write(const void* data, std::size_t length) = 0;  // throws FileWriteError
    // Sets the last-write time (a DOS date-time in local time; one that cannot
    // be converted is ignored) and closes the file. Making its bytes durable
    // may go on in the background until FileSink::FinishWrites. Throws
    // FileWriteError.
    virtual void Close(std::uint32_t dosDateTime) = 0;
};

// A closed file whose bytes could not be made durable.
struct FailedWrite {
    std::string path;
    FileWriteError error;
    bool diskFull = false;  // the drive ran full: the whole run stops
};

// The files and folders below a folder, as full paths; every folder comes
// after the folders inside it, so they can be removed in that order.
struct FolderContents {
    std::vector<std::string> files, folders;
};

class FileSink {
public:
    virtual ~FileSink() = default;
    // Every later call works inside `folder` (the install folder) and never
    // passes through a link below it: a link met is removed as a link, or
    // left alone and the call fails.
    virtual void KeepInside(const std::string& folder) { (void)folder; }
    // True for an existing file; a folder of that name does not count.
    virtual bool FileExists(const std::string& path) = 0;
    virtual bool FolderExists(const std::string& path) = 0;
    // Creates the folder and its missing parents; an existing one is fine.
    // Throws for an empty name.
    virtual void MakeFolder(const std::string& path) = 0;
    // Creates or replaces the file; `size` is what it will hold once written
    // (it is not set before the bytes are). Throws FileWriteError when it is
    // in use or access is denied.
    virtual std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t size) = 0;
    // Replaces a whole file at once (Install.log, the pending mark) so that
    // a power cut leaves it wholly old or wholly new: written under another
    // name beside it, flushed to the disk, then renamed over it. Throws.
    virtual void WriteWholeFile(const std::string& path, const std::string& content) = 0;
    // Readies an existing target before anything is replaced: a read-only
    // file of the install is made writable. Throws FileInUseError when it
    // still cannot be replaced (another program holds it open). A target
    // that is not there is fine.
    virtual void MakeReplaceable(const std::string& target) = 0;
    // Puts a finished file in place of `target` in one step: the target is
    // either wholly the old file or wholly the new one, at any moment. Throws
    // FileWriteError when the target is locked or read-only; the file stays
    // where it was then.
    virtual void MoveIntoPlace(const std::string& file, const std::string& target) = 0;
    // Renames a finished folder to `target`, which does not exist yet, in one
    // step. `targetsInside` are where the files it holds end up (for the
    // log). False when it cannot (the target appeared, the system refuses):
    // then nothing moved.
    virtual bool MoveFolderIntoPlace(const std::string& folder, const std::string& target,
                                     const std::vector<std::string>& targetsInside) = 0;
    // Removes a file; one that is not there is fine. Never throws.
    virtual void RemoveFile(const std::string& path) = 0;
    // Removes a file of an earlier install that this one no longer has.
    virtual void RemoveEarlierFile(const std::string& path) { RemoveFile(path); }
    // The bytes of a small file (an earlier Install.log); empty when there is
    // none or it cannot be read.
    virtual std::string ReadSmallFile(const std::string& path) = 0;
    // An existing file opened for reading (an installed file an update
    // starts from); none when it is not there. Throws FileInUseError when it
    // is there but cannot be opened (a program holds it); a read that fails
    // throws PackageError.
    virtual std::unique_ptr<ByteSource> OpenForReading(const std::string& path) = 0;
    // Removes a folder if it is empty; keeps it otherwise. Never throws.
    virtual void RemoveEmptyFolder(const std::string& path) = 0;
    // What a folder holds, at any depth (nothing when it is not there);
    // links to folders elsewhere are not followed.
    virtual FolderContents ContentsOf(const std::string& folder) = 0;
    // Returns once every file closed so far is durable on the disk and no
    // longer open, with the files that could not be made so.
    virtual std::vector<FailedWrite> FinishWrites() { return {}; }
};

}  // namespace vx
