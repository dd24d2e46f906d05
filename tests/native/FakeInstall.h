#pragma once
// The install run's narrow interfaces faked for the native tests: a window
// (FakeHost) and a file system in memory (FakeFiles).
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/AnsiText.h"
#include "base/ByteSource.h"
#include "engine/Extraction.h"
#include "engine/FileSink.h"
#include "engine/InstallHost.h"

namespace vx::test {

constexpr char kFolder[] = "C:\\Program Files\\ZORozizir";

struct Message {
    std::string text, caption;
    MessageKind kind;
};

// The window: a fake clock that moves 20 ms per look, so pacing pumps come
// every few chunks; every pump can run a test's action (a click).
class FakeHost final : public InstallHost, public MessageSink {
public:
    std::string folder = kFolder;
    bool cancelled = false;
    std::vector<int> progress;
    std::vector<std::string> notes;
    std::vector<Message> messages;
    std::vector<std::string> debugOutput;
    int pumps = 0;
    std::function<void(FakeHost&)> onPump;

    std::string InstallFolder() const override { return folder; }
    bool Chosen(InstallChoice) const override { return false; }
    void SetProgress(int percent) override { progress.push_back(percent); }
    void Pump() override {
        ++pumps;
        if (onPump) onPump(*this);
    }
    bool Cancelled() const override { return cancelled; }
    MessageSink& Messages() override { return *this; }
    void StepNote(const std::string& text) override { notes.push_back(text); }
    unsigned long long Milliseconds() const override { return clock_ += 20; }
    void Show(const std::string& text, const std::string& caption, MessageKind kind) override {
        messages.push_back({text, caption, kind});
    }
    void DebugOutput(const std::string& text) override { debugOutput.push_back(text); }

    // The entry whose note came last ("entry 3 a.dat" gives 3), 0 before any.
    int LastEntry() const {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->rfind("entry ", 0) == 0) return std::stoi(it->substr(6));
        return 0;
    }

private:
    mutable unsigned long long clock_ = 0;
};

// Files in memory, with folders. Targets in `refuse` are locked: they can be
// neither created nor replaced. Files whose name ends in one of `breakWrite`
// fail at their first write, and those in `breakFlush` when they are made
// durable (true: the drive ran full); `room` bytes of writes (when set) fill
// the drive: the write after them throws DiskFullError. A closed file stays
// open until FinishWrites, as it does on disk: moving or removing it before
// is recorded in `touchedWhileOpen`.
class FakeFiles final : public FileSink {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::set<std::string> refuse, breakWrite;
    std::map<std::string, bool> breakFlush;
    std::set<std::string> closedNotFinished;
    std::vector<std::string> touchedWhileOpen;
    std::map<std::string, std::uint32_t> stamps;
    std::vector<std::string> moves;  // targets, in the order they were replaced
    int folderMoves = 0;
    bool refuseFolderMoves = false;
    std::optional<std::uint64_t> room;
    std::function<void(const std::string& target)> beforeMove;
    // Targets that are read-only (refused until made writable), and those
    // another program holds open (they cannot be replaced at all).
    std::set<std::string> readOnly, heldOpen;
    // What reaches the disk durably, in order: "data durable" (the staged
    // files flushed), "durable <name>" (a whole file replaced durably),
    // "replace <target>", "remove <name>". Names are relative to kFolder.
    std::vector<std::string> trace;
    std::function<void(const std::string& event)> onTrace;

    static std::string Bare(std::string path) {
        while (!path.empty() && path.back() == '\\') path.pop_back();
        return path;
    }
    bool FileExists(const std::string& path) override { return files.count(path) > 0; }
    bool FolderExists(const std::string& path) override { return folders.count(Bare(path)) > 0; }
    void MakeFolder(const std::string& path) override {
        if (path.empty()) throw std::runtime_error("empty folder name");
        folders.insert(Bare(path));
    }
    std::unique_ptr<OutputFile> Create(const std::string& path, std::uint64_t) override {
        if (refuse.count(path)) throw FileWriteError("in use: " + path);
        if (!FolderExists(FolderPart(path))) throw FileWriteError("no folder for " + path);
        files[path].clear();
        return std::make_unique<File>(*this, path);
    }
    void Trace(const std::string& what, const std::string& path = {}) {
        const std::string event = path.empty() ? what : what + " " + path.substr(std::strlen(kFolder) + 1);
        trace.push_back(event);
        if (onTrace) onTrace(event);
    }
    void WriteWholeFile(const std::string& path, const std::string& content) override {
        files[path] = content;
        Trace("durable", path);
    }
    void MakeReplaceable(const std::string& target) override {
        if (heldOpen.count(target)) throw FileInUseError("held open: " + target, "sharing violation", target);
        readOnly.erase(target);
    }
    void MoveIntoPlace(const std::string& file, const std::string& target) override {
        if (closedNotFinished.count(file)) touchedWhileOpen.push_back(file);
        if (beforeMove) beforeMove(target);
        if (refuse.count(target) || readOnly.count(target) || heldOpen.count(target))
            throw FileWriteError("in use: " + target);
        Trace("replace", target);
        if (!FolderExists(FolderPart(target))) throw FileWriteError("no folder for " + target);
        files[target] = files.at(file);
        stamps[target] = stamps[file];
        files.erase(file);
        moves.push_back(target);
    }
    void RemoveFile(const std::string& path) override {
        if (closedNotFinished.count(path)) touchedWhileOpen.push_back(path);
        if (files.erase(path) && path.find(kStagingFolderName) == std::string::npos) Trace("remove", path);
    }
    std::string ReadSmallFile(const std::string& path) override {
        const auto it = files.find(path);
        return it == files.end() ? std::string() : it->second;
    }
    std::unique_ptr<ByteSource> OpenForReading(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) return nullptr;
        return std::make_unique<MemoryByteSource>(std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
    }
    std::vector<FailedWrite> FinishWrites() override {
        if (!closedNotFinished.empty()) Trace("data durable");
        std::vector<FailedWrite> failed;
        for (const auto& path : closedNotFinished) {
            for (const auto& [name, diskFull] : breakFlush)
                if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0)
                    failed.push_back({path, FileWriteError("cannot flush"), diskFull});
        }
        closedNotFinished.clear();
        return failed;
    }
    void RemoveEmptyFolder(const std::string& path) override {
        const std::string folder = Bare(path), inside = folder + "\\";
        for (const auto& [file, bytes] : files)
            if (file.rfind(inside, 0) == 0) return;
        for (const auto& other : folders)
            if (other.rfind(inside, 0) == 0) return;
        folders.erase(folder);
    }
    FolderContents ContentsOf(const std::string& folder) override {
        FolderContents contents;
        const std::string inside = Bare(folder) + "\\";
        for (const auto& [file, bytes] : files)
            if (file.rfind(inside, 0) == 0) contents.files.push_back(file);
        for (const auto& other : folders)
            if (other.rfind(inside, 0) == 0) contents.folders.push_back(other);
        // Deepest first: a longer name is never the parent of a shorter one.
        std::stable_sort(contents.folders.begin(), contents.folders.end(),
                         [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        return contents;
    }
    bool MoveFolderIntoPlace(const std::string& folder, const std::string& target,
                             const std::vector<std::string>& targetsInside) override {
        if (beforeMove) beforeMove(target);
        if (refuseFolderMoves || FolderExists(target) || files.count(target)) return false;
        const std::string from = Bare(folder);
        auto renamed = [&](const std::string& path) { return target + path.substr(from.size()); };
        std::map<std::string, std::string> moved;
        for (auto it = files.begin(); it != files.end();) {
            if (it->first.rfind(from + "\\", 0) == 0) {
                moved[renamed(it->first)] = it->second;
                stamps[renamed(it->first)] = stamps[it->first];
                it = files.erase(it);
            } else {
                ++it;
            }
        }
        files.merge(moved);
        std::set<std::string> movedFolders{target};
        for (auto it = folders.begin(); it != folders.end();) {
            if (*it == from || it->rfind(from + "\\", 0) == 0) {
                movedFolders.insert(renamed(*it));
                it = folders.erase(it);
            } else {
                ++it;
            }
        }
        folders.merge(movedFolders);
        moves.insert(moves.end(), targetsInside.begin(), targetsInside.end());
        ++folderMoves;
        Trace("replace", target);
        return true;
    }

private:
    class File final : public OutputFile {
    public:
        File(FakeFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
        void Write(const void* data, std::size_t length) override {
            for (const auto& name : owner_.breakWrite)
                if (path_.size() >= name.size() && path_.compare(path_.size() - name.size(), name.size(), name) == 0)
                    throw FileWriteError("cannot write");
            if (owner_.room) {
                if (*owner_.room < length) throw DiskFullError("disk full");
                *owner_.room -= length;
            }
            owner_.files[path_].append(static_cast<const char*>(data), length);
        }
        void Close(std::uint32_t stamp) override {
            owner_.stamps[path_] = stamp;
            owner_.closedNotFinished.insert(path_);
        }

    private:
        FakeFiles& owner_;
        std::string path_;
    };
};

inline std::string In(const std::string& name) { return std::string(kFolder) + "\\" + name; }

// Where an entry waits until the run is proven.
inline std::string Staged(const std::string& name) { return In(kStagingFolderName) + "\\" + name; }

}  // namespace vx::test
